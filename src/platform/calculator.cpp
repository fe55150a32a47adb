#include "platform/calculator.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace tempolan {
namespace {

// The usual desktop calculators, in the order they are looked for.
const char* const kCalculators[] = {"gnome-calculator", "kcalc",    "qalculate-gtk", "qalculate",
                                    "galculator",       "mate-calc", "xcalc"};

}  // namespace

bool StartDesktopCalculator() {
    for (const char* name : kCalculators) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
    }
    return false;
}

QString SystemFolder() {
    for (const char* name : kCalculators) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) return QFileInfo(path).absolutePath() + "/";
    }
    return "/usr/bin/";
}

}  // namespace tempolan
