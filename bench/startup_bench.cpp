// Start-up of Tempolan Pro against two baselines launched the same way in the same run,
// several times each (medians printed): a minimal Qt Widgets program, and the same program
// opening one MIDI input through the program's MIDI module (start-up opens Chord Cue's MIDI
// input, so the MIDI libraries are in the idle program by design: that is its memory's floor).
//   first paint   launch to the first paint of the start-up window / of the minimal window
//   loading done  launch to the end of start-up's loading (every window it creates has
//                 loaded) with the event loop idle, against the program's own first paint
//   memory        resident memory when idle, against the minimal window with MIDI input
// and, in this process, the time of one full tempo processing: one keystroke's change of the
// tempo box with every nested flow.
// Usage: bench_startup [runs, default 7]        (QT_QPA_PLATFORM defaults to offscreen)
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/program.h"
#include "bench_app.h"
#include "platform/hitime.h"
#include "startup_probe.h"
#include "ui/main/main_frm.h"

namespace {

struct Launch {
    double paintMs = 0;
    double loadedMs = 0;
    double rssMb = 0;
};

Launch Run(const QString& program, const QStringList& args) {
    QProcess p;
    long long start = MonotonicNs();
    p.start(program, args);
    p.waitForFinished(60000);
    Launch l;
    for (const QByteArray& line : p.readAllStandardOutput().split('\n')) {
        QList<QByteArray> f = line.split(' ');
        if (f.size() != 2) continue;
        if (f[0] == "paint") l.paintMs = static_cast<double>(f[1].toLongLong() - start) / 1e6;
        if (f[0] == "loaded") l.loadedMs = static_cast<double>(f[1].toLongLong() - start) / 1e6;
        if (f[0] == "rss") l.rssMb = static_cast<double>(f[1].toLong()) / 1024.0;
    }
    return l;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program's side of a launch: start Tempolan Pro exactly as main() does.
int ProgramChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir folder;
    StartupProbe probe("SplashFrm");
    tempolan::Program program(tempolan::StartOptions::InFolder(folder.path()));
    program.start();
    probe.loaded();
    return QApplication::exec();
}

double TempoProcessingMicros(int argc, char** argv) {
    QApplication app(argc, argv);
    tempolan::HiTime::setManualMode(true);
    QTemporaryDir folder;
    tempolan::Program program(tempolan::StartOptions::InFolder(folder.path()));
    program.start();
    auto* tempo = program.forms.get<tempolan::MainFrm>()->findChild<QLineEdit*>("TempoTxt");
    std::vector<double> times;
    const char* texts[] = {"121", "122"};
    for (int i = 0; i < 4000; ++i) {
        long long t0 = MonotonicNs();
        tempo->setText(texts[i % 2]);  // as one keystroke changes the text
        times.push_back(static_cast<double>(MonotonicNs() - t0) / 1e3);
    }
    program.endProgram();
    return Median(times);
}

}  // namespace

int main(int argc, char** argv) {
    bench::OffscreenUnlessNamed();
    if (argc > 1 && QByteArray(argv[1]) == "--program") return ProgramChild(argc, argv);
    int runs = bench::NumberArg(argc, argv, 1, 7, 1);

    QString dir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    QString self = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteFilePath();
    QString minimal = QDir(dir).filePath("bench_minimal_window");
    QString minimalMidi = QDir(dir).filePath("bench_minimal_midi_window");
    std::vector<double> mp, mr, midiRss, pp, pl, pr;
    for (int i = 0; i < runs; ++i) {
        Launch m = Run(minimal, {});
        Launch mm = Run(minimalMidi, {});
        Launch p = Run(self, {"--program"});
        mp.push_back(m.paintMs);
        mr.push_back(m.rssMb);
        midiRss.push_back(mm.rssMb);
        pp.push_back(p.paintMs);
        pl.push_back(p.loadedMs);
        pr.push_back(p.rssMb);
    }
    double minPaint = Median(mp), progPaint = Median(pp), progLoaded = Median(pl);
    double minRss = Median(mr), minMidiRss = Median(midiRss), progRss = Median(pr);
    std::printf("start-up, median of %d launches each (%s platform)\n", runs,
                qgetenv("QT_QPA_PLATFORM").constData());
    std::printf(
        "  first paint     Tempolan Pro %7.1f ms   minimal window %7.1f ms   ratio %.2f "
        "(target <= 1.5)\n",
        progPaint, minPaint, progPaint / minPaint);
    std::printf(
        "  loading done    Tempolan Pro %7.1f ms   its first paint %6.1f ms   ratio %.2f "
        "(target <= 2)\n",
        progLoaded, progPaint, progLoaded / progPaint);
    std::printf(
        "  memory (idle)   Tempolan Pro %7.1f MB   minimal window with MIDI input %7.1f MB   "
        "ratio %.2f (target <= 1.5)\n",
        progRss, minMidiRss, progRss / minMidiRss);
    std::printf("                  (minimal window without MIDI %.1f MB: ratio %.2f)\n", minRss,
                progRss / minRss);
    std::printf(
        "  one tempo processing (keystroke in TempoTxt, all nested flows): %.1f us "
        "(one frame is 16667 us)\n",
        TempoProcessingMicros(argc, argv));
    return 0;
}
