#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <rtaudio/RtAudio.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "logic/audio/click_mixer.h"
#include "logic/audio/stream_clock.h"
#include "logic/timing/steady_clock.h"
#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"

namespace tempolan {
namespace {

constexpr unsigned kPreferredRate = 48000;
constexpr int kChannels = 2;
// A click is a fraction of a second; a file longer than this is not a click sound and is
// treated as unplayable rather than decoded into memory.
constexpr sf_count_t kLongestSoundSeconds = 10;
constexpr int kMostChannels = 8;
// How often a stream that could not be opened is tried again, at most.
constexpr std::int64_t kRetryNs = 500'000'000;
constexpr int kHighestRate = 384000;

// Decodes a sound file to mono at the stream's rate; empty when it cannot be read or is far
// too long or too wide to be a click.
std::vector<float> Decode(const std::string& path, unsigned rate) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    if (info.samplerate <= 0 || info.samplerate > kHighestRate || info.channels <= 0 ||
        info.channels > kMostChannels || info.frames <= 0 ||
        info.frames > kLongestSoundSeconds * info.samplerate) {
        sf_close(file);
        return {};
    }
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<float> mono(static_cast<std::size_t>(got));
    for (sf_count_t f = 0; f < got; ++f) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += interleaved[static_cast<std::size_t>(f * info.channels + c)];
        mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(info.channels);
    }
    if (info.samplerate == static_cast<int>(rate) || mono.empty()) return mono;
    // Linear resampling to the stream's rate.
    double ratio = static_cast<double>(info.samplerate) / rate;
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(mono.size()) / ratio));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double pos = static_cast<double>(i) * ratio;
        auto j = static_cast<std::size_t>(pos);
        double frac = pos - static_cast<double>(j);
        float next = j + 1 < mono.size() ? mono[j + 1] : mono[j];
        out[i] = static_cast<float>(mono[j] * (1 - frac) + next * frac);
    }
    return out;
}

// ALSA's library writes a line on the terminal for each device it cannot open, and RtAudio
// asks it about every device while it looks for one; JACK's does so when no server runs. The
// player reports nothing (without a device it stays silent and the beep stands in), so these
// reports go nowhere.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietLibraries() {
    snd_lib_error_set_handler(&QuietAlsa);
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
}

class AudioPlayer : public SoundPlayer {
  public:
    explicit AudioPlayer(void (*alert)()) : beep_(alert) {}

    ~AudioPlayer() override { closeStream(); }

    void prepare(const std::vector<std::string>& paths) override {
        if (!ensureStream()) return;
        for (const std::string& path : paths) load(path);
    }

    void play(const std::string& path, std::int64_t dueNs) override {
        const bool streaming = ensureStream();
        ClickMixer::Samples samples = load(path);
        if (!samples) {
            beep();
            return;
        }
        if (!streaming) return;
        // Its frame is found on the stream's clock when the callbacks reach it.
        mixer_.scheduleAt(std::move(samples), (dueNs ? dueNs : SteadyNowNs()) + kSoundLatencyNs);
    }

    bool playOnJackFrame(const std::string& path, std::uint32_t frame) override {
        if (!ensureStream() || !jack_.get()) return false;
        ClickMixer::Samples samples = load(path);
        if (samples)
            mixer_.scheduleOnServerFrame(std::move(samples), frame);
        else
            beep();
        return true;
    }

    void beep() override { beep_(); }
    bool canSound() override { return ensureStream(); }

  private:
    ClickMixer::Samples load(const std::string& path) {
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        std::vector<float> mono = Decode(path, rate_);
        ClickMixer::Samples samples =
            mono.empty() ? nullptr : std::make_shared<const std::vector<float>>(std::move(mono));
        if (samples) cache_[path] = samples;
        return samples;
    }

    // The stream, opened on first use: on the JACK server when one runs, else on the first
    // other system with a device, in RtAudio's own order (ALSA, PulseAudio). A JACK server
    // that went away under the stream leaves it to be opened afresh the same way. When none
    // could be opened (no device, or the JACK server away for a while), a later sound tries
    // again, at most every kRetryNs, so a server that comes back is found while the beep
    // stands in meanwhile, and a machine without sound does not look for it at every click.
    bool ensureStream() {
        if (audio_ || jack_.get()) return true;
        const std::int64_t now = SteadyNowNs();
        if (lastFailureNs_ && now - *lastFailureNs_ < kRetryNs) return false;
        closeStream();
        QuietLibraries();
        const unsigned rate = rate_;
        framesPlayed_ = 0;
        mixer_.clear();
        if (!openJack() && !openRtAudio()) {
            lastFailureNs_ = now;
            return false;
        }
        lastFailureNs_.reset();
        if (rate_ != rate) cache_.clear();  // decoded at the last stream's rate
        return true;
    }

    // The program's own JACK client with two output ports, joined to the first two playback
    // ports. RtAudio's JACK stream is not used: when the server goes away, RtAudio closes its
    // client from a thread of its own while the JACK library's thread is still reporting the
    // loss, and the library then cancels that thread in the middle of a write, which can end
    // the whole program.
    bool openJack() {
        if (!jack_.open("Tempolan Pro")) return false;
        jack_client_t* client = jack_.raw();
        rate_ = static_cast<unsigned>(RateOf(client));
        streamClock_ = std::make_unique<StreamClock>(rate_);
        bool ok = true;
        for (int c = 0; c < kChannels; ++c) {
            const std::string name = "out_" + std::to_string(c + 1);
            ports_[c] = jack_port_register(client, name.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                           JackPortIsOutput, 0);
            ok = ok && ports_[c];
        }
        jack_set_process_callback(client, &AudioPlayer::jackProcess, this);
        if (!ok || jack_activate(client) != 0) {
            jack_.close();
            return false;
        }
        if (const char** playback = jack_get_ports(client, nullptr, JACK_DEFAULT_AUDIO_TYPE,
                                                   JackPortIsPhysical | JackPortIsInput)) {
            for (int c = 0; c < kChannels && playback[c]; ++c)
                jack_connect(client, jack_port_name(ports_[c]), playback[c]);
            jack_free(playback);
        }
        return true;
    }

    bool openRtAudio() {
        try {
            std::vector<RtAudio::Api> systems;
            RtAudio::getCompiledApi(systems);
            for (RtAudio::Api system : systems) {
                if (system == RtAudio::UNIX_JACK) continue;
                auto audio = std::make_unique<RtAudio>(system);
                audio->showWarnings(false);
                if (audio->getDeviceCount() > 0) {
                    audio_ = std::move(audio);
                    break;
                }
            }
            if (!audio_) return false;
            RtAudio::StreamParameters params;
            params.deviceId = audio_->getDefaultOutputDevice();
            params.nChannels = kChannels;
            // 48 kHz where the device offers it, else its own rate; the clicks are decoded to
            // whatever the stream runs at.
            rate_ = kPreferredRate;
            RtAudio::DeviceInfo info = audio_->getDeviceInfo(params.deviceId);
            const auto& rates = info.sampleRates;
            if (std::find(rates.begin(), rates.end(), kPreferredRate) == rates.end()) {
                if (info.preferredSampleRate)
                    rate_ = info.preferredSampleRate;
                else if (!rates.empty())
                    rate_ = rates.back();
            }
            streamClock_ = std::make_unique<StreamClock>(rate_);
            unsigned frames = 256;
            RtAudio::StreamOptions options;
            options.streamName = "Tempolan Pro";
            audio_->openStream(&params, nullptr, RTAUDIO_FLOAT32, rate_, &frames,
                               &AudioPlayer::callback, this, &options);
            audio_->startStream();
            return true;
        } catch (...) {
            audio_.reset();
            return false;
        }
    }

    void closeStream() {
        jack_.close();
        if (audio_ && audio_->isStreamOpen()) {
            try {
                audio_->closeStream();
            } catch (...) {
            }
        }
        audio_.reset();
    }

    // RtAudio's callback: its frames are placed by when each callback got to run.
    static int callback(void* out, void*, unsigned frames, double, RtAudioStreamStatus,
                        void* self) {
        auto* p = static_cast<AudioPlayer*>(self);
        const std::int64_t first = p->framesPlayed_;
        p->streamClock_->callback(first, SteadyNowNs());
        const StreamClock::Mapping mapping = p->streamClock_->mapping();
        p->mixer_.render(static_cast<float*>(out), static_cast<int>(frames), kChannels, first,
                         &mapping);
        p->framesPlayed_ += frames;
        return 0;
    }

    // The JACK client's process callback: the server's own clock says when this cycle's
    // frames play (the same clock that times the program's JACK MIDI), so each cycle maps its
    // frames afresh and a missed cycle costs nothing.
    static int jackProcess(jack_nframes_t frames, void* self) {
        auto* p = static_cast<AudioPlayer*>(self);
        jack_client_t* client = p->jack_.raw();
        const std::int64_t first = p->framesPlayed_;
        const jack_nframes_t cycle = jack_last_frame_time(client);
        StreamClock::Mapping mapping;
        if (!JackMapping(client, cycle, first, frames, mapping)) {
            p->streamClock_->callback(first, SteadyNowNs());
            mapping = p->streamClock_->mapping();
        }
        auto* left = static_cast<float*>(jack_port_get_buffer(p->ports_[0], frames));
        p->mixer_.render(left, static_cast<int>(frames), 1, first, &mapping, cycle);
        for (int c = 1; c < kChannels; ++c)
            std::copy_n(left, frames,
                        static_cast<float*>(jack_port_get_buffer(p->ports_[c], frames)));
        p->framesPlayed_ += frames;
        return 0;
    }

    // Maps the cycle's frames onto the steady clock by the server's estimate of the cycle's
    // start and end; cycle: the server's frame time of the first frame. False when the
    // estimate is out of reach.
    static bool JackMapping(jack_client_t* client, jack_nframes_t cycle, std::int64_t firstFrame,
                            unsigned frames, StreamClock::Mapping& m) {
        const auto startUs = static_cast<std::int64_t>(jack_frames_to_time(client, cycle));
        const auto endUs = static_cast<std::int64_t>(jack_frames_to_time(client, cycle + frames));
        // (The server's estimate of the cycle's start may lie a little after the moment its
        // callbacks begin.)
        if (endUs <= startUs ||
            std::abs(static_cast<std::int64_t>(jack_get_time()) - startUs) > 1'000'000)
            return false;
        m.baseNs = startUs * 1000 + SteadyMinusJackNs();
        m.frameAtBase = static_cast<double>(firstFrame);
        m.framesPerNs = static_cast<double>(frames) / static_cast<double>((endUs - startUs) * 1000);
        return true;
    }

    void (*beep_)();
    ClickMixer mixer_;
    std::map<std::string, ClickMixer::Samples> cache_;
    unsigned rate_ = kPreferredRate;
    // When a stream last could not be opened; none while one is open or none was tried.
    std::optional<std::int64_t> lastFailureNs_;
    std::unique_ptr<StreamClock> streamClock_;  // audio thread while a stream runs
    std::int64_t framesPlayed_ = 0;             // audio thread while a stream runs
    // The stream: the JACK client and its ports, or RtAudio's.
    JackClientHandle jack_;
    std::array<jack_port_t*, kChannels> ports_{};
    std::unique_ptr<RtAudio> audio_;
};

}  // namespace

SoundPlayer* MakeRealAudioPlayer(void (*beep)()) {
    return new AudioPlayer(beep);
}

}  // namespace tempolan
