#include "platform/hitime.h"

#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <set>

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

HiTime::HiTime(double intervalMs, QObject* parent) : QObject(parent), intervalMs_(intervalMs) {
    AllTimers().insert(this);
}

HiTime::~HiTime() {
    AllTimers().erase(this);
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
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

void HiTime::setInterval(double ms) {
    {
        std::lock_guard lock(mutex_);
        if (ms == intervalMs_) return;
        intervalMs_ = ms;
        if (enabled_) schedule_.setPeriod(ms);
    }
    wake_.notify_all();
}

double HiTime::interval() const {
    std::lock_guard lock(mutex_);
    return intervalMs_;
}

void HiTime::setEnabled(bool on) {
    {
        std::lock_guard lock(mutex_);
        if (on == enabled_) return;
        enabled_ = on;
        if (on) {
            schedule_.start(nowNs(), intervalMs_);
            ++generation_;
        }
    }
    if (on && !g_manual) ensureThread();
    wake_.notify_all();
}

bool HiTime::isEnabled() const {
    std::lock_guard lock(mutex_);
    return enabled_;
}

void HiTime::ensureThread() {
    if (!thread_.joinable()) thread_ = std::thread([this] { threadLoop(); });
}

void HiTime::threadLoop() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!enabled_ || !schedule_.ticks() || wakePosted_ || g_manual) {
            wake_.wait(lock);
            continue;
        }
        std::int64_t due = schedule_.nextDueNs();
        std::int64_t now = nowNs();
        if (now < due) {
            // Sleep until the tick is due, or until the timer is changed.
            auto deadline = std::chrono::steady_clock::time_point(std::chrono::nanoseconds(due));
            wake_.wait_until(lock, deadline);
            continue;
        }
        wakePosted_ = true;
        std::uint64_t gen = generation_;
        QMetaObject::invokeMethod(
            this,
            [this, gen] {
                {
                    std::lock_guard guard(mutex_);
                    wakePosted_ = false;
                    if (gen != generation_) {
                        wake_.notify_all();
                        return;
                    }
                }
                deliverDue();
                wake_.notify_all();
            },
            Qt::QueuedConnection);
    }
}

void HiTime::deliverDue() {
    const std::int64_t now = nowNs();
    // Every period that has elapsed is delivered; a handler may stop the timer or change its
    // interval, which the loop sees before the next tick.
    for (;;) {
        std::int64_t due;
        {
            std::lock_guard lock(mutex_);
            if (!enabled_ || schedule_.dueCount(now) == 0) break;
            due = schedule_.deliver();
        }
        emitTick(due, now);
    }
}

bool HiTime::tick() {
    std::int64_t due;
    {
        std::lock_guard lock(mutex_);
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
