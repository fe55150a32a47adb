// The baseline of the start-up benchmark: a minimal Qt Widgets program with one window.
// It prints when its window is first painted and its resident memory once idle, in the
// same form as the program's side of the benchmark.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "startup_probe.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setObjectName("MinimalWindow");
    window.resize(583, 317);
    StartupProbe probe("MinimalWindow");
    window.show();
    QTimer::singleShot(0, [&probe] { probe.loaded(); });
    return QApplication::exec();
}
