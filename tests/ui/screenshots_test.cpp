// Pictures of the main window with its echo grid, made again on every test run into
// <build>/screenshots/: at start-up, in 9/8 with "Beat", and with red-LED display colours and
// dark red grid lines, on a normal screen and on one of twice the density (@2x). Look at them
// after a change to the grid's drawing.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

#include "ui/widgets/ui_units.h"
#include "ui/widgets/display_colours.h"
#include "ui/main/main_frm.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {


// Saves the main window as name.png, or name@2x.png on a screen of twice the density.
QImage Shot(const QString& name) {
    QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
    dir.mkpath(".");
    QImage image = Main()->grab().toImage();
    qreal ratio = image.devicePixelRatio();
    image.save(dir.filePath(name + (ratio > 1 ? QString("@%1x").arg(ratio) : QString()) + ".png"));
    return image;
}

// The colour inside the grid's backdrop, away from lines and blocks.
QColor Backdrop(const QImage& image) {
    QWidget* grid = Control<QWidget>("MainFrm", "Grid1");
    QPoint p = grid->mapTo(Main(), QPoint(Tw(5000), Tw(700)));
    return image.pixelColor(p * image.devicePixelRatio());
}

}  // namespace

class Screenshots : public ShownProgramTest {
    Q_OBJECT

private slots:
    void startUp() { QCOMPARE(Backdrop(Shot("startup")), QColor(Qt::white)); }

    void nineEightBeat() {
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("9");
        Control<QLineEdit>("MainFrm", "TSBtxt")->setText("8");
        QVERIFY(!Shot("nine-eight").isNull());
    }

    void redLedColours() {
        DisplayPrefs& p = App().state.Prefs;
        p.DisplayBackColour = 64;
        p.DisplayTextColour = 255;
        p.LabelColour = 14737632;
        ApplyBackColour(App().context());
        ApplyTextColour(App().context());
        ApplyLabelColour(App().context());
        Main()->LineColSetRed();
        QCOMPARE(Backdrop(Shot("red-led")), QColor(64, 0, 0));
    }
};

QTEST_MAIN(Screenshots)
#include "screenshots_test.moc"
