// The echo grid: where the blocks stand for each tempo, time signature and quantize choice,
// the START and LENGTH scroll bars, dragging the original block, and hiding the grid.
#include <QScrollBar>
#include <QTest>

#include "ui/main/main_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QWidget* Grid() {
    return Control<QWidget>("MainFrm", "Grid1");
}
QLabel* Block(const char* name) {
    return Control<QLabel>("MainFrm", name);
}
// The position comes from the block's own twips property, not from its pixel geometry, so tests
// can compare exact values that rounding to pixels would blur.
double Left(const char* name) {
    return Block(name)->property("leftTwips").toDouble();
}
double Width(const char* name) {
    return Block(name)->property("widthTwips").toDouble();
}
QScrollBar* Scroll(const char* name) {
    return Control<QScrollBar>("MainFrm", name);
}
// The item must match the list's text exactly, leading space included, as in " Bar". Without a
// match findText gives -1, and setCurrentIndex(-1) clears the choice.
void Choose(const char* list, const char* item) {
    auto* combo = Control<QComboBox>("MainFrm", list);
    combo->setCurrentIndex(combo->findText(item));
}
void SetBox(const char* name, const char* text) {
    Control<QLineEdit>("MainFrm", name)->setText(text);
}
// True only when all three show, so !BlocksShown() already holds when a single block is hidden.
// isVisibleTo ignores whether the main window itself is on screen.
bool BlocksShown() {
    return Block("Orig")->isVisibleTo(Main()) && Block("echo")->isVisibleTo(Main()) &&
           Block("fbecho")->isVisibleTo(Main());
}
// A point of the grid at x twips, on the original sound's row.
QPoint At(double xTwips) {
    return {Tw(xTwips), Tw(1200)};
}

}  // namespace

// Several tests count from a start of 450 and a beat of 1000 twips without setting either, so they
// rely on beginning in the start-up state that startUp_placesTheBlocks checks.
class EchoGridTest : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void startUp_placesTheBlocks() {
        QCOMPARE(Left("Orig"), 450.0);
        QCOMPARE(Left("echo"), 1450.0);
        QCOMPARE(Left("fbecho"), 2450.0);
        for (const char* b : {"Orig", "echo", "fbecho"}) QCOMPARE(Width(b), 580.0);
        // Checks that the twips values reach the real widget, in pixels.
        QCOMPARE(Block("echo")->geometry(), QRect(Tw(1450), Tw(855), Tw(580), Tw(240)));
        QCOMPARE(Scroll("StartScroll")->value(), 450);
        QCOMPARE(Scroll("NoteScroll(1)")->value(), 580);
        QCOMPARE(Control<QLabel>("MainFrm", "graphDTlbl")->text(), QString("0.50"));
        QCOMPARE(Control<QLabel>("MainFrm", "GraphDT2lbl")->text(), QString("1.00"));
        QCOMPARE(Block("Orig")->text(), QString("ORIG."));
        QCOMPARE(Block("Orig")->toolTip(), QString("original note - drag'n'drop "));
        QCOMPARE(Block("fbecho")->toolTip(), QString("first fed-back echo "));
        QCOMPARE(Control<QPushButton>("MainFrm", "SSCommand1")->text(), QString("Hide &Grid"));
    }

    // A bar is four columns of 1000: 450 + 4000 = 4450, then 8450. A block of 580 at 8450 is cut
    // to 170, ending at 8620, whichever echo stands there. Two bars put the second echo at 450 +
    // 16000, beyond the grid's width.
    void bar_shortensTheFedBackEcho_twoBarsGoOutOfSight() {
        Choose("QuantFracCombo", " Bar");
        QCOMPARE(Left("echo"), 4450.0);
        QCOMPARE(Left("fbecho"), 8450.0);
        QCOMPARE(Width("fbecho"), 170.0);
        QCOMPARE(Width("echo"), 580.0);
        Choose("QuantFracCombo", "2 Bar");
        QCOMPARE(Left("echo"), 8450.0);
        QCOMPARE(Width("echo"), 170.0);
        QCOMPARE(Left("fbecho"), 16450.0);
        QVERIFY(Block("fbecho")->x() >= Grid()->width());
    }

    // An eighth is half of the 1000 twips a quarter takes, so the echoes follow at 500 and 1000.
    void nineEight_beatIsHalfAColumn() {
        SetBox("TSTtxt", "9");
        SetBox("TSBtxt", "8");
        QCOMPARE(Left("echo") - Left("Orig"), 500.0);
        QCOMPARE(Left("fbecho") - Left("Orig"), 1000.0);
    }

    void lateStart_blocksKeepTheirLengthPastTheEdge() {
        Scroll("StartScroll")->setValue(7425);
        Scroll("NoteScroll(1)")->setValue(100);
        QCOMPARE(App().timing.state.GridStart, 7425);
        QCOMPARE(Left("Orig"), 7425.0);
        // Half a beat, dotted, is 1000 * 0.5 * 1.5 = 750, so the echo lands at 7425 + 750 = 8175.
        // "Dotted" stays chosen for the next step: 7425 + 1500 = 8925.
        Choose("QuantFracCombo", "x1/2");
        Choose("ComboQType", "Dotted");
        QCOMPARE(Left("echo"), 8175.0);
        QCOMPARE(Width("echo"), 100.0);
        Choose("QuantFracCombo", "Beat");
        QCOMPARE(Left("echo"), 8925.0);
        QCOMPARE(Width("echo"), 100.0);
    }

    void length3750_widensAllThreeAtOnce() {
        // One bar first, so that the second echo starts out cut to 170; moving the length bar must
        // then replace that width too.
        Choose("QuantFracCombo", " Bar");
        QCOMPARE(Width("fbecho"), 170.0);
        Scroll("NoteScroll(1)")->setValue(3750);
        for (const char* b : {"Orig", "echo", "fbecho"}) QCOMPARE(Width(b), 3750.0);
        QCOMPARE(App().timing.state.SoundLength, 3750);
    }

    // Qt Test runs this slot first and repeats the test of the same name for each row. Starts are
    // held within 450 to 7425, so drops at 300 and 8000 end on those limits.
    void draggingTheOriginal_movesTheStart_data() {
        QTest::addColumn<double>("dropAt");
        QTest::addColumn<int>("start");
        QTest::newRow("left of the grid's start") << 300.0 << 450;
        QTest::newRow("inside") << 3000.0 << 3000;
        QTest::newRow("past the last start") << 8000.0 << 7425;
    }
    void draggingTheOriginal_movesTheStart() {
        QFETCH(double, dropAt);
        QFETCH(int, start);
        QTest::mousePress(Block("Orig"), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!BlocksShown());
        // Test events go straight to the named widget, so after the press on the block, the move
        // and release are sent to the grid.
        QTest::mouseMove(Grid(), At(2000));
        QTest::mouseRelease(Grid(), Qt::LeftButton, {}, At(dropAt));
        QVERIFY(BlocksShown());
        QCOMPARE(Scroll("StartScroll")->value(), start);
        QCOMPARE(Left("Orig"), static_cast<double>(start));
        QCOMPARE(Left("echo"), start + 1000.0);
    }

    void dropOutsideTheGrid_leavesBlocksHiddenUntilAClick() {
        QTest::mousePress(Block("Orig"), Qt::LeftButton, {}, QPoint(5, 5));
        // Released to the right of the grid and above it: the start keeps its 450.
        QTest::mouseRelease(Grid(), Qt::LeftButton, {}, QPoint(Grid()->width() + 40, -30));
        QVERIFY(!BlocksShown());
        QCOMPARE(Scroll("StartScroll")->value(), 450);
        QTest::mouseClick(Grid(), Qt::LeftButton, {}, At(6000));
        QVERIFY(BlocksShown());
    }

    void tempoChange_movesTheEchoes() {
        // A beat lasts 60 / 60 = 1.00 seconds, against 0.50 at start-up; the second label shows
        // twice that.
        SetBox("TempoTxt", "60");
        QCOMPARE(Left("echo"), 1450.0);  // one beat stays one column
        QCOMPARE(Control<QLabel>("MainFrm", "graphDTlbl")->text(), QString("1.00"));
        QCOMPARE(Control<QLabel>("MainFrm", "GraphDT2lbl")->text(), QString("2.00"));
    }

    void hideGridButton_andCtrlGTwice() {
        Main()->activateWindow();
        // The Ctrl+G shortcut is only matched in an active window, so the key clicks below would
        // do nothing without this wait.
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        const int tall = Main()->height();
        QTest::mouseClick(Control<QPushButton>("MainFrm", "SSCommand1"), Qt::LeftButton);
        QVERIFY(!Grid()->isVisibleTo(Main()));
        QVERIFY(Main()->height() < tall);
        // The button has hidden the grid, so the first Ctrl+G shows it and the second hides it
        // again; the status panel moves down to 3780 and back up to 2025.
        QTest::keyClick(Main(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Grid()->isVisibleTo(Main()));
        QCOMPARE(Control<QWidget>("MainFrm", "StatusPanel")->y(), Tw(3780));
        QTest::keyClick(Main(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!Grid()->isVisibleTo(Main()));
        QCOMPARE(Control<QWidget>("MainFrm", "StatusPanel")->y(), Tw(2025));
    }
};

QTEST_MAIN(EchoGridTest)
#include "echo_grid_test.moc"
