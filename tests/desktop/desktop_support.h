// What the tests on the real desktop share: a main() that refuses to run without the X server
// and window manager scripts/test.sh starts, waits for the window manager, and keys typed on
// the X server's keyboard (xdotool), which reach whichever window the server gives the focus.
#pragma once

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>

namespace tempolan::test {

// The window manager has framed the window: its outer frame is known and larger than it.
inline bool Framed(const QWidget* window) {
    return window && window->isVisible() && window->windowHandle() &&
           !window->windowHandle()->frameMargins().isNull();
}

// Keys in xdotool's names ("Return", "ctrl+x", "1"; several apart by blanks), typed on the X
// server's keyboard.
inline bool TypeOnDesktop(const QString& keys) {
    return QProcess::execute("xdotool", QStringList{"key", "--clearmodifiers", "--delay", "20"} +
                                            keys.split(' ', Qt::SkipEmptyParts)) == 0;
}

inline int RunOnDesktop(int argc, char* argv[], QObject& test) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr,
                     "No X display: the desktop tests need the X server (Xvfb) and window manager "
                     "(openbox) that scripts/test.sh starts; DISPLAY is not set.\n");
        return 1;
    }
    QApplication app(argc, argv);
    if (QGuiApplication::platformName() != "xcb") {
        std::fprintf(stderr, "The desktop tests run on the xcb platform, not on %s.\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    QProcess wm;
    wm.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
    if (!wm.waitForFinished(10000) || !wm.readAllStandardOutput().contains("window id")) {
        std::fprintf(stderr,
                     "No window manager runs on DISPLAY=%s (scripts/test.sh starts openbox).\n",
                     qPrintable(qEnvironmentVariable("DISPLAY")));
        return 1;
    }
    return QTest::qExec(&test, argc, argv);
}

}  // namespace tempolan::test

#define TEMPOLAN_DESKTOP_MAIN(TestClass)                       \
    int main(int argc, char* argv[]) {                         \
        TestClass test;                                        \
        return tempolan::test::RunOnDesktop(argc, argv, test); \
    }
