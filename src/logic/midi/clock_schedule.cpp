/*
 * Gives each clock's due time as an anchor time plus a whole number of periods, rounded once; at
 * 120 bpm a period is about 20.83 ms.
 */
#include "logic/midi/clock_schedule.h"

#include <cmath>

#include "logic/midi/midi_clock.h"

namespace tempolan {

namespace {
bool UsableTempo(double bpm) {
    return std::isfinite(bpm) && bpm > 0;
}
}  // namespace

bool ClockSchedule::start(std::int64_t startNs, double quarterBpm) {
    if (!UsableTempo(quarterBpm)) return false;
    anchorClock_ = 0;
    anchorNs_ = startNs;
    next_ = 0;
    bpm_ = quarterBpm;
    periodNs_ = 60e9 / (quarterBpm * kClocksPerQuarter);
    return true;
}

bool ClockSchedule::setTempo(double quarterBpm) {
    if (!UsableTempo(quarterBpm)) return false;
    // Must come first: dueNs still needs the old anchor clock and period to give the pending
    // clock's time.
    anchorNs_ = dueNs(next_);
    anchorClock_ = next_;
    bpm_ = quarterBpm;
    periodNs_ = 60e9 / (quarterBpm * kClocksPerQuarter);
    return true;
}

std::int64_t ClockSchedule::dueNs(std::int64_t clock) const {
    return anchorNs_ + std::llround(static_cast<double>(clock - anchorClock_) * periodNs_);
}

}  // namespace tempolan
