// Mixes click sounds into an audio stream, each starting on the exact frame it was scheduled
// for. Clicks overlap instead of cutting each other off; one scheduled for a frame already
// played starts at once. schedule() may be called from any thread; render() runs on the audio
// thread and never waits for the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tempolan {

class ClickMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;  // mono

    void schedule(Samples samples, std::int64_t startFrame);
    // Writes frames [firstFrame, firstFrame + count) into out, interleaved over channels.
    void render(float* out, int count, int channels, std::int64_t firstFrame);
    int activeVoices() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        Samples samples;
        std::int64_t startFrame;
        std::size_t position = 0;  // next sample to play once started
        bool started = false;
    };
    std::mutex pendingMutex_;
    std::vector<Voice> pending_;
    std::vector<Voice> voices_;  // audio thread only
};

}  // namespace tempolan
