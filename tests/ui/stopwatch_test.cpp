// The Stopwatch, driven as a user would with its Timer1 ticked by hand: start and stop by
// mouse and key, the start offset, both resets while running and while stopped, the display's
// growth past 10000 seconds, opening from the menu and from Chord Cue, closing, and the tips.
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "logic/tools/tool_column.h"
#include "platform/hitime.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

// Looked up afresh at each call, so it follows the window through closing and reopening. The
// checks below rely on null once the closed window has been deleted.
QWidget* Watch() {
    return Window("XFrm");
}
QPushButton* Button(const char* name) {
    return Control<QPushButton>("XFrm", name);
}
QLabel* TimeDisp() {
    return Control<QLabel>("XFrm", "TimeDisp");
}
QString Shown() {
    return TimeDisp()->text();
}
// The result of tick() is not checked, so tests can also tick a stopped timer and then verify that
// the display has not moved.
void Ticks(int n) {
    for (int i = 0; i < n; ++i) Timer("XFrm", "Timer1")->tick();
}
// Sends a press with no release. The checks straight after it therefore show that the buttons act
// on the press, not on a completed click.
void MouseDown(const char* name) {
    QTest::mousePress(Button(name), Qt::LeftButton);
}
// Sends the event straight to the button, so it needs no keyboard focus. With repeat set, it looks
// like the auto-repeat of a held key.
void Key(const char* name, Qt::Key key = Qt::Key_Space, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(Button(name), &press);
}
// True when the start/stop button shows the stop picture.
bool ShowsStop() {
    // Rendered at the button's own icon size, then compared pixel by pixel with the pictures held
    // by two labels of the same window.
    const QImage icon = Button("StStpBtn")->icon().pixmap(Button("StStpBtn")->iconSize()).toImage();
    const QImage stop = Control<QLabel>("XFrm", "StopIco")->pixmap().toImage();
    const QImage go = Control<QLabel>("XFrm", "GoIco")->pixmap().toImage();
    if (icon == stop) return true;
    // A picture matching neither label counts as "not stop", and the warning is what tells the two
    // cases apart.
    if (icon != go) qWarning("the button shows neither picture");
    return false;
}

}  // namespace

// The first slot examines the window as start-up leaves it. Every other slot begins with open().
class StopwatchTest : public ShownProgramTest {
    Q_OBJECT
    void open() {
        Main()->findChild<QAction*>("StopwatchMnu")->trigger();
        // A failing QVERIFY returns from this helper, not from the slot that called it.
        QVERIFY(Watch()->isVisible());
    }

  private slots:
    void startUp_createsItHiddenAndStopped() {
        QVERIFY(Watch() && !Watch()->isVisible());
        // Fetching the form by name must not show it.
        App().forms.get("XFrm");
        QVERIFY(!Watch()->isVisible());
        QCOMPARE(Watch()->windowTitle(), QString("Stopwatch"));
        QCOMPARE(Shown(), QString("0000:00 "));
        QCOMPARE(Control<QLabel>("XFrm", "SLLabel1(1)")->text(), QString("SECONDS   : 1//100"));
        QVERIFY(!ShowsStop());
        Ticks(3);  // the timer is stopped
        QCOMPARE(Shown(), QString("0000:00 "));
        QCOMPARE(TimeDisp()->palette().color(QPalette::WindowText),
                 FromColourValue(App().state.Prefs.DisplayTextColour));
        QCOMPARE(Control("XFrm", "Picture1")->palette().color(QPalette::Window),
                 FromColourValue(App().state.Prefs.DisplayBackColour));
    }

    void menuAndChordCue_showItAtTheFootOfTheColumn() {
        open();
        QVERIFY(App().state.Requests.StopwatchRequested);
        const QRect main = Main()->frameGeometry();
        const QRect f = Watch()->frameGeometry();
        // The window stands against the main window's left edge, but never left of screen position
        // 0.
        QCOMPARE(f.x(), qMax(0, main.x() - f.width()));
        // Frame height less client height gives the title bar and borders. Three windows stand
        // above this one, hence three times this amount below.
        const int decoration = main.height() - Main()->height();  // each window's above
        QCOMPARE(f.y(), main.y() + Tw(kTapTempoHeight + kSongLengthHeight + kBarsPMHeight) +
                            3 * decoration);
        Watch()->close();
        // Closing deletes the window through a deferred event. Delivering it now makes the Chord
        // Cue button open a new window rather than find the old one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Control<QPushButton>("CQ1Frm", "SSCommand4")->click();
        QVERIFY(Watch() && Watch()->isVisible());
    }

    void startStop_countsOnWithTheOffsetAtEachStart() {
        open();
        MouseDown("StStpBtn");
        QVERIFY(ShowsStop());
        Ticks(1);
        QCOMPARE(Shown(), QString("0000:13 "));  // 2 + 10.9
        Ticks(4);
        // The unit is hundredths of a second: 2 + 54.5 = 56.5, shown as 57. The 2 is added per
        // start, not per tick.
        QCOMPARE(Shown(), QString("0000:57 "));  // 2 + 5 x 10.9
        MouseDown("StStpBtn");
        QVERIFY(!ShowsStop());
        Ticks(2);
        QCOMPARE(Shown(), QString("0000:57 "));
        Key("StStpBtn");  // any key starts it too
        QVERIFY(ShowsStop());
        Ticks(1);
        QCOMPARE(Shown(), QString("0000:69 "));  // 56.5 + 2 + 10.9 = 69.4
        // Each repeat of a held key toggles it again; Tab leaves it alone.
        Key("StStpBtn", Qt::Key_Space, true);
        QVERIFY(!ShowsStop());
        Key("StStpBtn", Qt::Key_Space, true);
        QVERIFY(ShowsStop());
        Key("StStpBtn", Qt::Key_Tab);
        QVERIFY(ShowsStop());
        // The second press of a double click counts as a press of its own.
        QTest::mouseDClick(Button("StStpBtn"), Qt::LeftButton);
        QVERIFY(ShowsStop());
    }

    void resets_byMouseAndByKey_whileRunningAndStopped() {
        open();
        MouseDown("StStpBtn");
        Ticks(3);
        // The mouse reset sets the count to 0 without the start offset, so the next tick shows
        // 10.9 as 11.
        MouseDown("ResetBtn");
        QCOMPARE(Shown(), QString("0000:00 "));
        QVERIFY(ShowsStop());  // still running, from 0
        Ticks(1);
        QCOMPARE(Shown(), QString("0000:11 "));
        // The key reset differs from the mouse one: it writes five zeros before the colon and,
        // while running, counts on from 2, so the next tick gives 12.9.
        Key("ResetBtn", Qt::Key_R);
        QCOMPARE(Shown(), QString("00000:00 "));
        Ticks(1);
        QCOMPARE(Shown(), QString("0000:13 "));  // from 2
        // Stopped: the key reset's text stays until the next start and tick, which count from 0.
        MouseDown("StStpBtn");
        Key("ResetBtn", Qt::Key_Return);
        QCOMPARE(Shown(), QString("00000:00 "));
        Ticks(2);
        QCOMPARE(Shown(), QString("00000:00 "));
        MouseDown("StStpBtn");
        Ticks(1);
        // 0 + 2 + 10.9 = 12.9. Had the stopped key reset left 2 in the count, this would read 15.
        QCOMPARE(Shown(), QString("0000:13 "));
    }

    void display_growsPastTenThousandSecondsAndStaysInView() {
        open();
        MouseDown("StStpBtn");
        Ticks(91742);
        QCOMPARE(Shown(), QString("9999:90 "));  // 2 + 91742 x 10.9 = 999989.8
        // 999989.8 + 65.4 = 1000055.2 hundredths, so the seconds part gains a fifth digit.
        Ticks(6);
        QCOMPARE(Shown(), QString("10000:55 "));
        // Measured in the label's current font, trailing space included, so the longer text must
        // still fit.
        QVERIFY(QFontMetrics(TimeDisp()->font()).horizontalAdvance(Shown()) <= TimeDisp()->width());
    }

    void closing_stopsAndTheNextOpeningStartsAfresh() {
        open();
        MouseDown("StStpBtn");
        Ticks(2);
        // A QPointer turns null if the timer is destroyed with its window, so the check after
        // closing accepts either a deleted or a disabled timer.
        QPointer<HiTime> timer = Timer("XFrm", "Timer1");
        Watch()->close();
        QVERIFY(!timer || !timer->isEnabled());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Watch());
        open();
        QCOMPARE(Shown(), QString("0000:00 "));
        QVERIFY(!ShowsStop());
        MouseDown("StStpBtn");
        Ticks(1);
        // The two earlier ticks are gone: carried over, their 23.8 would make this 37.
        QCOMPARE(Shown(), QString("0000:13 "));
    }

    void statusTips_overEachPart() {
        open();
        const std::pair<const char*, QString> rows[] = {
            {"SSPanel1", " The Stopwatch can be used for various timing purposes."},
            {"StStpBtn", " Use this button to start and stop the Stopwatch."},
            {"ResetBtn", " Use this button to reset the Stopwatch."},
            {"TimeDisp", " The Stopwatch display shows seconds and hundreths of seconds."},
        };
        for (const auto& [over, tip] : rows) {
            // Cleared first, so a tip left by the previous row cannot satisfy the comparison.
            App().showTip("");
            QWidget* w = Control("XFrm", over);
            const QPoint at = QString(over) == "SSPanel1" ? QPoint(3, 3) : w->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // Sent directly to the widget, so neither a real pointer nor mouse tracking is needed.
            QApplication::sendEvent(w, &move);
            QCOMPARE(Main()->statusText(), tip);
        }
        QCOMPARE(Button("ResetBtn")->toolTip(), QString("reset"));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(StopwatchTest)
#include "stopwatch_test.moc"
