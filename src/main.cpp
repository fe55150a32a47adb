#include <QApplication>
#include <QCommandLineParser>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/program.h"

namespace {

void Name() {
    QCoreApplication::setApplicationName("Tempolan Pro");
    QCoreApplication::setApplicationVersion(TEMPOLAN_VERSION);
}

// --help and --version answer on the terminal and end the program; they work without a
// display, so they are read before the windowing system is reached. Only those options are
// read: whatever else stands on the command line (Qt's own -platform or -style, say) is left to
// Qt as before.
constexpr const char* kTerminalOptions[] = {"-h",    "--help", "--help-all", "-?",
                                            "-help", "-v",     "--version"};

bool IsTerminalOption(const char* argument) {
    for (const char* option : kTerminalOptions)
        if (std::strcmp(argument, option) == 0) return true;
    return false;
}

bool AsksForHelpOrVersion(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (IsTerminalOption(argv[i])) return true;
    return false;
}

[[noreturn]] void AnswerOnTheTerminal(int argc, char* argv[]) {
    QCoreApplication terminal(argc, argv);
    Name();
    QCommandLineParser options;
    options.setApplicationDescription(
        "Turns a tempo into echo delay times and back, with a metronome, Chord Cue, a Virtual "
        "Guitar and the musician's calculators.");
    options.addHelpOption();
    options.addVersionOption();
    QStringList arguments{QCoreApplication::applicationFilePath()};
    for (int i = 1; i < argc; ++i)
        if (IsTerminalOption(argv[i])) arguments << QString::fromLocal8Bit(argv[i]);
    options.process(arguments);  // shows the help or the version and ends the program
    std::exit(0);
}

// Without a display the windowing system cannot be reached, which Qt reports as a fatal error
// while the application starts, and aborts. The program says so in plain words instead and
// ends with status 1. Other messages pass on to Qt's own handler.
QtMessageHandler qtMessages = nullptr;

void StartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (qtMessages)
            qtMessages(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
        return;
    }
    auto shown = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value ? value : "not set";
    };
    std::fprintf(
        stderr,
        "tempolan: cannot open a display (DISPLAY: %s, WAYLAND_DISPLAY: %s). Start it on a "
        "desktop, or choose a Qt platform with -platform.\n",
        shown("DISPLAY"), shown("WAYLAND_DISPLAY"));
    std::_Exit(1);
}

// Under Wayland no window can place itself or stay above the others, and the program's windows
// do both; where an X display is there too (XWayland) the program asks for it, unless the user
// chose a platform (QT_QPA_PLATFORM or -platform).
std::vector<char*> WithPlatform(int argc, char* argv[]) {
    std::vector<char*> arguments(argv, argv + argc);
    static char option[] = "-platform";
    static char x11[] = "xcb";
    const bool chosen =
        qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ||
        std::any_of(argv + 1, argv + argc, [](const char* a) {
            return std::strcmp(a, "-platform") == 0 || std::strcmp(a, "--platform") == 0;
        });
    if (!chosen && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        !qEnvironmentVariableIsEmpty("DISPLAY"))
        arguments.insert(arguments.begin() + 1, {option, x11});
    arguments.push_back(nullptr);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (AsksForHelpOrVersion(argc, argv)) AnswerOnTheTerminal(argc, argv);
    std::vector<char*> arguments = WithPlatform(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    qtMessages = qInstallMessageHandler(StartupMessage);
    QApplication app(count, arguments.data());
    qInstallMessageHandler(qtMessages);
    Name();
    // The desktop entry the program belongs to, for its icon and grouping on Wayland.
    QGuiApplication::setDesktopFileName("org.tempolan.TempolanPro");
    QApplication::setQuitOnLastWindowClosed(false);

    tempolan::Program program;
    program.start();
    return QApplication::exec();
}
