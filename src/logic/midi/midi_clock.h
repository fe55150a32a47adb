// MIDI clock: 24 timing clocks (0xF8) per quarter note, Start (0xFA), Continue (0xFB) and
// Stop (0xFC).
//
// ClockTempoEstimator reads the tempo from the arrival times of clocks. The clocks of the last
// few beats are fitted with a straight line (time against clock count); its slope is the
// clock period. Clock jitter is bounded (a timer's granularity, a driver's period), and
// against bounded jitter the line is taken from the middle of the slopes that keep every clock
// within the jitter band: its error falls with the square of the clocks held, where a
// least-squares line's falls with their square root. The fit reaches back only as far as the
// clocks still lie on one line, so the clocks of an old tempo drop out of it as soon as they
// bend it. A clock far off the line is left out, and a lost one (or a run of them, when the
// clocks after it come back on the line's places) leaves a gap in the count; when several
// clocks in a row miss the line at an even spacing of their own, the tempo has changed and the
// fit starts again from them (and from the clocks just before them that already lay beyond the
// line's scatter on their side), unless they came late and close in on the line one after
// another (a sender that ran late for a cycle, catching up). The tempo to show is offered at
// most once per beat, and only when its value rounded to 0.01 bpm differs from the one shown,
// so the tempo box does not flicker; clocks that bend the line offer none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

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
    // The clocks the fit holds at most (eight beats).
    static constexpr int kWindow = 8 * kClocksPerQuarter;
    // Clocks in a row off the line that mean a new tempo.
    static constexpr std::size_t kStepClocks = 3;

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
    // Whether the clocks held back off the line keep a tempo of their own.
    bool newTempo(double tolerance) const;
    // Whether the clocks held back off the line came late, the last one less late than the
    // first (it may have met the line again), none early: a sender (or a server) that ran
    // late for a cycle and catches up, its clocks bunched after their places, not a new
    // tempo. lastSlot: the line's place of the last clock held.
    bool catchingUp(double lastSlot, double tolerance) const;
    // Whether the last two clocks held back off the line lie within tolerance of the line's
    // places one after the other, past a gap: the stream's own clocks after a run of lost
    // ones, longer than a clock may follow (any held back before them were strays). lastSlot:
    // the line's place of the last clock held.
    bool resumedAfterGap(double lastSlot, double tolerance) const;
    // Holds a clock with its number in the stream and its side of the scatter.
    void keep(std::int64_t timeNs, std::int64_t count, int side);
    // Whether the last two beats of clocks, evenly spaced, keep a tempo clearly away from the
    // line's: a step the line took in bit by bit instead of as clocks off it.
    bool steppedAway() const;
    // The fit starts again from these clocks, one after another.
    void fitAfresh(const std::deque<std::int64_t>& clocks);
    std::optional<double> offerWhenDue();
    // The line through the clocks from `from` on (up to `end`) with the smallest largest
    // miss; period_, intercept_ and spread_ are set from it.
    void fitFrom(std::size_t from, std::size_t end = SIZE_MAX);
    // The largest miss above plus below a line of the given period through the clocks hulled.
    double spreadAt(double period, double* middle) const;
    // How far off the line a clock may come, before the scatter of the clocks fitted is added.
    double offLineNs() const;
    // Where the line puts the clock `ahead` places after the next one.
    std::int64_t predictedNs(std::size_t ahead) const;

    std::deque<std::int64_t> times_;    // times of the clocks held, oldest first
    std::deque<std::int64_t> counts_;   // their numbers in the stream (a missing one is a gap)
    std::deque<int> sides_;             // for the last clocks held: -1, 0, 1 as `side` in clock()
    std::deque<std::int64_t> offLine_;  // clocks in a row that missed the line
    std::size_t heldBack_ = 0;          // clocks held back since the last one on the line
    std::deque<std::int64_t> recent_;   // the last two beats' clocks as they came, strays and all
    std::vector<std::size_t> upper_, lower_;  // the hulls of the clocks fitted (kept for reuse)
    int sinceOffer_ = kClocksPerQuarter;      // clocks since the tempo was last offered
    int gapsInRow_ = 0;                       // clocks held in a row that each followed a lost one
    bool doubted_ = false;                    // the last clock held came beyond the line's scatter
    double doubtOff_ = 0;                     // and this far from the line
    double shown_ = 0;
    std::size_t from_ = 0;  // the first clock held that the line is fitted to
    double period_ = 0;     // the fitted clock period in ns, 0 with fewer than two clocks
    double intercept_ = 0;  // the line at clock from_, in ns after it
    double spread_ = 0;     // the largest miss above the line plus the largest below it
};

}  // namespace tempolan
