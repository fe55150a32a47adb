// Mixes click sounds into an audio stream, each starting on the exact frame it was scheduled
// for. Clicks overlap instead of cutting each other off; one scheduled for a frame already
// played starts at once. A click can also be scheduled for a moment of the steady clock: its
// frame is worked out on the stream's clock as it comes up, so a cycle the stream loses in
// between does not move it; or for a frame of the JACK server's frame time, which a stream
// on that server finds in each buffer exactly.
//
// render() runs on the audio thread and neither locks nor allocates nor frees: the clicks sit
// in a fixed number of slots, each handed between the scheduling side and the audio thread by
// an atomic state, and a finished click's sound is let go by the scheduling side when it
// reuses the slot. schedule() may be called from any thread; with every slot taken by a click
// still to play or playing, a further click is dropped.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "logic/audio/stream_clock.h"

namespace tempolan {

class ClickMixer {
  public:
    using Samples = std::shared_ptr<const std::vector<float>>;  // mono
    // Clicks waiting or playing at once: far more than a metronome overlaps.
    static constexpr int kCapacity = 64;

    // False when the click was dropped (no sound, or no free slot).
    bool schedule(Samples samples, std::int64_t startFrame);
    bool scheduleAt(Samples samples, std::int64_t startNs);
    bool scheduleOnServerFrame(Samples samples, std::uint32_t serverFrame);
    // Writes frames [firstFrame, firstFrame + count) into out, interleaved over channels; clock
    // places the clicks scheduled for a moment (without one they wait); serverFrame is the
    // JACK server's frame time of firstFrame, which places the clicks scheduled on one (without
    // it they start at once: the stream is no longer on that server).
    void render(float* out, int count, int channels, std::int64_t firstFrame,
                const StreamClock::Mapping* clock = nullptr,
                std::optional<std::uint32_t> serverFrame = std::nullopt);
    // Clicks scheduled and not yet finished.
    int activeVoices() const;
    // Drops every click, started or not; only while no stream renders (before a new stream
    // opens, the clicks meant for the old one would all start at once on the new one).
    void clear();

  private:
    enum State : int {
        kFree,     // the scheduling side may take it
        kFilling,  // a scheduling thread writes it
        kQueued,   // the audio thread plays it
        kDone,     // played out; the scheduling side lets its sound go when it takes it
    };
    struct Voice {
        std::atomic<int> state{kFree};
        Samples owner;  // scheduling side only: keeps the sound alive
        const std::vector<float>* samples = nullptr;
        std::int64_t startFrame = 0;
        std::int64_t startNs = 0;                  // when scheduled for a moment, until started
        std::optional<std::uint32_t> serverFrame;  // when scheduled on one, until started
        std::size_t position = 0;                  // next sample to play once started
        bool started = false;
    };
    bool add(Samples samples, std::int64_t startFrame, std::int64_t startNs,
             std::optional<std::uint32_t> serverFrame = std::nullopt);

    std::array<Voice, kCapacity> voices_;
};

}  // namespace tempolan
