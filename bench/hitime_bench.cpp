// HiTime against a plain QTimer, side by side in one event loop.
//
// For a metronome period of 333.333 ms (180 bpm) and the tap-tempo period of 12 ms it runs
// both timers together, first on an idle interface thread, then while the interface thread is
// blocked for 250 ms once a second, and prints for each timer:
//   drift     the last tick's distance from its ideal time start + n × period
//   p99 late  the 99th percentile of |tick time - ideal time|
//   lost      ticks missing while the interface thread was blocked
// Usage: bench_hitime [seconds per idle run, default 30]
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_app.h"
#include "platform/hitime.h"

using tempolan::HiTime;

namespace {

struct Figures {
    double driftMs = 0;
    double p99Ms = 0;
    long lost = 0;
};

Figures Analyse(const std::vector<std::int64_t>& ticks, std::int64_t start, double periodMs,
                std::int64_t end) {
    Figures f;
    if (ticks.empty()) return f;
    std::vector<double> late;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        double ideal = static_cast<double>(start) + static_cast<double>(i + 1) * periodMs * 1e6;
        late.push_back(std::fabs(static_cast<double>(ticks[i]) - ideal) / 1e6);
    }
    f.driftMs = late.back();
    std::vector<double> sorted = late;
    std::sort(sorted.begin(), sorted.end());
    f.p99Ms = sorted[static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size() - 1))];
    long expected = static_cast<long>(static_cast<double>(end - start) / (periodMs * 1e6));
    f.lost = std::max(0L, expected - static_cast<long>(ticks.size()));
    return f;
}

void Run(double periodMs, int seconds, bool blocking) {
    HiTime hi(periodMs);
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    plain.setInterval(static_cast<int>(periodMs));  // QTimer takes whole milliseconds
    std::vector<std::int64_t> hiTicks, plainTicks;
    QObject::connect(&hi, &HiTime::timer, [&] { hiTicks.push_back(HiTime::nowNs()); });
    QObject::connect(&plain, &QTimer::timeout, [&] { plainTicks.push_back(HiTime::nowNs()); });

    QTimer blocker;
    blocker.setInterval(1000);
    QObject::connect(&blocker, &QTimer::timeout, [] {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
        while (std::chrono::steady_clock::now() < until) {
        }
    });

    QEventLoop loop;
    QTimer stopper;
    stopper.setSingleShot(true);
    stopper.setTimerType(Qt::PreciseTimer);
    QObject::connect(&stopper, &QTimer::timeout, &loop, &QEventLoop::quit);
    std::int64_t start = HiTime::nowNs();
    hi.setEnabled(true);
    plain.start();
    if (blocking) blocker.start();
    stopper.start(seconds * 1000);
    loop.exec();
    // Let the last stall drain on an idle thread, so a tick still on its way is not lost.
    blocker.stop();
    stopper.start(static_cast<int>(std::max(100.0, 2 * periodMs)));
    loop.exec();
    std::int64_t end = HiTime::nowNs();
    hi.setEnabled(false);
    plain.stop();

    Figures h = Analyse(hiTicks, start, periodMs, end);
    Figures p = Analyse(plainTicks, start, periodMs, end);
    std::printf(
        "%-9.3f %-8s %3ds  HiTime: drift %8.3f ms  p99 %8.3f ms  lost %4ld   |   "
        "QTimer(%d ms): drift %8.3f ms  p99 %8.3f ms  lost %4ld\n",
        periodMs, blocking ? "blocked" : "idle", seconds, h.driftMs, h.p99Ms, h.lost,
        static_cast<int>(periodMs), p.driftMs, p.p99Ms, p.lost);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int seconds = bench::NumberArg(argc, argv, 1, 30, 1);
    std::printf(
        "period    phase    time  figures (drift: last tick vs ideal; p99: 99th percentile "
        "of |tick - ideal|; lost: ticks missing)\n");
    for (double period : {1000.0 / 3, 12.0}) {
        Run(period, seconds, false);
        Run(period, std::max(5, seconds / 3), true);
    }
    return 0;
}
