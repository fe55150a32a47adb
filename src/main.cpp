#include <QApplication>

#include "app/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Tempolan Pro");
    QApplication::setQuitOnLastWindowClosed(false);
    tempolan::Program program;
    program.start();
    return QApplication::exec();
}
