// HiTime: the program's periodic timer, with a period in fractional milliseconds.
//
// One timing thread serves every HiTime of the program: it sleeps until the earliest tick
// due among the running timers on the monotonic clock and wakes each due timer's interface
// thread, which delivers the ticks as the timer() signal. The thread starts with the first
// timer that runs and ends with the last timer. The schedule is absolute
// (TickSchedule), so a 333.333 ms period stays in step with the music over any length of
// time. When the interface thread was busy, every period that elapsed meanwhile is still
// delivered, back to back, so counters that add a fixed amount per tick stay right; a listener
// that makes sound can read latenessMs() and leave a late tick silent. Setting the interval of
// a running timer takes effect from the next tick. Ticks do not depend on any window being
// shown. Enabling a stopped timer starts its first period afresh.
//
// A timer runs on the steady clock unless it is given another (setClock): the clock of a
// device that plays what the ticks start, such as a JACK port's frames, which may run a little
// faster or slower than the steady clock. Its ticks then fall on that clock's exact grid and
// their due times are on it; the timing thread still sleeps on the steady clock.
//
// Test seam: with HiTime::setManualMode(true) no timer ticks by itself; tests deliver ticks
// with tick(), or set a clock with setClockForTest() and call deliverDue().
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "logic/timing/tick_schedule.h"
#include "platform/timer_clock.h"

namespace tempolan {

class HiTime : public QObject {
    Q_OBJECT
  public:
    explicit HiTime(double intervalMs = 1000, QObject* parent = nullptr);
    ~HiTime() override;

    void setInterval(double ms);
    double interval() const;
    void setEnabled(bool on);
    bool isEnabled() const;
    // When the next tick of a running timer is due, and a move of it (the ticks after it
    // follow one interval apart): for a timer that keeps in step with another clock.
    std::int64_t nextDueNs() const;
    void moveNextTickTo(std::int64_t dueNs);

    // The clock the timer runs on (null: the steady one), which must outlive the timer. A
    // running timer's next tick keeps its moment.
    void setClock(TimerClock* clock);
    TimerClock* clock() const;
    // Now on the timer's clock, and a moment on it from and to the steady clock.
    std::int64_t clockNowNs() const;
    std::int64_t toSteadyNs(std::int64_t ns) const;
    std::int64_t fromSteadyNs(std::int64_t steadyNs) const;

    // Due time of the tick being delivered (nanoseconds on the timer's clock) and how late
    // its delivery is, in milliseconds.
    std::int64_t dueNs() const { return currentDueNs_; }
    double latenessMs() const { return latenessMs_; }

    static std::int64_t nowNs();
    // Stops every timer of the program (the program is ending).
    static void stopAll();

    // --- test seam ---
    static void setManualMode(bool manual);
    static bool manualMode();
    static void setClockForTest(std::function<std::int64_t()> clock);
    // Delivers one tick at once, as if a period had elapsed; nothing when disabled.
    bool tick();
    // Delivers every tick due by the clock, as the helper thread's wake-up does.
    void deliverDue();

  signals:
    void timer();

  private:
    friend class TimingThread;
    void emitTick(std::int64_t dueNs, std::int64_t nowNs);

    // Guarded by the timing thread's lock.
    TickSchedule schedule_;
    double intervalMs_;
    bool enabled_ = false;
    bool wakePosted_ = false;
    TimerClock* clock_ = nullptr;
    std::uint64_t generation_ = 0;  // bumped on every start, so a stale wake-up is ignored
    // The interface thread's own.
    std::int64_t currentDueNs_ = 0;
    double latenessMs_ = 0;
};

}  // namespace tempolan
