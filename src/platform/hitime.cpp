#include "platform/hitime.h"

#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "logic/timing/steady_clock.h"

namespace tempolan {
namespace {

std::atomic<bool> g_manual{false};
std::function<std::int64_t()> g_testClock;

std::set<HiTime*>& AllTimers() {
    static std::set<HiTime*> timers;  // interface thread only
    return timers;
}

}  // namespace

// The one thread behind every HiTime. Its lock guards the timers' schedules and flags and
// its own list of timers; the thread runs while any timer exists and has ever run unmanually.
class TimingThread {
  public:
    static TimingThread& instance() {
        static TimingThread* one = new TimingThread;  // outlives every timer
        return *one;
    }

    std::mutex mutex;

    // Called with the lock held.
    void add(HiTime* t) { timers_.insert(t); }
    // Ends the thread with the last timer, so none is left when the program ends.
    void remove(HiTime* t) {
        std::thread ending;
        {
            std::lock_guard lock(mutex);
            timers_.erase(t);
            if (!timers_.empty() || !thread_.joinable()) return;
            quit_ = true;
            ending = std::move(thread_);
        }
        wake_.notify_all();
        ending.join();
    }

    // With the lock not held.
    void notify() { wake_.notify_all(); }
    void ensureRunning() {
        std::lock_guard lock(mutex);
        if (thread_.joinable()) return;
        quit_ = false;
        thread_ = std::thread([this] { loop(); });
    }

  private:
    void loop() {
        std::unique_lock lock(mutex);
        while (!quit_) {
            // The earliest due tick, on the steady clock the thread sleeps on.
            std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
            if (!g_manual) {
                for (HiTime* t : timers_) {
                    if (!t->enabled_ || !t->schedule_.ticks() || t->wakePosted_) continue;
                    const std::int64_t due = t->schedule_.nextDueNs();
                    if (due > t->clockNowNs()) {
                        earliest = std::min(earliest, t->toSteadyNs(due));
                        continue;
                    }
                    t->wakePosted_ = true;
                    post(t, t->generation_);
                }
            }
            if (earliest == std::numeric_limits<std::int64_t>::max()) {
                wake_.wait(lock);
            } else {
                // Until the earliest tick is due, or until a timer is changed.
                wake_.wait_until(lock, std::chrono::steady_clock::time_point(
                                           std::chrono::nanoseconds(earliest)));
            }
        }
    }

    // Wakes the timer's thread to deliver what is due; a timer destroyed before it gets
    // there takes the wake-up with it.
    void post(HiTime* t, std::uint64_t gen) {
        QMetaObject::invokeMethod(
            t,
            [this, t, gen] {
                {
                    std::lock_guard guard(mutex);
                    t->wakePosted_ = false;
                    if (gen != t->generation_) {
                        wake_.notify_all();
                        return;
                    }
                }
                t->deliverDue();
                wake_.notify_all();
            },
            Qt::QueuedConnection);
    }

    std::condition_variable wake_;
    std::set<HiTime*> timers_;
    std::thread thread_;
    bool quit_ = false;
};

HiTime::HiTime(double intervalMs, QObject* parent) : QObject(parent), intervalMs_(intervalMs) {
    AllTimers().insert(this);
    TimingThread& thread = TimingThread::instance();
    std::lock_guard lock(thread.mutex);
    thread.add(this);
}

HiTime::~HiTime() {
    AllTimers().erase(this);
    TimingThread::instance().remove(this);
}

std::int64_t HiTime::nowNs() {
    if (g_testClock) return g_testClock();
    return SteadyNowNs();
}

void HiTime::stopAll() {
    for (HiTime* t : AllTimers()) t->setEnabled(false);
}

void HiTime::setManualMode(bool manual) {
    g_manual = manual;
}
bool HiTime::manualMode() {
    return g_manual;
}
void HiTime::setClockForTest(std::function<std::int64_t()> clock) {
    g_testClock = std::move(clock);
}

void HiTime::setClock(TimerClock* clock) {
    TimingThread& thread = TimingThread::instance();
    {
        std::lock_guard lock(thread.mutex);
        if (clock == clock_) return;
        const std::int64_t next = enabled_ ? toSteadyNs(schedule_.nextDueNs()) : 0;
        clock_ = clock;
        if (enabled_) schedule_.moveNextTo(fromSteadyNs(next));
    }
    thread.notify();
}

TimerClock* HiTime::clock() const {
    std::lock_guard lock(TimingThread::instance().mutex);
    return clock_;
}

std::int64_t HiTime::clockNowNs() const {
    return clock_ ? clock_->nowNs() : nowNs();
}
std::int64_t HiTime::toSteadyNs(std::int64_t ns) const {
    return clock_ ? clock_->toSteadyNs(ns) : ns;
}
std::int64_t HiTime::fromSteadyNs(std::int64_t steadyNs) const {
    return clock_ ? clock_->fromSteadyNs(steadyNs) : steadyNs;
}

void HiTime::setInterval(double ms) {
    TimingThread& thread = TimingThread::instance();
    {
        std::lock_guard lock(thread.mutex);
        if (ms == intervalMs_) return;
        intervalMs_ = ms;
        if (enabled_) schedule_.setPeriod(ms);
    }
    thread.notify();
}

double HiTime::interval() const {
    std::lock_guard lock(TimingThread::instance().mutex);
    return intervalMs_;
}

void HiTime::setEnabled(bool on) {
    TimingThread& thread = TimingThread::instance();
    {
        std::lock_guard lock(thread.mutex);
        if (on == enabled_) return;
        enabled_ = on;
        if (on) {
            schedule_.start(clockNowNs(), intervalMs_);
            ++generation_;
        }
    }
    if (on && !g_manual) thread.ensureRunning();
    thread.notify();
}

std::int64_t HiTime::nextDueNs() const {
    std::lock_guard lock(TimingThread::instance().mutex);
    return schedule_.nextDueNs();
}

void HiTime::moveNextTickTo(std::int64_t dueNs) {
    TimingThread& thread = TimingThread::instance();
    {
        std::lock_guard lock(thread.mutex);
        if (!enabled_) return;
        schedule_.moveNextTo(dueNs);
    }
    thread.notify();
}

bool HiTime::isEnabled() const {
    std::lock_guard lock(TimingThread::instance().mutex);
    return enabled_;
}

void HiTime::deliverDue() {
    const std::int64_t now = clockNowNs();
    std::mutex& mutex = TimingThread::instance().mutex;
    // Every period that has elapsed is delivered; a handler may stop the timer or change its
    // interval, which the loop sees before the next tick.
    for (;;) {
        std::int64_t due;
        {
            std::lock_guard lock(mutex);
            if (!enabled_ || schedule_.dueCount(now) == 0) break;
            due = schedule_.deliver();
        }
        emitTick(due, now);
    }
}

bool HiTime::tick() {
    std::int64_t due;
    {
        std::lock_guard lock(TimingThread::instance().mutex);
        if (!enabled_) return false;
        due = schedule_.deliver();
    }
    emitTick(due, due);
    return true;
}

void HiTime::emitTick(std::int64_t dueNs, std::int64_t now) {
    currentDueNs_ = dueNs;
    latenessMs_ = static_cast<double>(now - dueNs) / 1e6;
    emit timer();
}

}  // namespace tempolan
