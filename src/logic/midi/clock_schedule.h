// When to send MIDI clock: 24 clocks per quarter note from a start time at a tempo. Every due
// time is computed from an anchor (a clock and its time) rather than by adding up periods, so
// rounding to whole nanoseconds never adds up to drift. A tempo change keeps the time of the
// clock that is due next (it may already be on its way) and lays the ones after it out at the
// new period from there.
#pragma once

#include <cstdint>

namespace tempolan {

class ClockSchedule {
  public:
    // Clock 0 is due at startNs (the time of the Start message); false, and nothing changed,
    // when the tempo is not a positive number.
    bool start(std::int64_t startNs, double quarterBpm);
    // From the clock after the one due next; false, and nothing changed, for a tempo that is
    // not a positive number.
    bool setTempo(double quarterBpm);

    // The number of the clock due next (0 after start) and its time.
    std::int64_t next() const { return next_; }
    std::int64_t dueNs() const { return dueNs(next_); }
    // The time of any clock from the one due next on, at the tempo set now.
    std::int64_t dueNs(std::int64_t clock) const;
    // The clock due next has been sent.
    void advance() { ++next_; }

    double tempo() const { return bpm_; }

  private:
    std::int64_t anchorClock_ = 0;
    std::int64_t anchorNs_ = 0;
    std::int64_t next_ = 0;
    double bpm_ = 0;
    double periodNs_ = 0;
};

}  // namespace tempolan
