// Pictures of the main window with its echo grid, made again on every test run into
// <build>/screenshots/: at start-up, in 9/8 with "Beat", and with red-LED display colours and
// dark red grid lines, on a normal screen and on one of twice the density (@2x); Chord Cue,
// the print setup window and Display Preferences beside them. Each picture
// is checked at known places of the grid (the backdrop, the blocks, the bar lines), so a fault
// in the drawing fails the test; look at the pictures after a change to the grid's drawing.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "ui/main/main_frm.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/ui_units.h"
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

// The colour of the picture at a place of the grid, in twips from the grid's corner.
QColor At(const QImage& image, double x, double y) {
    QWidget* grid = Control<QWidget>("MainFrm", "Grid1");
    QPointF p = QPointF(grid->mapTo(Main(), QPoint(0, 0))) + QPointF(x, y) / kTwipsPerPixel;
    return image.pixelColor((p * image.devicePixelRatio()).toPoint());
}

// The backdrop, away from lines and blocks.
QColor Backdrop(const QImage& image) {
    return At(image, 5000, 700);
}

// A block's fill just inside its frame, clear of its caption, by its left edge and row.
QColor Block(const QImage& image, double left, double top) {
    return At(image, left + 45, top + 40);
}

const QColor kOrig(30, 60, 150), kEcho(70, 110, 190), kFb(130, 160, 220);
constexpr double kOrigRow = 1125, kEchoRow = 855, kFbRow = 585;

}  // namespace

class Screenshots : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void startUp() {
        const QImage shot = Shot("startup");
        QCOMPARE(Backdrop(shot), QColor(Qt::white));
        // 4/4, a quarter-note echo: the echo a beat after the original, the fed-back echo two.
        QCOMPARE(Block(shot, 450, kOrigRow), kOrig);
        QCOMPARE(Block(shot, 1450, kEchoRow), kEcho);
        QCOMPARE(Block(shot, 2450, kFbRow), kFb);
        // The bar's middle line, black and 4 pixels wide; a quarter line light grey.
        QCOMPARE(At(shot, 4440, 1000), QColor(Qt::black));
        QCOMPARE(At(shot, 4440 + 15, 1000), QColor(Qt::black));
        QCOMPARE(At(shot, 690, 1000), QColor(192, 192, 192));
    }

    void nineEightBeat() {
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("9");
        Control<QLineEdit>("MainFrm", "TSBtxt")->setText("8");
        const QImage shot = Shot("nine-eight");
        // Half the beat width from 9 beats on: the echoes follow 500 twips apart.
        QCOMPARE(Block(shot, 450, kOrigRow), kOrig);
        QCOMPARE(Block(shot, 950, kEchoRow), kEcho);
        QCOMPARE(Block(shot, 1450, kFbRow), kFb);
        // The next bar begins on the wide dark red line labelled "+1".
        QCOMPARE(At(shot, 4950, 1000), QColor(128, 0, 0));
        QCOMPARE(At(shot, 4950 + 15, 1000), QColor(128, 0, 0));
        QCOMPARE(Backdrop(shot), QColor(Qt::white));
    }

    void redLedColours() {
        DisplayPrefs& p = App().state.Prefs;
        p.DisplayBackColour = 64;
        p.DisplayTextColour = 255;
        p.LabelColour = 14737632;
        ApplyBackColour(App().context());
        ApplyTextColour(App().context());
        ApplyLabelColour(App().context());
        Main()->useRedGridLines();
        const QImage shot = Shot("red-led");
        QCOMPARE(Backdrop(shot), QColor(64, 0, 0));
        // Dark red lines instead of black.
        QCOMPARE(At(shot, 4440, 1000), QColor(128, 0, 0));
    }

    // Chord Cue holding F sharp minor: the picture is kept as chord-cue.png; the markers of
    // F sharp, A and C sharp are red on the keyboard, the rest of it white or black.
    void chordCue() {
        Main()->findChild<QAction*>("ChordCueMnu")->trigger();
        QWidget* cue = Window("CQ1Frm");
        QVERIFY(QTest::qWaitForWindowExposed(cue));
        for (int note : {54, 57, 61})
            run_->midi->play(MidiBytes{144, static_cast<unsigned char>(note), 100});
        QCoreApplication::processEvents();
        QCOMPARE(Control<QLabel>("CQ1Frm", "ChrdRootLbl")->text(), QString("F"));
        QImage image = cue->grab().toImage();
        QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
        const qreal ratio = image.devicePixelRatio();
        image.save(
            dir.filePath(ratio > 1 ? QString("chord-cue@%1x.png").arg(ratio) : "chord-cue.png"));
        auto colourOf = [&](const char* name) {
            QWidget* w = Control<QWidget>("CQ1Frm", name);
            return image.pixelColor((QPointF(w->mapTo(cue, w->rect().center())) * ratio).toPoint());
        };
        for (const char* held : {"KI(6)", "KI(9)", "KI(1)"})
            QCOMPARE(colourOf(held), QColor(255, 0, 0));
        QCOMPARE(colourOf("SSPanel2").value(), 0);  // black behind the letters
    }

    // The print setup and Display Preferences windows as they open; each scheme panel shows
    // its own background in the picture.
    void printAndPreferences() {
        auto save = [](QWidget* w, const QString& name) {
            QImage image = w->grab().toImage();
            QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
            const qreal ratio = image.devicePixelRatio();
            image.save(
                dir.filePath(name + (ratio > 1 ? QString("@%1x").arg(ratio) : QString()) + ".png"));
            return image;
        };
        Main()->findChild<QAction*>("PrintingMnu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Window("PrintDialgFrm")));
        save(Window("PrintDialgFrm"), "print-setup");
        Window("PrintDialgFrm")->close();

        Main()->findChild<QAction*>("DisplayPrefsMnu")->trigger();
        QWidget* prefs = Window("ColourFrm");
        QVERIFY(QTest::qWaitForWindowExposed(prefs));
        const QImage image = save(prefs, "display-prefs");
        for (auto [panel, colour] : {std::pair{"SSPanel12", QColor(255, 192, 255)},
                                     std::pair{"SSPanel9", QColor(0, 0, 64)}}) {
            QWidget* w = Control<QWidget>("ColourFrm", panel);
            const QPoint inside = w->mapTo(prefs, QPoint(6, w->height() / 2));
            QCOMPARE(image.pixelColor((QPointF(inside) * image.devicePixelRatio()).toPoint()),
                     colour);
        }
    }
};

QTEST_MAIN(Screenshots)
#include "screenshots_test.moc"
