// The baselines of the start-up benchmark: a minimal Qt Widgets program with one window and,
// built as bench_minimal_midi_window, the same window that also opens one MIDI input through
// the program's MIDI module, as the program's start-up does (the module's libraries, the
// MIDI system's client and its input thread: the floor of the program's idle memory).
// Each prints when its window is first painted and its resident memory once idle, in the same
// form as the program's side of the benchmark.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "startup_probe.h"

#ifdef TEMPOLAN_OPEN_MIDI_INPUT
#include <memory>

#include "platform/midi_backend.h"

namespace {
// The first input device, else none: the module and the MIDI system are there all the same.
struct MidiInput {
    std::unique_ptr<tempolan::MidiBackend> backend = tempolan::MakeRtMidiBackend();
    tempolan::MidiInputQueue queue;
    MidiInput() {
        queue.setAccepting(true);
        const bool opened = !backend->inputNames().empty() && backend->openInput(0, queue);
        std::printf("midi-input %d\n", opened ? 1 : 0);
        std::fflush(stdout);
    }
};
}  // namespace
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName("MinimalWindow");
    window.resize(583, 317);
    StartupProbe probe("MinimalWindow");
    window.show();
#ifdef TEMPOLAN_OPEN_MIDI_INPUT
    std::unique_ptr<MidiInput> midi;
    QTimer::singleShot(0, [&probe, &midi] {
        midi = std::make_unique<MidiInput>();
        probe.loaded();
    });
#else
    QTimer::singleShot(0, [&probe] { probe.loaded(); });
#endif
    return QApplication::exec();
}
