// make_clicks <output-folder>: writes the metronome's click sounds, "a.wav" (downbeat) and
// "b.wav" (count beat), as 48 kHz mono 16-bit PCM into the folder, creating it when missing.
// Run by the build so the sounds sit beside the executable.
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "logic/audio/click_synth.h"

namespace {

// Used both to synthesise the clicks and to fill in the WAV header; if the two differed, the
// clicks would play at the wrong pitch and length.
constexpr int kSampleRate = 48000;

bool WriteWav(const std::filesystem::path& path, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // A failed open leaves no handle to ask, so the null argument fetches libsndfile's own
        // last error.
        std::fprintf(stderr, "make_clicks: cannot create %s: %s\n", path.c_str(),
                     sf_strerror(nullptr));
        return false;
    }
    const auto frames = static_cast<sf_count_t>(samples.size());
    // Counts frames, not single values; the two are equal only because the file is mono.
    const sf_count_t written = sf_writef_float(file, samples.data(), frames);
    bool ok = written == frames;
    // A short write doesn't return early, so the handle still gets closed below.
    if (!ok) {
        std::fprintf(stderr, "make_clicks: cannot write %s: %s\n", path.c_str(), sf_strerror(file));
    }
    // A failed close makes the result false even when every frame was written.
    if (sf_close(file) != 0) {
        std::fprintf(stderr, "make_clicks: cannot finish %s\n", path.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_clicks <output-folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    // With the error code overload a failure doesn't throw, and an existing folder is no error.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make_clicks: cannot create folder %s: %s\n", folder.c_str(),
                     error.message().c_str());
        return 1;
    }
    // If "a.wav" fails, && skips "b.wav"; if only "b.wav" fails, "a.wav" stays in the folder.
    const bool ok =
        WriteWav(folder / "a.wav",
                 tempolan::SynthesiseClick(tempolan::ClickKind::Downbeat, kSampleRate)) &&
        WriteWav(folder / "b.wav",
                 tempolan::SynthesiseClick(tempolan::ClickKind::CountBeat, kSampleRate));
    return ok ? 0 : 1;
}
