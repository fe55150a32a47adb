// Tap Tempo and its calibration, driven as a user would: taps by key (key repeats too) and by
// mouse against a timer ticked by hand as a steady timer ticks, the trim from the calibration
// scroll bar and from the settings file, copy and close into the main window and onto the
// clipboard, reset, the timer's life, closing, and the status tips.
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/clipboard.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

TapTempFrm* Tap() {
    return App().forms.find<TapTempFrm>();
}
template <class T = QWidget>
T* In(const char* name) {
    return Control<T>("TapTempFrm", name);
}
template <class T = QWidget>
T* InTrim(const char* name) {
    return Control<T>("TapTrimFrm", name);
}
QString Shown() {
    return In<QLabel>("Label1")->text();
}
QString MainTempoText() {
    return Control<QLineEdit>("MainFrm", "TempoTxt")->text();
}
QString StatusText() {
    return Control<QLabel>("MainFrm", "StatusMsgPanel")->text();
}
QByteArray Record1(const ProgramRun& run) {
    return run.settings().left(4);
}
QByteArray Int16Record(int value) {
    QByteArray file;
    PutRecord(file, 1, 2, value);
    return file.left(4);
}

void MoveOver(QWidget* w, QPoint at = {}) {
    if (at.isNull()) at = w->rect().center();
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

void Gone(const char* name) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(!App().forms.isLoaded(name), name);
}

}  // namespace

class TapTempoTest : public ShownProgramTest {
    Q_OBJECT
    // Milliseconds since the reset, and the timer's ticks delivered so far: ticks come as a
    // steady timer at the window's own period delivers them.
    double nowMs_ = 0;
    long ticked_ = 0;

    void open() {
        Main()->findChild<QAction*>("TapTempoMnu")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(Tap()));
    }
    void reset() {
        QTest::mouseClick(In("ResetBtn"), Qt::LeftButton);
        nowMs_ = 0;
        ticked_ = 0;
    }
    void passMs(double ms) {
        nowMs_ += ms;
        HiTime* timer = Tap()->timer1();
        const long due = static_cast<long>(std::floor(nowMs_ / timer->interval() + 1e-9));
        for (; ticked_ < due; ++ticked_) QVERIFY(timer->tick());
    }
    // Taps every beatMs, by Spacebar or by mouse in turn; returns what each tap showed.
    QStringList tapAt(double beatMs, int taps) {
        QStringList shown;
        for (int i = 0; i < taps; ++i) {
            passMs(beatMs);
            if (i % 2 == 0)
                QTest::keyClick(In("TapBtn"), Qt::Key_Space);
            else
                QTest::mousePress(In("TapBtn"), Qt::LeftButton);
            shown << Shown();
        }
        return shown;
    }
    void openCalibration() {
        QTest::mouseDClick(In("Label2"), Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(Window("TapTrimFrm")));
    }

  private slots:
    // Start-up creates the window hidden with its timer running; the first tick while hidden
    // stops it. Opening it from the menu places it against the main window's left edge and
    // starts the timer again.
    void startUpAndOpening_timerRunsOnlyWhileShown() {
        QVERIFY(Tap() && !Tap()->isVisible());
        QCOMPARE(Shown(), QString("- - -"));
        HiTime* timer = Tap()->timer1();
        QCOMPARE(timer->interval(), 12.0);
        QVERIFY(timer->tick());
        QVERIFY(!timer->isEnabled());

        open();
        QCOMPARE(Tap()->windowTitle(), QString("Tap Tempo "));
        QVERIFY(timer->isEnabled());
        const QRect main = Main()->frameGeometry();
        QCOMPARE(Tap()->frameGeometry().top(), main.top());
        QCOMPARE(Tap()->frameGeometry().left(),
                 std::max(0, main.left() - Tap()->frameGeometry().width()));
        QCOMPARE(QApplication::focusWidget(), In("TapBtn"));

        // The help viewer switches the timer off; the next activation switches it on.
        Tap()->pauseTapTimer();
        QVERIFY(!timer->tick());
        Main()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Main()));
        Tap()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Tap()));
        QVERIFY(timer->isEnabled());

        // Chord Cue's Tap button opens it too.
        Tap()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Tap());
        Control<QPushButton>("CQ1Frm", "SSCommand3")->click();
        QVERIFY(Tap() && Tap()->isVisible());
    }

    // Steady taps at 120: nothing before the third tap, the tempo times trim / 60 from the
    // fourth. The trim is set on the calibration scroll bar, which changes the running
    // timer's period at once.
    void steadyTaps_showTheTempoScaledByTheTrim_data() {
        QTest::addColumn<int>("trim");
        QTest::addColumn<QString>("fourth");
        QTest::newRow("60") << 60 << "120";
        QTest::newRow("55") << 55 << "110";
        QTest::newRow("65") << 65 << "130";
    }
    void steadyTaps_showTheTempoScaledByTheTrim() {
        QFETCH(int, trim);
        QFETCH(QString, fourth);
        open();
        if (trim != 60) {
            openCalibration();
            InTrim<QScrollBar>("HScroll1")->setValue(trim);
            QCOMPARE(Tap()->timer1()->interval(), 0.2 * trim);
            Window("TapTrimFrm")->close();
        }
        reset();
        const QStringList shown = tapAt(500, 8);
        QCOMPARE(shown.mid(0, 2), QStringList({"- - -", "- - -"}));
        QVERIFY(shown[2] != "- - -");
        QCOMPARE(shown[3], fourth);
        if (trim == 60) QCOMPARE(shown.mid(3), QStringList(5, "120"));
    }

    // A key held down taps at every repeat; two taps within one tick leave the figure as it
    // was; Reset starts the count again from the first interval.
    void keyRepeatsZeroIntervalAndReset() {
        open();
        reset();
        passMs(500);
        QTest::keyPress(In("TapBtn"), Qt::Key_Space);
        for (int repeat = 0; repeat < 4; ++repeat) {
            passMs(500);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ", true);
            QApplication::sendEvent(In("TapBtn"), &press);
        }
        QTest::keyRelease(In("TapBtn"), Qt::Key_Space);
        QCOMPARE(Shown(), QString("120"));
        // Five taps so far: the sixth, within the same tick, puts 0 into I3.
        QTest::keyClick(In("TapBtn"), Qt::Key_A);
        QCOMPARE(Shown(), QString("120"));
        QCOMPARE(Tap()->counter().intervals()[2], 0.0f);

        reset();
        QCOMPARE(Shown(), QString("- - -"));
        QCOMPARE(tapAt(600, 3), QStringList({"- - -", "- - -", "100"}));
    }

    // Copy and close with 128 shown: the main tempo becomes 128, the clipboard holds "128",
    // the window goes. With "- - -" shown the main tempo stays and the dashes are copied.
    // Without a clipboard the tempo still goes over and the window still closes.
    void copyAndClose_handsTheTempoToTheMainWindowAndTheClipboard() {
        open();
        reset();
        QCOMPARE(tapAt(60000.0 / 128, 4).last(), QString("128"));
        QTest::mouseClick(In("SSCommand1"), Qt::LeftButton);
        QCOMPARE(MainTempoText(), QString("128.00"));
        QCOMPARE(App().timing.state.Tempo, 128.0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("128"));
        Gone("TapTempFrm");
        QVERIFY(!App().settings().isOpen());

        open();
        QCOMPARE(Shown(), QString("- - -"));
        QTest::mouseClick(In("SSCommand1"), Qt::LeftButton);
        QCOMPARE(MainTempoText(), QString("128.00"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("- - -"));
        Gone("TapTempFrm");

        SetClipboardUnavailableForTest(true);
        open();
        reset();
        QCOMPARE(tapAt(500, 4).last(), QString("120"));
        QTest::mouseClick(In("SSCommand1"), Qt::LeftButton);
        SetClipboardUnavailableForTest(false);
        QCOMPARE(MainTempoText(), QString("120.00"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("- - -"));
        Gone("TapTempFrm");
    }

    // The scroll bar writes record 1 at once, each step; closing Tap Tempo closes the
    // calibration window and the settings file.
    void calibration_writesRecord1AtOnce() {
        open();
        openCalibration();
        auto* bar = InTrim<QScrollBar>("HScroll1");
        QCOMPARE(bar->value(), 60);
        QCOMPARE(InTrim<QLabel>("TrimValueLbl")->text(), QString("60"));
        QCOMPARE(Record1(*run_), Int16Record(60));
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(Record1(*run_), Int16Record(61));
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(bar->value(), 65);
        QCOMPARE(InTrim<QLabel>("TrimValueLbl")->text(), QString("65"));
        QCOMPARE(Record1(*run_), Int16Record(65));
        QCOMPARE(App().state.Tools.TapTrim, 65);
        QCOMPARE(Tap()->timer1()->interval(), 13.0);
        QTest::keyClick(bar, Qt::Key_Right);  // beyond the end: nothing
        QCOMPARE(Record1(*run_), Int16Record(65));

        Tap()->close();
        Gone("TapTempFrm");
        Gone("TapTrimFrm");
        QVERIFY(!App().settings().isOpen());
        // The next opening reads the trim back and shows it on the bar.
        open();
        QCOMPARE(Tap()->timer1()->interval(), 13.0);
        openCalibration();
        QCOMPARE(InTrim<QScrollBar>("HScroll1")->value(), 65);
        QCOMPARE(InTrim<QLabel>("TrimValueLbl")->text(), QString("65"));
    }

    // A settings file that cannot be written while the calibration moves: the trim holds for
    // the run (display, timer, later openings) and nothing crashes.
    void calibration_unwritableSettingsFileKeepsTheTrimForTheRun() {
        open();
        openCalibration();
        // The file becomes a folder: it can be neither opened nor written, even by root.
        QVERIFY(QFile::remove(run_->settingsPath()));
        QVERIFY(QDir().mkdir(run_->settingsPath()));
        InTrim<QScrollBar>("HScroll1")->setValue(57);
        QCOMPARE(InTrim<QLabel>("TrimValueLbl")->text(), QString("57"));
        QCOMPARE(Tap()->timer1()->interval(), 0.2 * 57);
        Window("TapTrimFrm")->close();
        Gone("TapTrimFrm");
        openCalibration();
        QCOMPARE(InTrim<QScrollBar>("HScroll1")->value(), 57);
        Tap()->close();
        Gone("TapTempFrm");
        open();
        QCOMPARE(App().state.Tools.TapTrim, 57);
        QCOMPARE(Tap()->timer1()->interval(), 0.2 * 57);
        reset();
        // 120 × 57 / 60 is 114; three beats span 132 ticks of 11.4 ms, not 131.6.
        QCOMPARE(tapAt(500, 4).last(), QString("113"));
    }

    // What the window's loading makes of record 1: below 55 (empty too) and above 65 become
    // 60, written back; a value in range stays.
    void loading_correctsTheStoredTrim_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("used");
        QTest::newRow("empty") << 0 << 0 << 60;
        QTest::newRow("54") << 2 << 54 << 60;
        QTest::newRow("55") << 2 << 55 << 55;
        QTest::newRow("65") << 2 << 65 << 65;
        QTest::newRow("66") << 2 << 66 << 60;
        QTest::newRow("30000") << 2 << 30000 << 60;
    }
    void loading_correctsTheStoredTrim() {
        QFETCH(int, tag);
        QFETCH(int, stored);
        QFETCH(int, used);
        QByteArray file;
        PutRecord(file, 1, static_cast<std::uint16_t>(tag), stored);
        run_->writeSettings(file);
        Tap()->close();
        Gone("TapTempFrm");
        open();
        QCOMPARE(App().state.Tools.TapTrim, used);
        QCOMPARE(Tap()->timer1()->interval(), 0.2 * used);
        QCOMPARE(Record1(*run_), Int16Record(used));
    }

    void statusTips_andTheFocusOnTheTapButton() {
        open();
        In("ResetBtn")->setFocus();
        In("TapBtn")->setFocus();
        QCOMPARE(
            StatusText(),
            QString(
                " Press the Spacebar or the &TAP button in time with the beat to find the tempo."));
        QCOMPARE(In("Label2")->toolTip(), QString("double-click to fine-tune"));
        QCOMPARE(In("SSCommand1")->toolTip(), QString("sets this tempo as the main tempo"));
        MoveOver(In("ResetBtn"));
        QCOMPARE(StatusText(), QString(" The &Reset button resets the tempo counter."));
        MoveOver(In("SSCommand1"));
        QCOMPARE(StatusText(),
                 QString(" The &Copy / Close button closes the Tap Tempo window and copies the "
                         "tempo for calculations."));
        MoveOver(In("Label2"));
        QCOMPARE(
            StatusText(),
            QString(
                " You can calibrate the tap-tempo utility by double-clicking the word 'TRIM'."));
        MoveOver(In("SSPanel2"), QPoint(2, 2));
        QCOMPARE(
            StatusText(),
            QString(" Press the Spacebar or the &TAP button in time with the beat at least four "
                    "times to find the tempo."));
        QCOMPARE(QApplication::focusWidget(), In("TapBtn"));
        openCalibration();
        MoveOver(InTrim("Label1"));
        QCOMPARE(StatusText(),
                 QString(" Set tempo calibration so results match known time sources."));
        QCOMPARE(InTrim<QLabel>("Label1")->text(),
                 QString("Use this facility to calibrate the Tap Tempo timing if necessary. The "
                         "default is 60."));
        QCOMPARE(Window("TapTrimFrm")->windowTitle(), QString("Tap Tempo Calibration"));
    }
};

QTEST_MAIN(TapTempoTest)
#include "tap_tempo_test.moc"
