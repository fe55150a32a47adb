// Song Length and Bars per Minute, driven as a user would: the two boxes follow each other and
// the main window's tempo and time signature, bad input leaves the other box alone, both
// windows stay hidden until their menu entries, and they sit left of the main window.
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "logic/tools/tool_column.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QWidget* Length() {
    return Window("SngLengthFrm");
}
QWidget* BarsPM() {
    return Window("BarsPMfrm");
}
QLineEdit* Box(const char* name) {
    return Control<QLineEdit>("SngLengthFrm", name);
}
QString Secs() {
    return Box("SecsTxt")->text();
}
QString Bars() {
    return Box("BarsTxt")->text();
}
QString PerMinute() {
    return Control<QLabel>("BarsPMfrm", "BarsPMtxt")->text();
}

void MainText(const char* name, const QString& text) {
    Control<QLineEdit>("MainFrm", name)->setText(text);
}

// Clicks into the box (it now drives) and types over its text, one key at a time.
void TypeOver(const char* name, const QString& keys) {
    QLineEdit* box = Box(name);
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, keys);
}

// Clicks into the box and replaces its text in one edit, as a paste does.
void PasteOver(const char* name, const QString& text) {
    QLineEdit* box = Box(name);
    QTest::mouseClick(box, Qt::LeftButton);
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

}  // namespace

class SongLengthTest : public ShownProgramTest {
    Q_OBJECT
    void open() {
        Main()->findChild<QAction*>("SongLengthMnu")->trigger();
        Length()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Length()));
    }

  private slots:
    void startUp_createsBothHiddenAndFilled() {
        QVERIFY(Length() && !Length()->isVisible());
        QVERIFY(BarsPM() && !BarsPM()->isVisible());
        QCOMPARE(Length()->windowTitle(), QString("Song Length"));
        QCOMPARE(BarsPM()->windowTitle(), QString("Bars/Min"));
        QCOMPARE(Secs(), QString("180.00"));
        QCOMPARE(Bars(), QString("90.00"));
        QCOMPARE(PerMinute(), QString("30.00"));
        // Touching them again shows nothing while their entries were not chosen.
        App().forms.get("SngLengthFrm");
        App().forms.get("BarsPMfrm");
        QVERIFY(!Length()->isVisible() && !BarsPM()->isVisible());
        // The colours of the display preferences.
        const QColor back = FromColourValue(App().state.Prefs.DisplayBackColour);
        const QColor text = FromColourValue(App().state.Prefs.DisplayTextColour);
        const QColor label = FromColourValue(App().state.Prefs.LabelColour);
        QCOMPARE(Box("BarsTxt")->palette().color(QPalette::Base), back);
        QCOMPARE(Box("SecsTxt")->palette().color(QPalette::Text), text);
        QCOMPARE(
            Control<QLabel>("SngLengthFrm", "SLLabel1(1)")->palette().color(QPalette::WindowText),
            label);
        QCOMPARE(Control("BarsPMfrm", "Picture4")->palette().color(QPalette::Window), back);
        QCOMPARE(Control<QLabel>("BarsPMfrm", "BarsPMtxt")->palette().color(QPalette::WindowText),
                 text);
        QCOMPARE(Control<QLabel>("BarsPMfrm", "Label5(0)")->palette().color(QPalette::WindowText),
                 label);
    }

    void hiddenWindows_followTempoAndTimeSignature() {
        struct Row {
            const char* tempo;
            const char* top;
            const char* bottom;
            const char* perMinute;
            const char* bars;  // for 180 seconds
        } rows[] = {
            {"60", "4", "4", "15.00", "45.00"},
            {"100", "3", "4", "33.33", "100.00"},
            {"120", "6", "8", "40.00", "120.00"},
            {"120", "4", "4", "30.00", "90.00"},
        };
        for (const Row& r : rows) {
            MainText("TSTtxt", r.top);
            MainText("TSBtxt", r.bottom);
            MainText("TempoTxt", r.tempo);
            QCOMPARE(PerMinute(), QString(r.perMinute));
            QCOMPARE(Bars(), QString(r.bars));
            QCOMPARE(Secs(), QString("180.00"));
        }
    }

    void menus_showTheWindowsInTheColumnLeftOfTheMainWindow() {
        Main()->findChild<QAction*>("SongLengthMnu")->trigger();
        Main()->findChild<QAction*>("BarsPMMnu")->trigger();
        QVERIFY(Length()->isVisible() && BarsPM()->isVisible());
        QVERIFY(App().state.Requests.SongLengthRequested && App().state.Requests.BarsPMRequested);
        // Each window above stands in the column with its title bar and border, as tall as
        // the main window's.
        const QRect main = Main()->frameGeometry();
        const int decoration = main.height() - Main()->height();
        for (auto [w, above, windows] :
             {std::tuple{Length(), kTapTempoHeight, 1},
              std::tuple{BarsPM(), kTapTempoHeight + kSongLengthHeight, 2}}) {
            const QRect f = w->frameGeometry();
            QCOMPARE(f.x(), qMax(0, main.x() - f.width()));
            QCOMPARE(f.y(), main.y() + Tw(above) + windows * decoration);
        }
    }

    // Closing destroys both windows: the next opening starts from the initial texts with the
    // seconds driving, and Bars per Minute shows the value of the moment. A display colour
    // chosen meanwhile brings them back into being, hidden.
    void closing_destroysAndTheNextOpeningStartsAfresh() {
        open();
        Main()->findChild<QAction*>("BarsPMMnu")->trigger();
        TypeOver("BarsTxt", "45");
        QCOMPARE(Secs(), QString("90.00"));
        Length()->close();
        BarsPM()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Length() && !BarsPM());
        Main()->findChild<QAction*>("DisplayPrefsMnu")->trigger();
        QTest::mouseClick(Control<QWidget>("ColourFrm", "SSPanel12"), Qt::LeftButton);
        QVERIFY(Length() && !Length()->isVisible());
        QVERIFY(BarsPM() && !BarsPM()->isVisible());
        Window("ColourFrm")->close();
        MainText("TempoTxt", "60");
        open();
        Main()->findChild<QAction*>("BarsPMMnu")->trigger();
        QCOMPARE(Secs(), QString("180.00"));
        QCOMPARE(Bars(), QString("45.00"));
        QVERIFY(!App().state.Tools.SongLength.BarsDrive);
        QCOMPARE(PerMinute(), QString("15.00"));
        MainText("TempoTxt", "120");
        QCOMPARE(Bars(), QString("90.00"));
    }

    void typing_eitherBoxDrivesTheOther() {
        open();
        TypeOver("SecsTxt", "240");
        QCOMPARE(Bars(), QString("120.00"));
        TypeOver("BarsTxt", "45");
        QCOMPARE(Secs(), QString("90.00"));
        QCOMPARE(Bars(), QString("45"));
    }

    void tempoChange_recomputesTheBoxThatDoesNotDrive() {
        open();
        // Seconds drive at 180: the bars follow the tempo.
        TypeOver("SecsTxt", "180");
        MainText("TempoTxt", "60");
        QCOMPARE(Secs(), QString("180"));
        QCOMPARE(Bars(), QString("45.00"));
        // Bars drive at 90: the seconds follow.
        MainText("TempoTxt", "120");
        TypeOver("BarsTxt", "90");
        MainText("TempoTxt", "60");
        QCOMPARE(Bars(), QString("90"));
        QCOMPARE(Secs(), QString("360.00"));
        // A time signature change counts too: 3/4 at 60 bpm is 3 s a bar.
        MainText("TSTtxt", "3");
        QCOMPARE(Secs(), QString("270.00"));
    }

    void zero_resetsTheSecondsButKeepsThePreviousBars() {
        open();
        TypeOver("SecsTxt", "0");
        QCOMPARE(Secs(), QString("180"));
        QCOMPARE(Bars(), QString("90.00"));
        TypeOver("BarsTxt", "45");
        TypeOver("BarsTxt", "0");
        QCOMPARE(Bars(), QString("0"));
        QCOMPARE(Secs(), QString("90.00"));
        // The tempo changes: the previous 45 bars still count.
        MainText("TempoTxt", "60");
        QCOMPARE(Secs(), QString("180.00"));
    }

    // Text that is not a number as a whole starts nothing; a valid number of 0 or less resets
    // the seconds to 180 and leaves the bars at their previous count. Blanks and line breaks
    // around a number are allowed.
    void badInput_eachBoxByItsRule() {
        const QString huge(400, '9');
        struct Row {
            const char* box;
            QString text;
            const char* secs;  // what the boxes then show ("" = the text as pasted)
            const char* bars;
        } rows[] = {
            {"SecsTxt", "", "", "120.00"},     {"SecsTxt", "1e309", "", "120.00"},
            {"SecsTxt", huge, "", "120.00"},   {"SecsTxt", "1,5", "", "120.00"},
            {"SecsTxt", "abc", "", "120.00"},  {"SecsTxt", "-5", "180", "90.00"},
            {"SecsTxt", " 60\n", "", "30.00"}, {"SecsTxt", "60\n70", "", "120.00"},
            {"BarsTxt", "", "240.00", ""},     {"BarsTxt", "1e309", "240.00", ""},
            {"BarsTxt", huge, "240.00", ""},   {"BarsTxt", "1,5", "240.00", ""},
            {"BarsTxt", "x", "240.00", ""},    {"BarsTxt", "-5", "240.00", ""},
            {"BarsTxt", " 30\n", "60.00", ""},
        };
        open();
        for (const Row& r : rows) {
            TypeOver("SecsTxt", "240");  // 120 bars, seconds driving
            if (QString(r.box) == "BarsTxt") TypeOver("BarsTxt", "120");
            PasteOver(r.box, r.text);
            const QString shown = Box(r.box)->text();
            QCOMPARE(Secs(), QString(r.box) == "SecsTxt" && !*r.secs ? shown : QString(r.secs));
            QCOMPARE(Bars(), QString(r.box) == "BarsTxt" && !*r.bars ? shown : QString(r.bars));
        }
        // A seconds text that is no number is replaced by 180 at the next tempo change.
        PasteOver("SecsTxt", "abc");
        MainText("TempoTxt", "60");
        QCOMPARE(Secs(), QString("180"));
        QCOMPARE(Bars(), QString("45.00"));
    }

    void statusTips_overThePanels() {
        open();
        Main()->findChild<QAction*>("BarsPMMnu")->trigger();
        struct Row {
            const char* window;
            const char* over;
            QString tip;
        } rows[] = {
            {"SngLengthFrm", "SSPanel1",
             " The Song Length panel calculates song lengths in bars or seconds based on the "
             "current tempo and time signature."},
            {"BarsPMfrm", "SSPanel6",
             " Bars/minute display shows the number of bars in one minute with the current tempo "
             "and time signature (automatic only)."},
        };
        for (const Row& r : rows) {
            App().showTip("");
            QWidget* w = Control(r.window, r.over);
            const QPoint at(3, 3);
            QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(w, &move);
            QCOMPARE(Main()->statusText(), r.tip);
        }
    }
};

QTEST_MAIN(SongLengthTest)
#include "song_length_test.moc"
