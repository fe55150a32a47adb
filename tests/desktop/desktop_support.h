// What the tests on the real desktop share: a main() that refuses to run without the X server
// and window manager scripts/test.sh starts, waits for the window manager, and puts stand-in
// calculators first on the test's PATH; and keys typed on the X server's keyboard (xdotool),
// which reach whichever window the server gives the focus.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "platform/calculator.h"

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

// Where the desktop tests keep their pictures: <build>/screenshots/desktop/ on the test
// command's openbox, desktop-<window manager>/ beside it on the others (scripts/on_desktop.sh
// names it in DESKTOP_WM).
inline QString ScreenshotFolder() {
    const QString wm = qEnvironmentVariable("DESKTOP_WM", "openbox");
    QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots/" +
             (wm == "openbox" ? QString("desktop") : "desktop-" + wm));
    dir.mkpath(".");
    return dir.absolutePath();
}

// A click (or several, a double click) of the X server's mouse on a point of a widget.
inline bool ClickOnDesktop(const QWidget* widget, QPoint at, int clicks = 1) {
    const QPoint p = widget->mapToGlobal(at) * widget->devicePixelRatioF();
    return QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(p.x()),
                                         QString::number(p.y()), "click", "--repeat",
                                         QString::number(clicks), "--delay", "80", "1"}) == 0;
}

// The desktop calculator the program starts from its menu: a stand-in of each of the usual
// names, first on the test's PATH, so that no test starts a real desktop program (which would
// stay on the desktop, and could hold the test's output open). Each start adds a line to the
// stand-ins' log.
class StandInCalculators {
  public:
    bool install() {
        if (!folder_.isValid()) return false;
        for (const QString& name : DesktopCalculators()) {
            QFile script(folder_.filePath(name));
            if (!script.open(QIODevice::WriteOnly)) return false;
            script.write(QString("#!/bin/sh\necho \"$0\" >> '%1'\n").arg(log()).toUtf8());
            script.close();
            if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return false;
        }
        qputenv("PATH", folder_.path().toUtf8() + ":" + qgetenv("PATH"));
        return true;
    }
    // How many times a stand-in was started.
    int starts() const {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? static_cast<int>(file.readAll().count('\n')) : 0;
    }

  private:
    QString log() const { return folder_.filePath("started"); }
    QTemporaryDir folder_;
};
inline StandInCalculators& Calculators() {
    static StandInCalculators calculators;
    return calculators;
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
    if (!Calculators().install()) {
        std::fprintf(stderr, "No folder for the stand-in calculators.\n");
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
