#include <QApplication>
#include <QCommandLineParser>

#include <cstring>

#include "app/program.h"

namespace {

// --help and --version answer on the terminal and end the program; they work without a
// display, so they are read before the windowing system is reached.
void ReadCommandLine(const QCoreApplication& app) {
    QCommandLineParser options;
    options.setApplicationDescription(
        "Turns a tempo into echo delay times and back, with a metronome, Chord Cue, a Virtual "
        "Guitar and the musician's calculators.");
    options.addHelpOption();
    options.addVersionOption();
    options.process(app);
}

bool AsksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        for (const char* option : {"-h", "--help", "--help-all", "-?", "-help", "-v", "--version"})
            if (std::strcmp(argv[i], option) == 0) return true;
    return false;
}

void Name() {
    QCoreApplication::setApplicationName("Tempolan Pro");
    QCoreApplication::setApplicationVersion(TEMPOLAN_VERSION);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        Name();
        ReadCommandLine(terminal);
    }
    QApplication app(argc, argv);
    Name();
    QApplication::setQuitOnLastWindowClosed(false);
    ReadCommandLine(app);

    tempolan::Program program;
    program.start();
    return QApplication::exec();
}
