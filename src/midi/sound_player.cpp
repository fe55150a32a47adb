/*
 * Plays sound files through one audio stream, placing each on the frame that matches its due time.
 * A play call decodes the file or takes it from the cache, opens the stream on first need, turns
 * the due time into a frame number and hands the samples to the mixer. The stream's callback
 * renders the mixer and times itself, which keeps the mapping from time to frames current. The two
 * threads share the mixer and that mapping, the latter under a mutex.
 */
#include "midi/sound_player.h"

#include <QApplication>
#include <QFileInfo>

#include <rtaudio/RtAudio.h>
#include <sndfile.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>

#include "core/hitime.h"
#include "midi/click_mixer.h"

namespace tempolan {
namespace {

constexpr unsigned kRate = 48000;
constexpr int kChannels = 2;
// At 48000 frames a second this is 1440 frames, more than five 256-frame buffers, which leaves
// time to schedule a click before its frame is rendered.
constexpr std::int64_t kLatencyNs = 30'000'000;  // clicks sound this long after their tick

// Decodes a sound file to mono at the stream's rate; empty when it cannot be read.
std::vector<float> Decode(const std::string& path) {
    // libsndfile expects a zeroed format when opening for reading; sf_open then fills in frames,
    // channels and rate.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return {};
    std::vector<float> interleaved(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t got = sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    // Sized by the frames really read, which may be fewer than the header announced.
    std::vector<float> mono(static_cast<std::size_t>(got));
    for (sf_count_t f = 0; f < got; ++f) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c) sum += interleaved[static_cast<std::size_t>(f * info.channels + c)];
        // The average rather than the sum keeps the level in range: 0.8 and 0.4 give 0.6.
        mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(info.channels);
    }
    if (info.samplerate == static_cast<int>(kRate) || mono.empty()) return mono;
    // Linear resampling to the stream's rate.
    double ratio = static_cast<double>(info.samplerate) / kRate;
    // 1000 samples at 24000 Hz have ratio 0.5 and become 2000; output 3 then reads position 1.5,
    // halfway between samples 1 and 2.
    std::vector<float> out(static_cast<std::size_t>(static_cast<double>(mono.size()) / ratio));
    for (std::size_t i = 0; i < out.size(); ++i) {
        double pos = static_cast<double>(i) * ratio;
        auto j = static_cast<std::size_t>(pos);
        double frac = pos - static_cast<double>(j);
        // The last sample has no successor and stands in for it, so the read stays inside the
        // array.
        float next = j + 1 < mono.size() ? mono[j + 1] : mono[j];
        out[i] = static_cast<float>(mono[j] * (1 - frac) + next * frac);
    }
    return out;
}

class AudioPlayer : public SoundPlayer {
public:
    // The callback uses members that are destroyed before audio_, so the stream must be closed
    // while they still exist. Exceptions are swallowed because none may leave a destructor.
    ~AudioPlayer() override {
        if (audio_ && audio_->isStreamOpen()) {
            try {
                audio_->closeStream();
            } catch (...) {
            }
        }
    }

    void play(const std::string& path, std::int64_t dueNs) override {
        ClickMixer::Samples samples = load(path);
        if (!samples) {
            beep();
            return;
        }
        if (!ensureStream()) return;
        // The stream's frame for the due time, on the clock mapping the callbacks keep.
        std::int64_t at = (dueNs ? dueNs : HiTime::nowNs()) + kLatencyNs;
        double frame;
        {
            std::lock_guard lock(clockMutex_);
            // The subtraction is done in integers first, so large clock values lose no precision.
            // At the nominal rate, a time 40 ms after baseNs lands 1920 frames past the offset.
            frame = static_cast<double>(at - clock_.baseNs) * clock_.framesPerNs + clock_.offset;
        }
        mixer_.schedule(std::move(samples), std::llround(frame));
    }

    void beep() override { QApplication::beep(); }

private:
    ClickMixer::Samples load(const std::string& path) {
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        std::vector<float> mono = Decode(path);
        ClickMixer::Samples samples =
            mono.empty() ? nullptr : std::make_shared<const std::vector<float>>(std::move(mono));
        // Only a successful decode is kept, so a file that could not be read is tried again at its
        // next play.
        if (samples) cache_[path] = samples;
        return samples;
    }

    bool ensureStream() {
        // A failure is remembered, so later plays return at once instead of trying the device
        // again.
        if (failed_) return false;
        if (audio_) return true;
        try {
            audio_ = std::make_unique<RtAudio>();
            audio_->showWarnings(false);
            if (audio_->getDeviceCount() == 0) throw RtAudioError("no audio device");
            RtAudio::StreamParameters params;
            params.deviceId = audio_->getDefaultOutputDevice();
            params.nChannels = kChannels;
            // A request of about 5.3 ms per callback; RtAudio may write back another size, which
            // is why the callback goes by its own frame count.
            unsigned frames = 256;
            RtAudio::StreamOptions options;
            options.streamName = "Tempolan Pro";
            audio_->openStream(&params, nullptr, RTAUDIO_FLOAT32, kRate, &frames, &AudioPlayer::callback,
                               this, &options);
            audio_->startStream();
            return true;
        } catch (...) {
            failed_ = true;
            audio_.reset();
            return false;
        }
    }

    static int callback(void* out, void*, unsigned frames, double, RtAudioStreamStatus, void* self) {
        auto* p = static_cast<AudioPlayer*>(self);
        std::int64_t first = p->framesPlayed_;
        // The time is read before rendering, so the mixing work does not add to the reading's
        // lateness.
        p->track(first, HiTime::nowNs());
        p->mixer_.render(static_cast<float*>(out), static_cast<int>(frames), kChannels, first);
        p->framesPlayed_ += frames;
        return 0;
    }

    // Keeps frame = framesPerNs × (time - baseNs) + offset from the last seconds of callbacks:
    // the rate from the oldest and newest reading (a sound card's clock, or a server's, need
    // not run at exactly its nominal rate), the offset from the reading that came earliest
    // for its frame, since a callback can only run late, never early.
    void track(std::int64_t frame, std::int64_t ns) {
        // A ring: with 256-frame callbacks its 512 readings span about 2.7 seconds.
        history_[historyNext_ % history_.size()] = {frame, ns};
        ++historyNext_;
        std::size_t n = std::min(historyNext_, history_.size());
        // Once the ring has wrapped, the slot to be written next holds the oldest reading: after
        // 513 readings that is slot 1. Until then it is slot 0.
        const Reading& oldest = history_[historyNext_ > history_.size() ? historyNext_ % history_.size() : 0];
        Clock c;
        c.baseNs = ns;
        c.framesPerNs = kRate / 1e9;
        // With 16 readings or fewer the span is too short to measure a rate, so the nominal one
        // stays. The time check also rules out a division by zero.
        if (n > 16 && ns > oldest.ns)
            c.framesPerNs = static_cast<double>(frame - oldest.frame) / static_cast<double>(ns - oldest.ns);
        c.offset = -1e300;
        for (std::size_t i = 0; i < n; ++i) {
            const Reading& r = history_[i];
            // Each reading is carried forward to the present at the measured rate. One taken 1 ms
            // late comes out about 48 frames too low, so the maximum picks the least delayed.
            c.offset = std::max(c.offset, static_cast<double>(r.frame) -
                                              static_cast<double>(r.ns - ns) * c.framesPerNs);
        }
        // The audio thread must not wait for play(); if the lock is taken, the former mapping
        // serves until the next callback.
        std::unique_lock lock(clockMutex_, std::try_to_lock);
        if (lock.owns_lock()) clock_ = c;
    }

    std::unique_ptr<RtAudio> audio_;
    bool failed_ = false;
    ClickMixer mixer_;
    std::map<std::string, ClickMixer::Samples> cache_;
    struct Reading {
        std::int64_t frame;
        std::int64_t ns;
    };
    struct Clock {
        std::int64_t baseNs = 0;
        double framesPerNs = kRate / 1e9;
        double offset = 0;
    };
    std::int64_t framesPlayed_ = 0;             // audio thread
    std::array<Reading, 512> history_{};        // audio thread: the last callbacks
    std::size_t historyNext_ = 0;               // audio thread
    std::mutex clockMutex_;
    Clock clock_;
};

std::unique_ptr<SoundPlayer>& Installed() {
    static std::unique_ptr<SoundPlayer> player;
    return player;
}

}  // namespace

std::unique_ptr<SoundPlayer> MakeAudioPlayer() { return std::make_unique<AudioPlayer>(); }

SoundPlayer& Sound() {
    // The default player is made only when none has been installed by the first use.
    if (!Installed()) Installed() = MakeAudioPlayer();
    return *Installed();
}

// Destroys the player installed before, so a reference obtained earlier from Sound() must not be
// used afterwards.
void SetSoundPlayer(std::unique_ptr<SoundPlayer> player) { Installed() = std::move(player); }

void PlaySoundFile(const QString& path, std::int64_t dueNs) {
    // An empty path stays silent, whereas a file that cannot be decoded beeps.
    if (path.isEmpty()) return;
    Sound().play(path.toStdString(), dueNs);
}

}  // namespace tempolan
