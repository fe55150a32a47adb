// Tap Tempo under a busy interface thread: the real window on its HiTime against the same tap
// arithmetic counted by a plain QTimer, in one run.
//
// A user taps the Tap Tempo window's TAP button every 500 ms (120 bpm) for 30 s; after every
// other tap the interface thread is kept busy for 100 ms, well clear of the next tap. Each tap
// goes to the window's button as a key press, and at the same moment to a TapCounter whose
// clock a plain 12 ms QTimer (precise timer type) advances. The benchmark prints the tempo the
// window shows after each tap and the one the QTimer-driven counter gives. From the fourth tap
// on, three true intervals stand behind a figure; the target is 120 ± 1 for every one of them.
// Usage: bench_tap_tempo [seconds, default 30]        (QT_QPA_PLATFORM defaults to offscreen)
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_app.h"
#include "logic/tools/tap_tempo.h"
#include "platform/hitime.h"
#include "timed_user.h"
#include "ui/main/main_frm.h"

namespace {

constexpr double kBeatMs = 500;
constexpr int kTarget = 120;
constexpr int kFirstFullTap = 4;

struct Series {
    std::vector<std::string> shown;  // after each tap

    void print(const char* name) const {
        std::printf("%-16s", name);
        for (std::size_t i = kFirstFullTap - 1; i < shown.size(); ++i)
            std::printf(" %s", shown[i].c_str());
        std::printf("\n");
    }
    void summary(const char* name) const {
        int count = 0, within = 0, low = 1 << 30, high = -1;
        for (std::size_t i = kFirstFullTap - 1; i < shown.size(); ++i) {
            const int t = std::atoi(shown[i].c_str());
            ++count;
            if (std::abs(t - kTarget) <= 1) ++within;
            low = std::min(low, t);
            high = std::max(high, t);
        }
        std::printf("%-16s %d figures from tap %d on: %d within %d +- 1, lowest %d, highest %d%s\n",
                    name, count, kFirstFullTap, within, kTarget, low, high,
                    within == count ? "   (target met)" : "");
    }
};

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int seconds = bench::NumberArg(argc, argv, 1, 30, 3);

    bench::RunningProgram program;
    program->forms.get<tempolan::MainFrm>()->findChild<QAction*>("TapTempoMnu")->trigger();
    QWidget* window = program->forms.find("TapTempFrm");
    auto* tapBtn = window->findChild<QPushButton*>("TapBtn");
    auto* shown = window->findChild<QLabel*>("Label1");
    auto* timer1 = window->findChild<tempolan::HiTime*>("Timer1");

    // The same arithmetic on a plain QTimer at the window's period.
    tempolan::TapCounter plainCounter;
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    plain.setInterval(static_cast<int>(timer1->interval()));
    QObject::connect(&plain, &QTimer::timeout, [&] { plainCounter.tick(); });
    std::string plainShown = tempolan::kNoTapTempo;

    Series hi, qt;
    bench::TimedUser user;
    const std::int64_t start = bench::NowNs() + bench::Ms(500);
    user.at(start, [&] {
        window->findChild<QPushButton*>("ResetBtn")->click();
        plainCounter.reset();
        plain.start();
    });
    const int taps = static_cast<int>(seconds * 1000 / kBeatMs);
    for (int k = 1; k <= taps; ++k) {
        const std::int64_t tapAt = start + bench::Ms(k * kBeatMs);
        user.at(tapAt, [&] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(tapBtn, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(tapBtn, &release);
            hi.shown.push_back(shown->text().toStdString());
            if (const std::optional<int> tempo = plainCounter.tap())
                plainShown = tempolan::TapTempoText(tempo);
            qt.shown.push_back(plainShown);
        });
        if (k % 2 == 1) user.at(tapAt + bench::Ms(150), [] { bench::Busy(100); });
    }
    user.run();
    plain.stop();

    std::printf(
        "tap tempo: a tap every %.0f ms (%d bpm) for %d s, the interface thread busy for 100 ms "
        "after every other tap\n",
        kBeatMs, kTarget, seconds);
    std::printf("tempo shown after each tap from tap %d on:\n", kFirstFullTap);
    hi.print("  HiTime");
    qt.print("  QTimer(12 ms)");
    hi.summary("  HiTime");
    qt.summary("  QTimer(12 ms)");
    return 0;
}
