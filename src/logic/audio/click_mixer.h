// Mixes click sounds into an audio stream, each starting on the exact frame it was scheduled
// for. Clicks overlap instead of cutting each other off; one scheduled for a frame already
// played starts at once. A click can also be scheduled for a moment of the steady clock: its
// frame is worked out on the stream's clock as it comes up, so a cycle the stream loses in
// between does not move it. schedule() may be called from any thread; render() runs on the
// audio thread and never waits for the lock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "logic/audio/stream_clock.h"

namespace tempolan {

class ClickMixer {
public:
    using Samples = std::shared_ptr<const std::vector<float>>;  // mono

    void schedule(Samples samples, std::int64_t startFrame);
    void scheduleAt(Samples samples, std::int64_t startNs);
    // Writes frames [firstFrame, firstFrame + count) into out, interleaved over channels; clock
    // places the clicks scheduled for a moment (without one they wait).
    void render(float* out, int count, int channels, std::int64_t firstFrame,
                const StreamClock::Mapping* clock = nullptr);
    int activeVoices() const { return static_cast<int>(voices_.size()); }

private:
    struct Voice {
        Samples samples;
        std::int64_t startFrame;
        std::int64_t startNs = 0;  // when scheduled for a moment, until started
        std::size_t position = 0;  // next sample to play once started
        bool started = false;
    };
    std::mutex pendingMutex_;
    std::vector<Voice> pending_;
    std::vector<Voice> voices_;  // audio thread only
};

}  // namespace tempolan
