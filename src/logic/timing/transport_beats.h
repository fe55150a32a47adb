// On which of a JACK transport's frames its beats fall, so the metronome can click on them.
//
// A timebase master publishes its position as bar, beat and a whole number of ticks (often
// 1920 to the beat) for the transport's frame at a cycle's start, so one reading places the
// beat it is in only to within a tick: up to a third of a millisecond, a dozen frames. Each
// reading bounds the frame of the transport's first beat from both sides; the grid keeps the
// intersection of those bounds over the readings, which narrows to about a frame within a
// second, since the readings fall at every phase of the ticks. Counting in the transport's
// own frames keeps the clocks' differences out of it. A reading that fits no longer (the
// tempo changed, the transport moved) starts the grid afresh.
#pragma once

#include <cstdint>
#include <optional>

namespace tempolan {

struct TransportPosition {
    double frame = 0;      // the transport's frame the position belongs to
    double frameRate = 0;  // frames per second
    int bar = 1;           // 1-based
    int beat = 1;          // 1-based, within the bar
    int tick = 0;          // within the beat
    double ticksPerBeat = 0;
    double beatsPerBar = 0;
    double beatsPerMinute = 0;
};

struct BeatFrame {
    double frame = 0;   // on the transport's frames
    int beatInBar = 1;  // 1 is the downbeat
};

class TransportBeatGrid {
  public:
    // False for a position that makes no grid (no tempo, no ticks).
    bool read(const TransportPosition& p);
    void reset() { beatFrames_ = 0; }
    // The first beat after the frame, once a reading was taken.
    std::optional<BeatFrame> beatAfter(double frame) const;
    // How far apart the bounds on the beats' frames still are.
    double uncertaintyFrames() const { return beatFrames_ > 0 ? hi_ - lo_ : 0; }
    // A beat's length in frames, 0 with no grid.
    double beatFrames() const { return beatFrames_; }

  private:
    double beatFrames_ = 0;  // 0: no grid
    double beatsPerBar_ = 0;
    double lo_ = 0, hi_ = 0;  // bounds on the frame of beat 1 of bar 1
};

// The time for a periodic tick that is due next at nextDueNs and repeats every periodNs, moved
// by less than half a period so that one of its ticks falls on the beat at beatNs; nothing when
// no tick would move by less than half a period (the tick keeps its time). One tick never
// becomes two, nor is one dropped.
std::optional<std::int64_t> TickOntoBeat(std::int64_t nextDueNs, double periodNs,
                                         std::int64_t beatNs);

}  // namespace tempolan
