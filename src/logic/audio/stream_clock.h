// Where an audio stream is in time: which frame plays at a given moment of the steady clock,
// learnt from the moments its callbacks run. A callback can only run late, never early, so
// the readings that came earliest for their frames place the stream best: the offset comes
// from the earliest of the last seconds, the rate from the earliest of the oldest quarter and
// of the newest quarter (a sound card's or a server's clock need not run at its nominal
// rate). A stream that loses time (a cycle it missed) shows as callbacks that keep coming
// late; once none has come on time for a while, the older readings are dropped and the
// mapping follows. Callbacks that catch up after a hold-up the stream's buffer took up come
// late too, but back to back, until one comes on time again: they leave the mapping alone.
// A server that takes a stream's frames a whole cycle of its own at a time (PipeWire's Pulse
// server) lets several callbacks run at once at the start of each cycle: only the last of
// them comes on time, and that one is enough.
// Audio thread only; copy the Mapping out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tempolan {

class StreamClock {
  public:
    struct Mapping {
        std::int64_t baseNs = 0;
        double framesPerNs = 0;
        double frameAtBase = 0;
        double frameAt(std::int64_t ns) const {
            return frameAtBase + static_cast<double>(ns - baseNs) * framesPerNs;
        }
    };

    explicit StreamClock(double nominalRate);

    // A callback that runs at nowNs to produce the frames from firstFrame on.
    void callback(std::int64_t firstFrame, std::int64_t nowNs);
    const Mapping& mapping() const { return mapping_; }

  private:
    struct Reading {
        std::int64_t frame;
        std::int64_t ns;
    };
    const Reading& at(std::size_t i) const { return history_[i % history_.size()]; }
    // The reading that came earliest for its frame among [from, to), at a rate.
    const Reading& earliest(std::size_t from, std::size_t to, double framesPerNs) const;

    double nominalFramesPerNs_;
    double framesPerNs_;
    Mapping mapping_;
    std::array<Reading, 1024> history_{};
    std::size_t next_ = 0;  // readings taken so far
    std::size_t from_ = 0;  // the first reading still in use
    // Since the last callback that came on time: the first reading after it and when it came.
    std::size_t lateFrom_ = 0;
    std::optional<std::int64_t> lateSinceNs_;
};

}  // namespace tempolan
