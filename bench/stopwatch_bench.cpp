// The Stopwatch under a busy interface thread: the real window on its HiTime against the same
// count driven by a plain QTimer, in one run, both read against the true elapsed time.
//
// The Stopwatch window is started with a mouse press on its start/stop button, and at the same
// moment a Stopwatch count on a plain 109 ms QTimer (precise timer type). For 60 s the
// interface thread is kept busy for 100 ms once a second; every 10 s both displays are read,
// and at the end both watches are stopped and read once more. Each reading is printed beside
// the true time since the start and its error; the target for the window is 0.2 s. A second,
// shorter run keeps the thread busy for 250 ms once a second, longer than one tick: a QTimer
// drops the periods it missed, HiTime delivers them late.
// Usage: bench_stopwatch [seconds, default 60]        (QT_QPA_PLATFORM defaults to offscreen)
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "bench_app.h"
#include "logic/tools/stopwatch.h"
#include "platform/hitime.h"
#include "timed_user.h"
#include "ui/main/main_frm.h"

namespace {

// Seconds from a display such as "0059:97 ".
double Seconds(const std::string& display) {
    std::string digits;
    for (char c : display)
        if (c >= '0' && c <= '9') digits += c;
    return std::atof(digits.c_str()) / 100.0;
}

struct Watches {
    QPushButton* startStop;
    QPushButton* reset;
    QLabel* display;
};

void Run(const Watches& w, int seconds, double busyMs) {
    tempolan::Stopwatch plainWatch;
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    plain.setInterval(static_cast<int>(tempolan::kWatchTickMs));
    QObject::connect(&plain, &QTimer::timeout, [&] { plainWatch.tick(); });

    std::int64_t startedNs = 0;
    auto read = [&](const char* when) {
        const double truth = static_cast<double>(bench::NowNs() - startedNs) / 1e9;
        const double hi = Seconds(w.display->text().toStdString());
        const double qt = Seconds(tempolan::WatchDisplay(plainWatch.WatchCount));
        std::printf(
            "  %-8s true %8.3f s   HiTime %8.2f s (%+6.3f)   QTimer(109 ms) %8.2f s (%+6.3f)\n",
            when, truth, hi, hi - truth, qt, qt - truth);
        std::fflush(stdout);
        return std::pair{hi - truth, qt - truth};
    };

    bench::TimedUser user;
    const std::int64_t start = bench::NowNs() + bench::Ms(500);
    user.at(start, [&] {
        bench::Press(w.startStop);
        bench::Press(w.startStop, QEvent::MouseButtonRelease);
        plainWatch.startStop();
        plain.start();
        startedNs = bench::NowNs();
    });
    for (int s = 0; s < seconds; ++s)
        user.at(start + bench::Ms(s * 1000.0 + 500), [busyMs] { bench::Busy(busyMs); });
    for (int s = 10; s < seconds; s += 10)
        user.at(start + bench::Ms(s * 1000.0), [&] { read("running"); });
    std::pair<double, double> final{};
    user.at(start + bench::Ms(seconds * 1000.0), [&] {
        bench::Press(w.startStop);
        bench::Press(w.startStop, QEvent::MouseButtonRelease);
        plainWatch.startStop();
        plain.stop();
        final = read("stopped");
    });

    std::printf(
        "stopwatch: %d s, the interface thread busy for %.0f ms once a second; readings "
        "against the true time since the start\n",
        seconds, busyMs);
    user.run();
    std::printf(
        "  at the stop: HiTime off by %.3f s (target within 0.2 s%s), QTimer off by %.3f s\n",
        std::fabs(final.first), std::fabs(final.first) <= 0.2 ? ": met" : ": MISSED",
        std::fabs(final.second));
    // Reset by mouse for the next run.
    bench::Press(w.reset);
    bench::Press(w.reset, QEvent::MouseButtonRelease);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int seconds = bench::NumberArg(argc, argv, 1, 60, 10);

    bench::RunningProgram program;
    program->forms.get<tempolan::MainFrm>()->findChild<QAction*>("StopwatchMnu")->trigger();
    QWidget* window = program->forms.find("XFrm");
    const Watches w{window->findChild<QPushButton*>("StStpBtn"),
                    window->findChild<QPushButton*>("ResetBtn"),
                    window->findChild<QLabel*>("TimeDisp")};
    Run(w, seconds, 100);
    Run(w, std::max(10, seconds / 3), 250);
    return 0;
}
