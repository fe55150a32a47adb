/*
 * Computes each due time as an anchor plus a whole number of periods, so rounding errors do not
 * add up from tick to tick. dueCount tells how many ticks are waiting, and deliver takes them one
 * at a time.
 */
#include "logic/timing/tick_schedule.h"

#include <cmath>

namespace tempolan {

void TickSchedule::start(std::int64_t nowNs, double periodMs) {
    anchorNs_ = nowNs;
    periodNs_ = periodMs * 1e6;
    delivered_ = 0;
}

void TickSchedule::setPeriod(double periodMs) {
    // The last delivered tick becomes the anchor: after 3 ticks of 500 ms, a change to 250 puts
    // the next at 1750 ms.
    anchorNs_ += std::llround(static_cast<double>(delivered_) * periodNs_);
    delivered_ = 0;
    periodNs_ = periodMs * 1e6;
}

void TickSchedule::moveNextTo(std::int64_t nextDueNs) {
    // One period back, so nextDueNs returns exactly the given time.
    anchorNs_ = nextDueNs - std::llround(periodNs_);
    delivered_ = 0;
}

std::int64_t TickSchedule::nextDueNs() const {
    return anchorNs_ + std::llround(static_cast<double>(delivered_ + 1) * periodNs_);
}

std::int64_t TickSchedule::dueCount(std::int64_t nowNs) const {
    // A period of 0 would break the division and never end the loop below.
    if (periodNs_ <= 0 || nowNs < anchorNs_) return 0;
    auto elapsed =
        static_cast<std::int64_t>(std::floor(static_cast<double>(nowNs - anchorNs_) / periodNs_));
    // Guard against the floor landing one short of a tick whose rounded due time has passed.
    while (anchorNs_ + std::llround(static_cast<double>(elapsed + 1) * periodNs_) <= nowNs)
        ++elapsed;
    return elapsed > delivered_ ? elapsed - delivered_ : 0;
}

std::int64_t TickSchedule::deliver() {
    std::int64_t due = nextDueNs();
    ++delivered_;
    return due;
}

}  // namespace tempolan
