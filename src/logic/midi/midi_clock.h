// MIDI clock: 24 timing clocks (0xF8) per quarter note, Start (0xFA), Continue (0xFB) and
// Stop (0xFC).
//
// ClockTempoEstimator reads the tempo from the arrival times of clocks. The clocks of the last
// few beats are fitted with a straight line (time against clock count); its slope is the
// clock period, so the jitter of single clocks averages out instead of moving the tempo. A
// clock that comes far too soon after the one before (a burst, a doubled message) is left
// out; when several clocks in a row miss the line the same way, the tempo has changed and the
// fit starts again from them, so a step settles within a beat or two. The tempo to show is
// offered at most once per beat, and only when its value rounded to 0.01 bpm differs from the
// one shown, so the tempo box does not flicker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace tempolan {

inline constexpr unsigned char kMidiClock = 0xF8;
inline constexpr unsigned char kMidiStart = 0xFA;
inline constexpr unsigned char kMidiContinue = 0xFB;
inline constexpr unsigned char kMidiStop = 0xFC;
inline constexpr int kClocksPerQuarter = 24;

// The time between two clocks at a tempo in quarter notes per minute.
double ClockPeriodMs(double quarterBpm);

class ClockTempoEstimator {
  public:
    // The clocks the fit holds at most (four beats).
    static constexpr int kWindow = 4 * kClocksPerQuarter;
    // Clocks in a row off the line that mean a new tempo.
    static constexpr int kStepClocks = 3;

    // One clock, arrived at timeNs (any monotonic clock). Returns the tempo to show, rounded
    // to 0.01 bpm, when the tempo box should change now.
    std::optional<double> clock(std::int64_t timeNs);
    // Forgets every clock (a Start, or clock that stopped arriving); the tempo shown is kept.
    void restart();
    // The tempo shown after the last offer, 0 before the first.
    double shown() const { return shown_; }
    // The current estimate in quarter notes per minute, 0 while too few clocks came.
    double estimate() const;
    // Whether clock stopped arriving: none for half a beat at the estimated tempo, and never
    // less than half a second.
    bool stalled(std::int64_t nowNs) const;
    bool running() const { return !times_.empty(); }

  private:
    void refit();
    // Where the line puts the clock `ahead` places after the next one.
    std::int64_t predictedNs(std::size_t ahead) const;

    std::deque<std::int64_t> times_;    // times of the clocks in the fit, oldest first
    std::deque<std::int64_t> offLine_;  // clocks in a row that missed the line
    int sinceOffer_ = 0;                // clocks since the tempo was last offered or looked at
    int rejected_ = 0;                  // clocks in a row left out as too soon
    double shown_ = 0;
    double period_ = 0;     // the fitted clock period in ns, 0 with fewer than two clocks
    double intercept_ = 0;  // the line at the first clock held, in ns after it
    double spread_ = 0;     // the largest miss above the line plus the largest below it
};

}  // namespace tempolan
