// make_icons <output-folder>: writes the program icon for the desktop as
// icons/hicolor/<n>x<n>/apps/tempolan.png for the usual sizes and
// icons/hicolor/scalable/apps/tempolan.svg, all drawn by the same code as the icon the
// windows show. Run by the build on Qt's offscreen platform.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

#include "ui/widgets/artwork.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons <output-folder>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]) + "/icons/hicolor/";

    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = root + QString("%1x%1/apps").arg(size);
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            tempolan::PaintProgramIcon(p, size);
        }
        if (!QDir().mkpath(folder) || !icon.save(folder + "/tempolan.png")) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder));
            return 1;
        }
    }

    const QString folder = root + "scalable/apps";
    QDir().mkpath(folder);
    QSvgGenerator svg;
    svg.setFileName(folder + "/tempolan.svg");
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle("Tempolan Pro");
    svg.setDescription("The Tempolan Pro program icon");
    QPainter p;
    if (!p.begin(&svg)) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(folder));
        return 1;
    }
    tempolan::PaintProgramIcon(p, 256);
    p.end();
    return 0;
}
