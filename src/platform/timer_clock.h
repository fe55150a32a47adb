// TimerClock: a clock other than the steady one that a HiTime can run on (hitime.h).
#pragma once

#include <cstdint>

namespace tempolan {

// A clock in nanoseconds that a timer can run on, and its moments on the steady clock. Called
// from any thread, the timing thread's included.
class TimerClock {
  public:
    virtual ~TimerClock() = default;
    virtual std::int64_t nowNs() = 0;
    virtual std::int64_t toSteadyNs(std::int64_t ns) = 0;
    virtual std::int64_t fromSteadyNs(std::int64_t steadyNs) = 0;
};

}  // namespace tempolan
