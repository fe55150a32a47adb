// MIDI clock in over JACK: how soon and how steadily the tempo box follows clock with jitter,
// against the tempo from the last clock interval alone, from the same arrival times.
//   A JACK client writes clock at 120.00 bpm, each clock moved by up to ±1 ms at random
//   (uniformly), into the program's MIDI input, with "Follow MIDI Clock" on; after the run the
//   clock steps to 140.00. A recording client connected to the same clock output notes each
//   clock's frame, the moment the program's input is given too. The tempo box (TempoTxt) is
//   read every 2 ms beside the count of clocks sent so far.
//   Printed: whether the box was within ±0.05 of 120 from the clock after the second beat
//   on and stayed there to the end of the run, its worst deviation over that stretch, and for
//   the step the beats until it settled within ±0.05 of 140 for good; beside them the same
//   figures for the last interval's tempo.
// Usage: bench_clock_in [seconds at 120, default 30]   (needs a running JACK server)
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/program.h"
#include "bench_app.h"
#include "jack_recorder.h"
#include "jack_test_clients.h"
#include "logic/midi/midi_clock.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

constexpr double kJitterMs = 1;
constexpr double kTolerance = 0.05;
constexpr int kTwoBeats = 2 * kClocksPerQuarter;

// One reading of the tempo box, with the clocks the recorder had seen by then.
struct Reading {
    std::size_t clocks;
    double box;
};

struct Stretch {
    double worstBox = 0, worstInterval = 0;
    // Clocks after the stretch's first one from which on each stayed within the tolerance.
    std::optional<std::size_t> boxSettled, intervalSettled;
};

// Worst deviations from the tempo from the clock after the second beat on, and where each
// settled for good. frames: the clocks' frames from the stretch's first one.
Stretch Measure(const std::vector<Reading>& readings, const std::vector<std::uint32_t>& frames,
                std::size_t firstClock, double tempo, double rate) {
    Stretch s;
    std::optional<std::size_t> lastBadBox, lastBadInterval;
    for (const Reading& r : readings) {
        if (r.clocks <= firstClock) continue;
        const std::size_t at = r.clocks - firstClock;
        const double off = std::abs(r.box - tempo);
        if (at > kTwoBeats) s.worstBox = std::max(s.worstBox, off);
        if (off > kTolerance) lastBadBox = at;
    }
    for (std::size_t i = firstClock + 1; i < frames.size(); ++i) {
        const double interval = static_cast<std::uint32_t>(frames[i] - frames[i - 1]);
        const double off = std::abs(60 * rate / (kClocksPerQuarter * interval) - tempo);
        const std::size_t at = i - firstClock;
        if (at > kTwoBeats) s.worstInterval = std::max(s.worstInterval, off);
        if (off > kTolerance) lastBadInterval = at;
    }
    s.boxSettled = lastBadBox ? *lastBadBox + 1 : 1;
    s.intervalSettled = lastBadInterval ? *lastBadInterval + 1 : 1;
    if (readings.empty() || readings.back().clocks <= s.boxSettled.value() + firstClock)
        s.boxSettled.reset();
    if (frames.size() <= s.intervalSettled.value() + firstClock) s.intervalSettled.reset();
    return s;
}

void Show(const char* what, double worst, std::optional<std::size_t> settled) {
    std::printf("  %-30s worst deviation after two beats %7.3f bpm  %s", what, worst,
                worst <= kTolerance ? "within ±0.05 throughout" : "outside ±0.05");
    if (settled)
        std::printf("; within ±0.05 for good from beat %.2f\n",
                    static_cast<double>(*settled) / kClocksPerQuarter);
    else
        std::printf("; never within ±0.05 for good\n");
}

}  // namespace

int main(int argc, char** argv) {
    bench::BenchApp app(argc, argv);
    const int seconds = bench::NumberArg(argc, argv, 1, 30, 5);
    const int stepSeconds = 10;

    JackRecorder recorder;
    ClockSource clock;
    if (!recorder.open("bench-recorder") || !clock.open("bench clock")) {
        return bench::NoJackServer();
    }
    const double rate = recorder.sampleRate();
    QTemporaryDir folder;
    Program tempolan(StartOptions::InFolder(folder.path()));
    tempolan.start();
    MainFrm* main = tempolan.forms.get<MainFrm>();
    SetMIDIfrm* setup = tempolan.forms.get<SetMIDIfrm>();
    auto* inputs = setup->findChild<QComboBox*>("MidInDevCmb");
    const int entry = inputs->findText(QString::fromStdString(clock.outName()), Qt::MatchContains);
    if (entry < 0) {
        std::printf("the clock source is not among the MIDI inputs\n");
        return 1;
    }
    inputs->setCurrentIndex(entry);
    emit inputs->activated(entry);
    setup->hide();
    recorder.connectFrom(clock.outName().c_str());
    auto* tempoBox = main->findChild<QLineEdit*>("TempoTxt");
    tempoBox->setText("100.00");
    main->findChild<QAction*>("FollowClockMnu")->trigger();
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
    recorder.take();

    std::vector<std::uint32_t> frames;
    std::vector<Reading> readings;
    auto run = [&](int ms) {
        QEventLoop loop;
        QTimer sample;
        QObject::connect(&sample, &QTimer::timeout, [&] {
            for (const auto& e : recorder.take())
                if (e.bytes == std::vector<unsigned char>{0xF8}) frames.push_back(e.frame);
            readings.push_back({frames.size(), tempoBox->text().toDouble()});
        });
        sample.start(2);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };

    clock.play(120, kJitterMs);
    run(seconds * 1000);
    const std::size_t step = frames.size();
    clock.play(140, kJitterMs);
    run(stepSeconds * 1000);
    clock.play(0);

    // The step counts from the first clock at the new tempo.
    std::vector<Reading> before, after;
    for (const Reading& r : readings) (r.clocks <= step ? before : after).push_back(r);
    const std::vector<std::uint32_t> framesBefore(frames.begin(),
                                                  frames.begin() + static_cast<long>(step));
    const Stretch at120 = Measure(before, framesBefore, 0, 120, rate);
    const Stretch at140 = Measure(after, frames, step, 140, rate);

    std::printf("MIDI clock in over JACK with ±%.0f ms uniform jitter (%g Hz, %u-frame cycles)\n",
                kJitterMs, rate, recorder.bufferSize());
    std::printf("120.00 bpm, %d s (%zu clocks):\n", seconds, step);
    Show("tempo box (Follow MIDI Clock):", at120.worstBox, at120.boxSettled);
    Show("last interval alone:", at120.worstInterval, at120.intervalSettled);
    std::printf("step to 140.00, %d s (%zu clocks):\n", stepSeconds, frames.size() - step);
    Show("tempo box (Follow MIDI Clock):", at140.worstBox, at140.boxSettled);
    Show("last interval alone:", at140.worstInterval, at140.intervalSettled);
    std::printf("  tempo box at the end: %s\n", qPrintable(tempoBox->text()));
    tempolan.endProgram();
    return 0;
}
