// The absolute schedule behind the periodic timer: tick k after the anchor is due at
// anchor + k × period, so rounding never accumulates into drift. Changing the period
// re-anchors at the last tick delivered: the next tick comes one new period after it.
// Times are nanoseconds on a monotonic clock; the period is a fraction of milliseconds.
#pragma once

#include <cstdint>

namespace tempolan {

class TickSchedule {
  public:
    void start(std::int64_t nowNs, double periodMs);
    void setPeriod(double periodMs);
    // Moves the next tick to nextDueNs; the ones after it follow one period apart.
    void moveNextTo(std::int64_t nextDueNs);
    double periodMs() const { return periodNs_ / 1e6; }

    // When the next tick is due; only meaningful while the period is above zero.
    std::int64_t nextDueNs() const;
    // How many ticks are due at nowNs and not yet delivered.
    std::int64_t dueCount(std::int64_t nowNs) const;
    // Marks the next tick as delivered and returns the time it was due.
    std::int64_t deliver();
    bool ticks() const { return periodNs_ > 0; }

  private:
    std::int64_t anchorNs_ = 0;
    double periodNs_ = 0;
    std::int64_t delivered_ = 0;  // ticks delivered since the anchor
};

}  // namespace tempolan
