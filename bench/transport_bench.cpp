// Following the JACK transport: how long after a timebase master changes tempo or time
// signature the main window shows it, against a plain 1 ms poll of jack_transport_query() in
// the same run (what any client can see at the earliest: the change is published with the next
// cycle).
//   A timebase master (JACK's timebase API) rolls the transport at 97.5 bpm in 7/8, with
//   "Follow JACK Transport" on; then it changes tempo (and now and then the time signature)
//   every 150 to 400 ms. Each change is timed from the master's call to the moment the tempo box
//   (TempoTxt) and the time signature boxes show it, and to the moment the poll sees it.
//   Printed: median, 90th percentile and worst of each, in ms.
// Usage: bench_transport [changes, default 60]   (needs a running JACK server)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/program.h"
#include "jack_test_clients.h"
#include "logic/timing/numbers.h"
#include "platform/devices/jack_client.h"
#include "ui/main/main_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5)];
}

void Show(const char* what, const std::vector<double>& ms, std::size_t changes) {
    std::printf("  %-38s median %6.1f  p90 %6.1f  max %6.1f ms  (%zu of %zu changes seen)\n", what,
                Quantile(ms, 0.5), Quantile(ms, 0.9), Quantile(ms, 1.0), ms.size(), changes);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int changes = argc > 1 ? std::max(5, std::atoi(argv[1])) : 60;

    TimebaseMaster master;
    JackClientHandle poller;
    if (!poller.open("bench transport poll") || !master.open("bench timebase master", 97.5, 7, 8)) {
        std::printf("no JACK server answers; scripts/bench.sh starts one\n");
        return 1;
    }
    QTemporaryDir folder;
    Program tempolan(StartOptions::InFolder(folder.path()));
    tempolan.start();
    MainFrm* main = tempolan.forms.get<MainFrm>();
    auto* tempoBox = main->findChild<QLineEdit*>("TempoTxt");
    auto* topBox = main->findChild<QLineEdit*>("TSTtxt");
    auto* bottomBox = main->findChild<QLineEdit*>("TSBtxt");

    struct Want {
        double bpm;
        int top, bottom;
    };
    QElapsedTimer clock;
    clock.start();
    std::vector<double> shown, polled;
    // Waits for the change to show in the window and in the poll; each time from `since`.
    auto await = [&](const Want& w, qint64 since) {
        const QString tempo = QString::fromStdString(Format00(w.bpm * 4 / w.bottom));
        bool seenShown = false, seenPolled = false;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            const double now = static_cast<double>(clock.nsecsElapsed() - since) / 1e6;
            if (!seenPolled) {
                jack_position_t pos;
                jack_transport_query(poller.raw(), &pos);
                if ((pos.valid & JackPositionBBT) && pos.beats_per_minute == w.bpm &&
                    pos.beats_per_bar == static_cast<float>(w.top) &&
                    pos.beat_type == static_cast<float>(w.bottom)) {
                    seenPolled = true;
                    polled.push_back(now);
                }
            }
            if (!seenShown && tempoBox->text() == tempo &&
                topBox->text() == QString::number(w.top) &&
                bottomBox->text() == QString::number(w.bottom)) {
                seenShown = true;
                shown.push_back(now);
            }
            if ((seenShown && seenPolled) || now > 2000) loop.quit();
        });
        poll.setTimerType(Qt::PreciseTimer);
        poll.start(1);
        loop.exec();
    };

    const qint64 start = clock.nsecsElapsed();
    main->findChild<QAction*>("FollowJackMnu")->trigger();
    await({97.5, 7, 8}, start);
    const double firstShown = shown.empty() ? NAN : shown.front();
    shown.clear();
    polled.clear();

    std::mt19937 random(5);
    const int bottoms[] = {4, 8, 4, 16};
    for (int i = 0; i < changes; ++i) {
        QEventLoop pause;
        QTimer::singleShot(std::uniform_int_distribution<>(150, 400)(random), &pause,
                           &QEventLoop::quit);
        pause.exec();
        Want w{std::round(std::uniform_real_distribution<>(60, 180)(random) * 100) / 100, 7, 8};
        if (i % 5 == 4) {
            w.top = std::uniform_int_distribution<>(2, 9)(random);
            w.bottom = bottoms[(i / 5) % 4];
        }
        const qint64 since = clock.nsecsElapsed();
        master.set(w.bpm, w.top, w.bottom);
        await(w, since);
    }

    std::printf(
        "JACK transport followed: 97.5 bpm 7/8 first shown %.1f ms after Follow JACK "
        "Transport was chosen; then %d changes (tempo, every fifth also the time "
        "signature)\n",
        firstShown, changes);
    Show("main window shows it:", shown, static_cast<std::size_t>(changes));
    Show("a 1 ms poll of the transport sees it:", polled, static_cast<std::size_t>(changes));
    master.close();
    tempolan.endProgram();
    return 0;
}
