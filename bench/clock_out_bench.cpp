// MIDI clock sent over JACK at 123.45 bpm, against clock sent from a plain QTimer through the
// same output in the same run.
//   The program: "Send MIDI Clock" on and the metronome running; its clock timer runs on the
//   output port's frames and each clock is written on its frame. The baseline: a QTimer
//   (Qt::PreciseTimer) at the clock period rounded to its whole milliseconds (20 ms for 20.251
//   ms), each clock sent as it fires, so it goes out in the next cycle as any untimed message
//   does.
//   A recording JACK client timestamps each clock with its frame. Each clock is placed by its
//   frame, and by its frame's moment on the server's clock through the server's cycle times
//   (the dummy backend's frame counter falls behind when a cycle runs late, so its frames run
//   off the system's clock), both in frames. Printed for each: how many of the clocks handed to
//   the output arrived; the deviation from the ideal grid at 123.45 bpm (its phase fitted to
//   all clocks: the median; a clock lost on the way puts the ones after it a period off),
//   p50/p99/max in frames; the drift over the run, from the straight line through all clocks
//   against the ideal period, in ms; for the baseline also the deviation from its own straight
//   line (its jitter without its drift).
// Usage: bench_clock_out [seconds per pass, default 30]   (needs a running JACK server)
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/program.h"
#include "bench_app.h"
#include "clock_grid.h"
#include "jack_recorder.h"
#include "logic/midi/midi_clock.h"
#include "platform/midi_backend.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

constexpr double kTempo = 123.45;

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Line {
    double slope, intercept;
};

// The least-squares line through (i, at[i]).
Line FitLine(const std::vector<double>& at) {
    double n = static_cast<double>(at.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        double x = static_cast<double>(i);
        sx += x, sy += at[i], sxx += x * x, sxy += x * at[i];
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {slope, (sy - slope * sx) / n};
}

// One way of placing the clocks (by frame, or by the frame's moment), in frames from the
// first: deviation from the ideal grid, drift, and optionally the deviation from its own line.
void Report(const char* how, const std::vector<double>& at, double period, double rate,
            bool ownLine) {
    const std::vector<double> off = GridDeviations(at, period);
    const Line line = FitLine(at);
    const double driftMs = (line.slope - period) * static_cast<double>(at.size() - 1) / rate * 1000;
    std::printf(
        "    %-22s from the ideal grid: p50 %7.2f  p99 %7.2f  max %7.2f frames  drift "
        "%+9.3f ms\n",
        how, QuantileOfSize(off, 0.5), QuantileOfSize(off, 0.99), QuantileOfSize(off, 1.0),
        driftMs);
    if (ownLine) {
        std::vector<double> fromLine;
        for (std::size_t i = 0; i < at.size(); ++i)
            fromLine.push_back(at[i] - (line.intercept + line.slope * static_cast<double>(i)));
        std::printf("    %-22s from its own line:   p50 %7.2f  p99 %7.2f  max %7.2f frames\n", "",
                    QuantileOfSize(fromLine, 0.5), QuantileOfSize(fromLine, 0.99),
                    QuantileOfSize(fromLine, 1.0));
    }
}

struct Pass {
    std::vector<std::uint32_t> frames;
    std::vector<std::uint64_t> moments;
    unsigned xruns = 0;
    int sent = 0;  // clocks handed to the output
};

void Show(const char* what, const Pass& p, double period, double rate, bool ownLine) {
    if (p.frames.size() < 3) {
        std::printf("  %s only %zu clocks arrived\n", what, p.frames.size());
        return;
    }
    const double frames = static_cast<std::uint32_t>(p.frames.back() - p.frames.front());
    const double expected = static_cast<double>(p.moments.back() - p.moments.front()) * rate / 1e6;
    std::printf(
        "  %s %zu of %d clocks arrived, over %.1f s; server xruns %u, its frame counter ran "
        "%+.0f ppm against its clock\n",
        what, p.frames.size(), p.sent, expected / rate, p.xruns, (frames / expected - 1) * 1e6);
    Report("by frame:", FromFirst(p.frames), period, rate, ownLine);
    Report("by the frame's moment:", FromFirst(p.moments, rate), period, rate, ownLine);
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int seconds = bench::NumberArg(argc, argv, 1, 30, 5);

    JackRecorder recorder;
    if (!recorder.open("bench-recorder")) {
        return bench::NoJackServer();
    }
    const double rate = recorder.sampleRate();
    const double period = rate * ClockPeriodMs(kTempo) / 1000;
    QTemporaryDir folder;
    Program tempolan(StartOptions::InFolder(folder.path()));
    tempolan.start();
    MainFrm* main = tempolan.forms.get<MainFrm>();
    tempolan.forms.get<SetMIDIfrm>()->hide();  // opens the program's own output port
    recorder.connectFrom(kOwnOutputName);
    main->findChild<QLineEdit*>("TempoTxt")->setText("123.45");
    RunFor(500);

    Pass pass;
    QTimer collect;
    auto take = [&] {
        for (const auto& e : recorder.take())
            if (e.bytes == std::vector<unsigned char>{0xF8}) {
                pass.frames.push_back(e.frame);
                pass.moments.push_back(e.timeUs);
            }
    };
    QObject::connect(&collect, &QTimer::timeout, take);
    collect.start(200);

    // ---- The program's clock ----
    main->findChild<QAction*>("SendClockMnu")->trigger();
    QObject::connect(tempolan.tempoSource.clockOutTimer(), &HiTime::timer,
                     [&pass] { ++pass.sent; });
    unsigned xruns0 = recorder.xruns();
    main->toggleMetronome();
    RunFor(seconds * 1000);
    main->toggleMetronome();
    RunFor(300);
    take();
    Pass program = std::exchange(pass, {});
    program.xruns = recorder.xruns() - xruns0;
    main->findChild<QAction*>("SendClockMnu")->trigger();

    // ---- A plain timer's clock ----
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    plain.setInterval(static_cast<int>(std::lround(ClockPeriodMs(kTempo))));
    QObject::connect(&plain, &QTimer::timeout, [&tempolan, &pass] {
        tempolan.midiSession.sendRealtime(kMidiClock);
        ++pass.sent;
    });
    RunFor(300);
    take();
    pass = {};
    xruns0 = recorder.xruns();
    plain.start();
    RunFor(seconds * 1000);
    plain.stop();
    RunFor(300);
    take();
    pass.xruns = recorder.xruns() - xruns0;

    std::printf(
        "MIDI clock out at %.2f bpm over JACK (%g Hz, %u-frame cycles), %d s each; ideal "
        "clock period %.3f frames\n"
        "(each clock by its frame, and by its frame's moment on the server's clock through "
        "its cycle times, in frames)\n",
        kTempo, rate, recorder.bufferSize(), seconds, period);
    Show("Send MIDI Clock (HiTime):", program, period, rate, false);
    char name[64];
    std::snprintf(name, sizeof name, "plain QTimer(%d ms):", plain.interval());
    Show(name, pass, period, rate, true);
    tempolan.endProgram();
    return 0;
}
