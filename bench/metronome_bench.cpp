// The metronome heard over JACK, against a plain QTimer metronome in the same run.
//   MIDI click: 180 bpm (333.333 ms), the program's metronome and a QTimer(333 ms) metronome
//   click side by side on the program's own MIDI port (notes 60/37 and 99); a recording JACK
//   client timestamps each click with its JACK frame time. Printed: the last click's drift
//   from its ideal time and the 99th percentile of interval error. The program's clicks carry
//   their ticks' due times and are written on their frames; the plain timer's go out in the
//   next cycle, as any untimed message does.
//   Audio click: the program's audio output recorded on JACK; each click's first frame is
//   found, placed on the system clock through the server's cycle times (the dummy backend's
//   frame counter loses time whenever a cycle runs late, the cycle times do not), and the 99th
//   percentile deviation of the onsets from their best straight line is printed in frames,
//   while the interface thread is made late by up to 15 ms at random moments; beside it,
//   clicks played the moment their tick arrives, in a second pass.
// Usage: bench_metronome [seconds per pass, default 60]   (needs a running JACK server)
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>

#include "app/program.h"
#include "bench_app.h"
#include "jack_recorder.h"
#include "platform/hitime.h"
#include "platform/midi_backend.h"
#include "platform/sound_player.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using tempolan::test::JackRecorder;

namespace {

constexpr double kPeriodMs = 1000.0 / 3;

void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double Percentile99(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(0.99 * static_cast<double>(v.size() - 1))];
}

struct Timing {
    double driftMs, p99Ms;
    std::size_t clicks;
};

Timing Analyse(const std::vector<double>& timesMs) {
    if (timesMs.size() < 2) return {0, 0, timesMs.size()};
    std::vector<double> errors;
    for (std::size_t i = 1; i < timesMs.size(); ++i)
        errors.push_back(std::fabs(timesMs[i] - timesMs[i - 1] - kPeriodMs));
    double ideal = timesMs.front() + kPeriodMs * static_cast<double>(timesMs.size() - 1);
    return {timesMs.back() - ideal, Percentile99(errors), timesMs.size()};
}

using Onset = JackRecorder::Onset;

struct Deviation {
    double clearP99Us, allP99Us;
    std::size_t clear, all;
};

// 99th percentile distance of the onsets from their best straight line (each onset placed on
// the beat it belongs to, so a missing click does not shift the rest), in µs. The line is
// fitted to the clicks clear of xruns.
Deviation LineDeviation(const std::vector<Onset>& onsets) {
    Deviation d{0, 0, 0, onsets.size()};
    if (onsets.size() < 3) return d;
    const double t0 = onsets.front().us;
    auto beat = [&](const Onset& o) { return std::round((o.us - t0) / (kPeriodMs * 1000)); };
    std::vector<Onset> fit;
    for (const Onset& o : onsets)
        if (o.clear) fit.push_back(o);
    d.clear = fit.size();
    if (fit.size() < 3) fit = onsets;
    double n = static_cast<double>(fit.size()), sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const Onset& o : fit) {
        double x = beat(o), y = o.us - t0;
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    double icpt = (sy - slope * sx) / n;
    std::vector<double> clear, all;
    for (const Onset& o : onsets) {
        double dev = std::fabs(o.us - t0 - (icpt + slope * beat(o)));
        all.push_back(dev);
        if (o.clear) clear.push_back(dev);
    }
    d.clearP99Us = Percentile99(clear);
    d.allP99Us = Percentile99(all);
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int seconds = bench::NumberArg(argc, argv, 1, 60, 5);

    JackRecorder recorder;
    if (!recorder.open("bench-recorder", true)) {
        return bench::NoJackServer();
    }
    const double rate = recorder.sampleRate();
    QTemporaryDir folder;
    QFile::copy(QCoreApplication::applicationDirPath() + "/a.wav", folder.filePath("a.wav"));
    QFile::copy(QCoreApplication::applicationDirPath() + "/b.wav", folder.filePath("b.wav"));
    Program tempolan(StartOptions::InFolder(folder.path()));
    tempolan.start();
    MainFrm* main = tempolan.forms.get<MainFrm>();
    SetMIDIfrm* midi = tempolan.forms.get<SetMIDIfrm>();
    recorder.connectFrom(kOwnOutputName);
    main->findChild<QLineEdit*>("TempoTxt")->setText("180");
    RunFor(500);

    // How far the server's frame counter keeps to the system clock (the dummy backend sleeps
    // between cycles, so under load it falls behind).
    const std::uint32_t frame0 = recorder.frameTime();
    const std::uint64_t us0 = recorder.timeUs();

    // ---- MIDI click ----
    main->toggleMidiClick();
    midi->hide();
    QTimer plain;
    plain.setTimerType(Qt::PreciseTimer);
    plain.setInterval(static_cast<int>(kPeriodMs));
    QObject::connect(&plain, &QTimer::timeout, [&tempolan] {
        tempolan.midiSession.send({153, 99, 100});
    });
    recorder.take();
    main->toggleMetronome();
    plain.start();
    RunFor(seconds * 1000);
    main->toggleMetronome();
    plain.stop();
    RunFor(300);
    std::vector<double> program, baseline;
    for (const auto& e : recorder.take()) {
        if (e.bytes.size() < 2 || e.bytes[0] != 153) continue;
        // The click's frame, on the system clock through the server's cycle times: the dummy
        // backend's frame counter loses time whenever a cycle runs late, the cycle times do not.
        double ms = static_cast<double>(e.timeUs) / 1000.0;
        (e.bytes[1] == 99 ? baseline : program).push_back(ms);
    }
    Timing p = Analyse(program), b = Analyse(baseline);
    std::printf("MIDI click, 180 bpm, %d s (JACK %g Hz, each click's frame on the system clock)\n",
                seconds, rate);
    std::printf("  metronome (HiTime)   %4zu clicks  drift %8.3f ms  p99 interval error %6.3f ms\n",
                p.clicks, p.driftMs, p.p99Ms);
    std::printf("  plain QTimer(333 ms) %4zu clicks  drift %8.3f ms  p99 interval error %6.3f ms\n",
                b.clicks, b.driftMs, b.p99Ms);
    double frames = recorder.frameTime() - frame0;
    double expected = static_cast<double>(recorder.timeUs() - us0) * rate / 1e6;
    std::printf("  (the server's frame counter ran %+.0f ppm against the system clock)\n",
                (frames / expected - 1) * 1e6);
    std::fflush(stdout);
    main->toggleMidiClick();

    // ---- Audio click ----
    tempolan.context().sound.play(folder.filePath("b.wav").toStdString(), 0);  // opens the stream
    RunFor(500);
    recorder.connectFrom(":out_1", true);
    std::mt19937 rng(7);
    QTimer busy;
    busy.setInterval(10);
    QObject::connect(&busy, &QTimer::timeout, [&rng] {
        if (std::uniform_real_distribution<>(0, 1)(rng) > 0.3) return;
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::microseconds(std::uniform_int_distribution<>(0, 15000)(rng));
        while (std::chrono::steady_clock::now() < until) {
        }
    });
    struct Pass {
        Deviation deviation;
        unsigned xruns;
    };
    auto pass = [&](bool scheduled) {
        RunFor(400);
        recorder.takeAudio();
        const unsigned xruns0 = recorder.xruns();
        HiTime immediate(kPeriodMs);
        QObject::connect(&immediate, &HiTime::timer, [&] {
            tempolan.context().sound.play(folder.filePath("b.wav").toStdString(), 0);
        });
        busy.start();
        if (scheduled) {
            main->toggleAudioClick();
            main->toggleMetronome();
        } else {
            immediate.setEnabled(true);
        }
        RunFor(seconds * 1000);
        if (scheduled) {
            main->toggleMetronome();
            main->toggleAudioClick();
        }
        immediate.setEnabled(false);
        busy.stop();
        RunFor(400);
        return Pass{LineDeviation(JackRecorder::onsets(recorder.takeAudio(), 4800)),
                    recorder.xruns() - xruns0};
    };
    auto show = [rate](const char* what, const Pass& r) {
        const Deviation& d = r.deviation;
        std::printf(
            "  %-31s p99 onset deviation from a straight line %8.2f frames (%.3f ms) over %zu "
            "clicks\n"
            "  %-31s clear of xruns; over all %zu clicks %.2f frames; server xruns %u\n",
            what, d.clearP99Us * rate / 1e6, d.clearP99Us / 1000, d.clear, "", d.all,
            d.allP99Us * rate / 1e6, r.xruns);
    };
    Pass scheduled = pass(true);
    Pass immediate = pass(false);
    std::printf(
        "Audio click, 180 bpm, %d s each, interface thread late by up to 15 ms at random\n"
        "(onsets timed on the system clock from the server's cycle times)\n",
        seconds);
    show("clicks on their tick's frame:", scheduled);
    show("clicks played as ticks arrive:", immediate);
    tempolan.endProgram();
    return 0;
}
