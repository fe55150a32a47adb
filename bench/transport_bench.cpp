// Following the JACK transport: how long after a timebase master changes tempo or time
// signature the main window shows it, against a plain 1 ms poll of jack_transport_query() in
// the same run (what any client can see at the earliest: the change is published with the next
// cycle).
//   A timebase master (JACK's timebase API) rolls the transport at 97.5 bpm in 7/8, with
//   "Follow JACK Transport" on; then it changes tempo (and now and then the time signature)
//   every 150 to 400 ms. Each change is timed from the master's call to the moment the tempo box
//   (TempoTxt) and the time signature boxes show it, and to the moment the poll sees it.
//   Printed: median, 90th percentile and worst of each, in ms.
//   Then the metronome's audio click runs at 97.5 bpm in 7/8 while the transport rolls; a
//   recording client finds each click's first frame (its first loud one, less the quiet frames
//   the click sound itself starts with), and its distance from the nearest of the
//   transport's beat frames is printed (p50/p99/max, in frames); beside it, the clicks'
//   distance from their own best straight line (how steady they are, wherever they fall).
// Usage: bench_transport [changes, default 60] [seconds of clicks, default 30]
// (needs a running JACK server)
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/program.h"
#include "bench_app.h"
#include "jack_recorder.h"
#include "jack_test_clients.h"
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

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int changes = bench::NumberArg(argc, argv, 1, 60, 5);
    const int seconds = bench::NumberArg(argc, argv, 2, 30, 5);

    TimebaseMaster master;
    JackClientHandle poller;
    if (!poller.open("bench transport poll") || !master.open("bench timebase master", 97.5, 7, 8)) {
        return bench::NoJackServer();
    }
    JackRecorder recorder;
    if (!recorder.open("bench-recorder", true)) return 1;
    QTemporaryDir folder;
    QFile::copy(QCoreApplication::applicationDirPath() + "/a.wav", folder.filePath("a.wav"));
    QFile::copy(QCoreApplication::applicationDirPath() + "/b.wav", folder.filePath("b.wav"));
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
        // The box shows the tempo to two decimals (a half-way third decimal may go either way).
        const double tempo = w.bpm * 4 / w.bottom;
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
            if (!seenShown && std::abs(tempoBox->text().toDouble() - tempo) <= 0.0051 &&
                topBox->text() == QString::number(w.top) &&
                bottomBox->text() == QString::number(w.bottom)) {
                seenShown = true;
                shown.push_back(now);
            }
            if ((seenShown && seenPolled) || now > 2000) {
                if (!seenShown)
                    std::printf(
                        "  not shown within 2 s: %.2f bpm %d/%d (the window shows %s, "
                        "%s/%s)\n",
                        w.bpm, w.top, w.bottom, qPrintable(tempoBox->text()),
                        qPrintable(topBox->text()), qPrintable(bottomBox->text()));
                loop.quit();
            }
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

    // ---- Audio clicks on the transport's beats ----
    master.set(97.5, 7, 8);
    await({97.5, 7, 8}, clock.nsecsElapsed());
    tempolan.context().sound.play(folder.filePath("b.wav").toStdString(), 0);  // opens the stream
    RunFor(500);
    recorder.connectFrom(":out_1", true);
    main->toggleAudioClick();
    main->toggleMetronome();
    RunFor(1500);  // the clicks move onto the beats
    recorder.takeAudio();
    const unsigned xruns0 = recorder.xruns();
    RunFor(seconds * 1000);
    const auto chunks = recorder.takeAudio();
    const unsigned xruns = recorder.xruns() - xruns0;
    main->toggleMetronome();
    main->toggleAudioClick();
    const double beatFrames = recorder.sampleRate() * 60.0 / 97.5;
    const auto ahead = static_cast<double>(recorder.transportAhead());
    std::vector<double> offBeat, beats, at;
    const std::uint32_t lead = JackRecorder::leadFrames(folder.filePath("b.wav").toStdString());
    for (const JackRecorder::Onset& onset : JackRecorder::onsets(chunks, 4800)) {
        const double frame = static_cast<double>(onset.frame - lead) + ahead;
        const double beat = std::round(frame / beatFrames);
        offBeat.push_back(frame - beat * beatFrames);
        beats.push_back(beat);
        at.push_back(frame);
    }
    std::vector<double> offLine;
    if (at.size() >= 3) {
        double n = static_cast<double>(at.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < at.size(); ++i) {
            const double x = beats[i] - beats[0], y = at[i] - at[0];
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double icpt = (sy - slope * sx) / n;
        for (std::size_t i = 0; i < at.size(); ++i)
            offLine.push_back(at[i] - at[0] - (icpt + slope * (beats[i] - beats[0])));
    }
    auto size = [](std::vector<double> v, double q) {
        for (double& d : v) d = std::abs(d);
        return Quantile(v, q);
    };
    std::printf(
        "Audio click while the transport rolls at 97.5 bpm in 7/8, %d s: %zu clicks, "
        "server xruns %u\n",
        seconds, at.size(), xruns);
    std::printf("  from the transport's beat frames:  p50 %7.2f  p99 %7.2f  max %7.2f frames\n",
                size(offBeat, 0.5), size(offBeat, 0.99), size(offBeat, 1));
    std::printf("  from their own straight line:      p50 %7.2f  p99 %7.2f  max %7.2f frames\n",
                size(offLine, 0.5), size(offLine, 0.99), size(offLine, 1));
    master.close();
    tempolan.endProgram();
    return 0;
}
