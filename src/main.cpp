#include <QApplication>

#include "core/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tempolan Pro");
    QApplication::setQuitOnLastWindowClosed(false);
    tempolan::StartProgram();
    return QApplication::exec();
}
