// The main window's tempo, delay, time signature and quantize flows, driven through its
// controls as a user would.
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <map>

#include "model/metronome.h"
#include "model/timing_model.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QLineEdit* Box(const char* name) {
    // The boxes, lists and buttons are looked up by object name in MainFrm, so renaming a control
    // there breaks these tests at run time, not when they are compiled.
    return Control<QLineEdit>("MainFrm", name);
}
QComboBox* List(const char* name) {
    return Control<QComboBox>("MainFrm", name);
}
QString Text(const char* name) {
    return Box(name)->text();
}

// Replaces the whole text in one edit, as a paste does.
void Paste(const char* name, const QString& text) {
    // Pasting over the selection is one change of the text, so the box's handlers see only the
    // final text. TypeOver differs: there the flow runs after each key, on texts such as "1" on
    // the way to "125".
    QLineEdit* box = Box(name);
    QGuiApplication::clipboard()->setText(text);
    box->selectAll();
    box->paste();
}

// Selects the text and types over it, one key at a time.
void TypeOver(const char* name, const QString& keys) {
    // The selection makes the first key replace the old text. With empty keys nothing is sent, so
    // the text stays as it was, merely selected.
    QLineEdit* box = Box(name);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, keys);
}

void Choose(const char* list, const QString& item) {
    // The item must match its list text to the blank, as in " Bar" or " x2". For an unknown text
    // findText gives -1, which leaves the list with no choice. Choosing the item already current
    // changes nothing and so starts no flow.
    QComboBox* combo = List(list);
    combo->setCurrentIndex(combo->findText(item));
}

void ClickIn(const char* name) {
    // A real click matters here: clicking the delay box makes the delay drive the tempo, and
    // clicking the tempo box ends that. Setting the text from code does not switch between them.
    QTest::mouseClick(Box(name), Qt::LeftButton);
}

void Press(const char* name) {
    QTest::mouseClick(Control<QToolButton>("MainFrm", name), Qt::LeftButton);
}

void Spin(const char* spin, const char* part) {
    // A spin control holds two tool buttons named "up" and "down"; part picks the one to click.
    QWidget* s = Control<QWidget>("MainFrm", spin);
    QTest::mouseClick(s->findChild<QToolButton*>(part), Qt::LeftButton);
}

QString BoxText() {
    // An empty result means that no message is showing, whether the box does not exist or is
    // hidden. BoxTitle, in contrast, also reads a hidden box, so a test that relies on the title
    // checks visibility separately.
    auto* l = Control<QLabel>("CMBox", "Message");
    return l && Window("CMBox")->isVisible() ? l->text() : QString();
}
QString BoxTitle() {
    return Window("CMBox") ? Window("CMBox")->windowTitle() : QString();
}
void CloseBox() {
    // A closed window that is waiting for deleteLater would stay until the event loop runs.
    // Delivering the deferred deletions here removes it at once, so that a later BoxText cannot
    // read the old message.
    if (QWidget* box = Window("CMBox")) box->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString Caption(int i) {
    // The label's own text carries the underline as markup, "+<u>1</u>", so the plain form "+&1"
    // is read from the caption property.
    return Control<QLabel>("MainFrm", qPrintable(QString("Label1(%1)").arg(i)))
        ->property("caption")
        .toString();
}

QAction* Entry(const char* name) {
    return Main()->findChild<QAction*>(name);
}

}  // namespace

// The private slots are the tests, and a slot ending in _data supplies the rows for the one it is
// named after, which runs once for each row. The tests count on starting from the state that
// startUp_showsTheDefaultState checks: 120 bpm, 4/4, Beat and Normal.
class MainWindowTest : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void startUp_showsTheDefaultState() {
        QCOMPARE(Main()->windowTitle(), QString("Tempolan Pro 6.0"));
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("500"));
        QCOMPARE(Text("TSTtxt"), QString("4"));
        QCOMPARE(Text("TSBtxt"), QString("4"));
        QCOMPARE(List("QuantFracCombo")->currentText(), QString("Beat"));
        QCOMPARE(List("ComboQType")->currentText(), QString("Normal"));
        QCOMPARE(List("QuantFracCombo")->count(), 8);
        QCOMPARE(List("QuantFracCombo")->itemText(4), QString(" x2"));
        const TimingState& t = App().timing.state;
        // The other start values follow from 120 bpm in 4/4: one beat lasts 60000 / 120 = 500 ms,
        // shown as 0.50 and doubled as 1.00, and 120 / 4 gives 30 bars per minute.
        QCOMPARE(t.QuantFactor, 1.0);
        QCOMPARE(t.BarsPerMinute, 30.0);
        QCOMPARE(Control<QLabel>("MainFrm", "graphDTlbl")->text(), QString("0.50"));
        QCOMPARE(Control<QLabel>("MainFrm", "GraphDT2lbl")->text(), QString("1.00"));
        QCOMPARE(App().metronome.regT()->interval(), 500.0);
        QCOMPARE(Caption(5), QString("+&1"));
        QCOMPARE(Control<QLabel>("MainFrm", "Label1(5)")->text(), QString("+<u>1</u>"));
        QVERIFY(!Control<QLabel>("MainFrm", "Label1(1)")->isVisibleTo(Main()));
        QVERIFY(!Window("CMBox"));
    }

    void tempo_pasteAndRangeRules_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("tempo");
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("title");
        // In these rows the delay is 60000 / tempo, as one beat is chosen: 60000 / 125 = 480.
        QTest::newRow("125 pasted") << "125"
                                    << "125.00"
                                    << "480"
                                    << "";
        // 700 stands although too high an entry is reset to 600: the reset value is not the upper
        // limit. 60000 / 700 is shown with 15 significant digits.
        QTest::newRow("700") << "700"
                             << "700.00"
                             << "85.7142857142857"
                             << "";
        // Just past the upper end of the range, 9999, the tempo falls back to 600, not to the
        // limit.
        QTest::newRow("10000") << "10000"
                               << "600.00"
                               << "100"
                               << "Tempo Range - High";
        // Below 1 the tempo goes to 6, which gives 60000 / 6 = 10000 ms. Negative entries take the
        // same way.
        QTest::newRow("0.5") << "0.5"
                             << "6.00"
                             << "10000"
                             << "Tempo Range - Low";
        QTest::newRow("-5") << "-5"
                            << "6.00"
                            << "10000"
                            << "Tempo Range - Low";
        // A text with no number at all has its own message title and goes back to 120, not to
        // either range value.
        QTest::newRow("empty") << ""
                               << "120.00"
                               << "500"
                               << "Tempo Range Error";
        // The leading 12 is within the range, so the text stands unformatted, without a message
        // and without a new delay.
        QTest::newRow("12a") << "12a"
                             << "12a"
                             << "500"
                             << "";
        // Here the leading number, 99999, is out of range, so the trailing letter does not save
        // the text from the reset.
        QTest::newRow("99999a") << "99999a"
                                << "600.00"
                                << "100"
                                << "Tempo Range - High";
        // This number and 1e309 are beyond the largest double, about 1.8e308. They have to count
        // as too high, not as texts without a number.
        QTest::newRow("400 digits") << QString(400, '9') << "600.00"
                                    << "100"
                                    << "Tempo Range - High";
        QTest::newRow("1e309") << "1e309"
                               << "600.00"
                               << "100"
                               << "Tempo Range - High";
    }
    void tempo_pasteAndRangeRules() {
        QFETCH(QString, typed);
        QFETCH(QString, tempo);
        QFETCH(QString, delay);
        QFETCH(QString, title);
        Paste("TempoTxt", "77");  // something other than the typed text
        Paste("TempoTxt", typed);
        QCOMPARE(Text("TempoTxt"), tempo);
        // "12a" recalculates nothing, so the delay is still that of the 77 pasted before it: 60000
        // / 77 = 779.220779220779.
        QCOMPARE(Text("DelTimeTxt"), typed == "12a" ? QString("779.220779220779") : delay);
        QCOMPARE(BoxTitle(), title);
        // BoxTitle would also give the title of a hidden box, so visibility is checked as well.
        if (!title.isEmpty()) QCOMPARE(Window("CMBox")->isVisible(), true);
    }

    // What the other windows show of the main window arrives through the timing model's
    // signals, at once, inside the flow that changed it.
    void timingModel_announcesWhatTheOtherWindowsShow() {
        // The spies are set up before the first edit, since the signals are emitted while Paste
        // and TypeOver run. No event loop turns between an edit and its checks, so a queued or
        // delayed announcement would fail here.
        TimingModel& model = App().timing;
        QSignalSpy tempo(&model, &TimingModel::tempoChanged);
        QSignalSpy bars(&model, &TimingModel::barsPerMinuteChanged);
        QSignalSpy captions(&model, &TimingModel::sampleCaptionsChanged);
        QSignalSpy length(&model, &TimingModel::lengthRecalculationDue);
        QSignalSpy top(&model, &TimingModel::beatsPerBarChanged);
        QSignalSpy bottom(&model, &TimingModel::beatValueChanged);
        Paste("TempoTxt", "90");
        QCOMPARE(tempo.last().at(0).toInt(), 90);
        // Bars per minute are the tempo divided by the beats in a bar: 90 / 4 = 22.50 here, and 90
        // / 3 = 30.00 once the numerator is 3.
        QCOMPARE(bars.last().at(0).toString(), QString("22.50"));
        QVERIFY(length.count() > 0);
        QCOMPARE(captions.last().at(1).toString(), model.QuantizeUnit);
        QCOMPARE(captions.last().at(2).toString(), QString("29400.00"));
        TypeOver("TSTtxt", "3");
        QCOMPARE(top.last().at(0).toInt(), 3);
        QCOMPARE(bars.last().at(0).toString(), QString("30.00"));
        TypeOver("TSBtxt", "8");
        QCOMPARE(bottom.last().at(0).toInt(), 8);

        QSignalSpy flash(&App().metronome, &Metronome::beatFlash);
        QSignalSpy strip(&App().metronome, &Metronome::beatStripHidden);
        Main()->toggleMetronome();
        // tick() runs one metronome tick at once, so the test need not wait for the period to
        // pass.
        App().metronome.regT()->tick();
        // Red sits in the lowest byte of these colour values, so 0x0000FF is red here, not blue as
        // it would be in a QRgb.
        QCOMPARE(flash.last().at(0).toInt(), 0x0000FF);  // red on the downbeat
        Main()->toggleMetronome();
        // Counted over both toggles: switching the metronome on must not announce a hidden strip,
        // and switching it off must do so once.
        QCOMPARE(strip.count(), 1);
    }

    void tempo_typingOneDigitFormatsAtOnce() {
        // 1 is the lowest tempo that stands, so this first digit brings no reset to 6: the box is
        // formatted at once and the delay becomes 60000 / 1 ms.
        TypeOver("TempoTxt", "1");
        QCOMPARE(Text("TempoTxt"), QString("1.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("60000"));
    }

    // Typed key by key over the selected text, each rewrite of the box keeps the cursor where
    // the typing put it in the whole number, so the next key lands beside the last one.
    void tempo_typedKeyByKey_eachKeyLandsInTheWholeNumber() {
        QLineEdit* box = Box("TempoTxt");
        box->setFocus();
        box->selectAll();
        QStringList texts;
        for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_5}) {
            QTest::keyClick(box, key);
            texts << box->text();
        }
        QCOMPARE(texts, QStringList({"1.00", "12.00", "125.00"}));
        QCOMPARE(Text("DelTimeTxt"), QString("480"));
        // Position 3 lies between "125" and the point, so a further digit would extend the whole
        // number.
        QCOMPARE(box->cursorPosition(), 3);
        // In the decimals the cursor keeps its place after the point: "125.5" becomes
        // "125.50" with the cursor before the added zero, and the next key replaces nothing.
        box->setCursorPosition(6);
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QString("125.00"));
        QCOMPARE(box->cursorPosition(), 5);
        // The first Backspace cleared the last decimal and moved from 6 to 5. This one clears the
        // decimal before it and moves to 4, so the 5 replaces that zero and leaves the cursor at
        // 5.
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, Qt::Key_5);
        QCOMPARE(box->text(), QString("125.50"));
        QCOMPARE(box->cursorPosition(), 5);
    }

    // The tempo box always shows two decimals, and keys edit it so: "." passes over the
    // point, a digit in the decimals replaces the one after the cursor, Backspace and Delete
    // step over the point and clear a decimal to 0, and a deletion that would leave no whole
    // number selects the whole number instead, so that no range message ever comes of it.
    // Keys: "<" Backspace, ">" Delete, "[" Home, "]" End, "*" selects all, "^" the whole
    // number; any other is typed.
    void tempo_keysEditTwoDecimals_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("texts");  // the box after each key
        QTest::addColumn<QString>("selected");   // what stands selected at the end
        QTest::addColumn<int>("cursor");
        // The "*" adds no text to the list, so six keys give six texts after the first. The 8
        // comes after the second decimal and changes nothing.
        QTest::newRow("decimals typed")
            << "*97.358"
            << QStringList{"120.00", "9.00", "97.00", "97.00", "97.30", "97.35", "97.35"} << ""
            << 5;
        // From position 6 two Backspaces pass the zeros and the third passes the point. Then "120"
        // shrinks to "12" and "1". The sixth would leave no whole number, so it only selects the
        // "1", which the 9 then replaces.
        QTest::newRow("backspace from the end to a new tempo")
            << "]<<<<<<97" << QStringList{"120.00", "120.00", "120.00", "120.00", "120.00",
                                          "12.00",  "1.00",   "1.00",   "9.00",   "97.00"}
            << "" << 2;
        // The cleared decimal becomes 0 and the cursor moves in front of it, from 5 to 4.
        QTest::newRow("backspace clears a decimal")
            << "*97.35<"
            << QStringList{"120.00", "9.00", "97.00", "97.00", "97.30", "97.35", "97.30"} << ""
            << 4;
        // The first Delete turns 120 into 20. The next would leave only 0, which counts as no
        // whole number, so "20" is selected with the cursor at its end.
        QTest::newRow("delete from the start")
            << "[>>" << QStringList{"120.00", "120.00", "20.00", "20.00"} << "20" << 2;
        // The cursor is at 3 after the 5. The Backspaces take it to 2, clearing the 5, and to 1,
        // over the point. The Deletes take it back over the point to 2, then past the zero to 3.
        QTest::newRow("backspace and delete step over the point")
            << "*1.5<<>>"
            << QStringList{"120.00", "1.00", "1.00", "1.50", "1.00", "1.00", "1.00", "1.00"} << ""
            << 3;
        // Erasing the selected whole number leaves both text and selection in place, so the 8
        // replaces all of "120".
        QTest::newRow("whole number selected and erased")
            << "^<8" << QStringList{"120.00", "120.00", "8.00"} << "" << 1;
    }
    void tempo_keysEditTwoDecimals() {
        QFETCH(QString, keys);
        QFETCH(QStringList, texts);
        QFETCH(QString, selected);
        QFETCH(int, cursor);
        QLineEdit* box = Box("TempoTxt");
        box->setFocus();
        // The list starts with the text before the first key, so texts holds one entry more than
        // there are recorded keys.
        QStringList shown{box->text()};
        for (QChar key : keys) {
            switch (key.unicode()) {
                case '<':
                    QTest::keyClick(box, Qt::Key_Backspace);
                    break;
                case '>':
                    QTest::keyClick(box, Qt::Key_Delete);
                    break;
                case '[':
                    QTest::keyClick(box, Qt::Key_Home);
                    break;
                case ']':
                    QTest::keyClick(box, Qt::Key_End);
                    break;
                case '*':
                    box->selectAll();
                    // The selection marks are not keys of the box. This continue goes on with the
                    // next character of the row and skips the recording after the switch, so the
                    // expected texts have no entry for "*" or "^".
                    continue;
                case '^':
                    box->setSelection(0, static_cast<int>(box->text().indexOf('.')));
                    continue;
                default:
                    QTest::keyClicks(box, QString(key));
            }
            shown << box->text();
        }
        QCOMPARE(shown, texts);
        QCOMPARE(box->selectedText(), selected);
        QCOMPARE(box->cursorPosition(), cursor);
        QVERIFY(!App().forms.find("CMBox"));
        // The delay must match the text finally shown, in the same 15 digits the program uses.
        // This catches an edit that rewrites the box without running the tempo flow.
        QCOMPARE(Text("DelTimeTxt"), QString::number(60000 / texts.last().toDouble(), 'g', 15));
    }

    // A delay longer than its box shows its leading digits after the program rewrote it.
    void longDelay_showsItsLeadingDigits() {
        Choose("QuantFracCombo", "x1/2");  // an eighth-note triplet at 120 bpm
        Choose("ComboQType", "Triplet");
        QLineEdit* box = Box("DelTimeTxt");
        // An eighth lasts 250 ms at 120 bpm, and a triplet takes two thirds of it, 166.67 ms.
        QCOMPARE(box->text(), QString("166.666666666667"));
        // Makes sure that the text really is too wide for the box; with a text that fits, the
        // cursor check below would show nothing about the leading digits.
        QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) > box->width());
        // A line edit scrolls to keep its cursor in view, so the leading digits show only with the
        // cursor at the start.
        QCOMPARE(box->cursorPosition(), 0);
        QVERIFY(!box->hasSelectedText());
    }

    void emptyTempo_showsTheErrorMessage() {
        // No key is sent here: the call only focuses the box and selects its text. The clear()
        // below is what empties it.
        TypeOver("TempoTxt", "");
        Box("TempoTxt")->clear();
        QCOMPARE(BoxText(), QString("Tempo Range Error, Reset to 120 bpm!"));
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
    }

    void delayDriving_333_givesWholeTempo180() {
        ClickIn("DelTimeTxt");
        QVERIFY(App().timing.state.DelayEditing);
        // 60000 / 333 is about 180.18 bpm. While the delay drives, the tempo is rounded to a whole
        // number, 180, and the delay is then derived from it again: 60000 / 180 =
        // 333.333333333333.
        Paste("DelTimeTxt", "333");
        QCOMPARE(Text("TempoTxt"), QString("180.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("333.333333333333"));
        // F12 while the delay drives still ends on a whole-number tempo.
        Entry("ResetTempoMnu")->trigger();
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("500"));
        ClickIn("TempoTxt");
        QVERIFY(!App().timing.state.DelayEditing);
    }

    void delayDriving_typed3_resetsTempoTo600() {
        ClickIn("DelTimeTxt");
        // 3 ms would be 20000 bpm, past the range, so the tempo goes to 600 and the delay follows
        // with 100 ms.
        TypeOver("DelTimeTxt", "3");
        QCOMPARE(Text("TempoTxt"), QString("600.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("100"));
        QCOMPARE(BoxText(), QString("Tempo out of range, Reset to 600 bpm!"));
        QCOMPARE(BoxTitle(), QString("Tempo Range - High"));
        QVERIFY(Control<QPushButton>("CMBox", "CanclBtn")->isHidden());
    }

    void delayNotDriving_typedDelayIsLeftAlone() {
        ClickIn("TempoTxt");
        // Without a click in the delay box a number put there stays and moves nothing. A text that
        // is no number is replaced by the delay of the current tempo, 500 ms at 120 bpm.
        Box("DelTimeTxt")->setText("750");
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("750"));
        Box("DelTimeTxt")->setText("abc");
        QCOMPARE(Text("DelTimeTxt"), QString("500"));
    }

    // A tempo text that is not a number but leads with one from 1 to 9999 stands and changes
    // nothing, also when a time signature change runs the tempo processing again: the delay
    // of 4/4 stays until the tempo is entered again (found by the window fuzzer).
    void standingTempoText_keepsTheDelayUntilTheNextEntry() {
        ClickIn("TempoTxt");
        // A bar of 4/4 at 120 bpm lasts 4 x 500 = 2000 ms.
        Choose("QuantFracCombo", " Bar");
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        Paste("TempoTxt", "120.00.0");
        QCOMPARE(Text("TempoTxt"), QString("120.00.0"));
        Paste("TSTtxt", "3");
        // Three beats would last 1500 ms, but the standing text keeps the flow from deriving a new
        // delay, both in the box and in the state.
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        QCOMPARE(App().timing.state.DelayMs, 2000.0);
        Paste("TempoTxt", "120");
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("1500"));
    }

    void nudgeBar() {
        // The nudged delay is turned into a whole-number tempo, 118, and the box then shows the
        // delay of that tempo, 60000 / 118, not the nudged value itself.
        Press("DelayUp");
        QCOMPARE(Text("DelTimeTxt"), QString("508.474576271186"));
        QCOMPARE(Text("TempoTxt"), QString("118.00"));
        // The tempo buttons move by a tenth and keep the decimals. They also take the drive away
        // from the delay; otherwise 118.10 would be rounded to a whole number.
        Press("TempoUp");
        QCOMPARE(Text("TempoTxt"), QString("118.10"));
        QVERIFY(!App().timing.state.DelayEditing);
        Press("TempoDn");
        Press("TempoDn");
        QCOMPARE(Text("TempoTxt"), QString("117.90"));
        Paste("TempoTxt", "30");
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        // At 30 bpm a small nudge is lost in the rounding: the tempo drops to 29 only from about
        // 2034 ms on, so the nudged delay leads back to 30 bpm and 2000 ms.
        Press("DelayUp");
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        QCOMPARE(Text("TempoTxt"), QString("30.00"));
    }

    void delayDn_belowOne_resetsTo2000AndDerivesTheTempo() {
        // A beat lasts 40 ms at 1500 bpm and an eighth of it 5 ms, close enough to the lower limit
        // for one nudge to pass it.
        Paste("TempoTxt", "1500");
        Choose("QuantFracCombo", "x1/8");
        QCOMPARE(Text("DelTimeTxt"), QString("5"));
        Press("DelayDn");
        QCOMPARE(BoxText(), QString("Delay time out of range, reset to 2000 ms."));
        QCOMPARE(BoxTitle(), QString("Delay Time Error"));
        // 2000 ms for an eighth of a beat makes a beat of 16000 ms, or 3.75 bpm. That rounds to 4,
        // whose beat of 15000 ms gives a delay of 1875 ms, so the 2000 of the message is not what
        // the box ends on.
        QCOMPARE(Text("TempoTxt"), QString("4.00"));
        QCOMPARE(Text("DelTimeTxt"), QString("1875"));
    }

    void twoMessagesInOneFlow_showOnlyTheSecond() {
        Paste("TSTtxt", "17");
        Choose("QuantFracCombo", "2 Bar");
        // The 0 first raises the low tempo message and sets 6 bpm. Two bars of 17 beats are 34
        // beats of 10000 ms, which raises the delay message; that one takes the place of the
        // first. The 2000 ms then give 34 x 60000 / 2000 = 1020 bpm.
        Paste("TempoTxt", "0");  // 6 bpm would need a delay of 340000 ms
        QCOMPARE(BoxText(), QString("Delay time out of range, reset to 2000 ms."));
        QCOMPARE(BoxTitle(), QString("Delay Time Error"));
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        QCOMPARE(Text("TempoTxt"), QString("1020.00"));
    }

    void tempoSpinButton() {
        Spin("SpinButton3", "up");
        QCOMPARE(Text("TempoTxt"), QString("121.00"));
        Spin("SpinButton3", "down");
        Spin("SpinButton3", "down");
        QCOMPARE(Text("TempoTxt"), QString("119.00"));
    }

    void numerator_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beats");
        QTest::newRow("0") << "0"
                           << "1" << 1;
        QTest::newRow("99") << "99"
                            << "17" << 17;
        // Halves round to the even neighbour: 4.5 gives 4 and 5.5 gives 6. Plain rounding up would
        // turn 4.5 into 5. The other rows are held between 1 and 17.
        QTest::newRow("4.5") << "4.5"
                             << "4" << 4;
        QTest::newRow("5.5") << "5.5"
                             << "6" << 6;
        QTest::newRow("-3") << "-3"
                            << "1" << 1;
        QTest::newRow("1e309") << "1e309"
                               << "17" << 17;
    }
    void numerator() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beats);
        // Starting from 3 makes sure that the next paste changes the text, since a line edit
        // reports no change when the text stays the same.
        Paste("TSTtxt", "3");
        Paste("TSTtxt", typed);
        QCOMPARE(Text("TSTtxt"), shown);
        QCOMPARE(App().timing.state.BeatsPerBar, beats);
        // The metronome has to follow the new numerator at once: its BeatCount becomes one less
        // than the beats, 16 for 17.
        QCOMPARE(App().metronome.state.BeatCount, beats - 1);
        // Numbers out of range are corrected silently; only a text that is not a number brings up
        // the message.
        QVERIFY(!Window("CMBox"));
    }

    void numerator_gridLabels() {
        Paste("TSTtxt", "0");
        // With a single beat in the bar, columns 2 to 9 carry the subdivisions "+&1" to "+&8".
        for (int i = 2; i <= 9; ++i) QCOMPARE(Caption(i), QString("+&%1").arg(i - 1));
        Paste("TSTtxt", "99");
        // 99 is cut to 17 before the grid is labelled, so the last beat reads 17.
        QCOMPARE(Caption(9), QString("17"));
        for (int i = 4; i <= 32; i += 4) QCOMPARE(Main()->grid().lineWidth[i], 1);
        QCOMPARE(Main()->grid().lineWidth[18], 1);
    }

    void timeSignatureText_notANumber() {
        Paste("TSTtxt", "x");
        QCOMPARE(BoxText(), QString("An invalid time signature was entered."));
        QCOMPARE(BoxTitle(), QString("Tempolan Pro"));
        QCOMPARE(Text("TSTtxt"), QString("4"));
        // Both messages have the same text. Without closing the first, the next check could pass
        // on the old box.
        CloseBox();
        Box("TSBtxt")->clear();
        QCOMPARE(BoxText(), QString("An invalid time signature was entered."));
        QCOMPARE(Text("TSBtxt"), QString("4"));
    }

    void denominator_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The first pair is spelled out because the type of the whole list is deduced from it; the
        // braces after it only fill that type. The results are not simply the nearest powers of
        // two: 6 and 12 go up to 8 and 16, yet 7 and 15 go down to 4 and 8. The last number does
        // not fit 32 bits and must end at 16, not wrap round.
        for (auto [in, out] : {std::pair{"6", "8"},
                               {"7", "4"},
                               {"12", "16"},
                               {"15", "8"},
                               {"0", "1"},
                               {"2.5", "2"},
                               {"99999999999", "16"}}) {
            QTest::newRow(in) << in << out;
        }
    }
    void denominator() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Paste("TSBtxt", typed);
        QCOMPARE(Text("TSBtxt"), shown);
        QCOMPARE(QString::number(App().timing.state.BeatValue), shown);
    }

    void denominator_typed3_holdsUntilTheKeyIsReleased() {
        QLineEdit* box = Box("TSBtxt");
        box->setFocus();
        box->selectAll();
        // Press and release are sent apart because a keyClick would do both and hide the moment in
        // between, when 3 is already the beat value in the state.
        QTest::keyPress(box, Qt::Key_3, Qt::NoModifier);
        QCOMPARE(box->text(), QString("3"));
        QCOMPARE(App().timing.state.BeatValue, 3);
        QTest::keyRelease(box, Qt::Key_3, Qt::NoModifier);
        QCOMPARE(box->text(), QString("4"));
        // The release corrects 3 to 4, so the delay has to be that of a quarter note again.
        QCOMPARE(Text("DelTimeTxt"), QString("500"));
    }

    void denominatorSpin_stepsThroughPowersOfTwo() {
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            Spin("SpinButton2", "down");
            seen << Text("TSBtxt");
        }
        for (int i = 0; i < 5; ++i) {
            Spin("SpinButton2", "up");
            seen << Text("TSBtxt");
        }
        // The steps stop at both ends: further clicks stay at 1 going down and at 16 going up.
        QCOMPARE(seen.join(","), QString("2,1,1,1,2,4,8,16,16"));
        Spin("SpinButton1", "up");
        QCOMPARE(Text("TSTtxt"), QString("5"));
        Spin("SpinButton1", "down");
        Spin("SpinButton1", "down");
        QCOMPARE(Text("TSTtxt"), QString("3"));
    }

    void nineEight_labelsTheGridInTwoBeatColumns() {
        Paste("TSTtxt", "9");
        Paste("TSBtxt", "8");
        QCOMPARE(Caption(1), QString("+&1"));
        QVERIFY(Control<QLabel>("MainFrm", "Label1(1)")->isVisibleTo(Main()));
        QCOMPARE(Caption(10), QString("3"));
        QCOMPARE(Caption(11), QString("5"));
        QCOMPARE(Caption(12), QString("7"));
        QCOMPARE(Caption(2), QString("3"));
        // The same line is 1 wide with 17 beats over 4, so this width comes from the two-beat
        // layout.
        QCOMPARE(Main()->grid().lineWidth[18], 4);
        // The tempo counts quarter notes whatever the denominator, so an eighth-note beat at 120
        // bpm is half of 500 ms.
        QCOMPARE(Text("DelTimeTxt"), QString("250"));
    }

    void f3WithBar_gives1500_f4SecondSettingRunsNothing() {
        Choose("QuantFracCombo", " Bar");
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
        // F3 sets the numerator to 3, and with a whole bar chosen QuantBase follows it: 3 x 500 =
        // 1500 ms.
        QTest::keyClick(Main(), Qt::Key_F3);
        QCOMPARE(Text("TSTtxt"), QString("3"));
        QCOMPARE(App().timing.state.QuantBase, 3.0);
        QCOMPARE(Text("DelTimeTxt"), QString("1500"));
        QCOMPARE(Caption(4), QString("+&1"));
        // F4 sets both numbers, but the denominator is 4 already. A line edit reports only real
        // changes, so that second setting starts no flow, and the 2000 ms come from the numerator
        // alone.
        QSignalSpy bottom(Box("TSBtxt"), &QLineEdit::textChanged);
        QTest::keyClick(Main(), Qt::Key_F4);
        QCOMPARE(Text("TSTtxt"), QString("4"));
        QCOMPARE(bottom.count(), 0);
        QCOMPARE(Text("DelTimeTxt"), QString("2000"));
    }

    void quantizeAndQtz_setTheMetronomePeriod() {
        Choose("QuantFracCombo", "x1/2");
        Choose("ComboQType", "Dotted");
        // Half a beat is 250 ms, and the dot makes it one and a half times as long: 375 ms.
        QCOMPARE(Text("DelTimeTxt"), QString("375"));
        // Until MetCheck is ticked the metronome keeps to the plain beat, whatever the quantize
        // lists say. Once ticked, it takes over the quantized delay as its period.
        QCOMPARE(App().metronome.regT()->interval(), 500.0);
        QTest::mouseClick(Control<QCheckBox>("MainFrm", "MetCheck"), Qt::LeftButton);
        QCOMPARE(App().metronome.regT()->interval(), 375.0);
        Choose("ComboQType", "Triplet");
        QCOMPARE(Text("DelTimeTxt"), QString("166.666666666667"));
        QCOMPARE(App().timing.QuantizePrefix, QString("Triplet"));
        // The unit is named as a note value: half of a quarter-note beat is 1/8.
        QCOMPARE(App().timing.QuantizeUnit, QString("1/8 Beat"));
    }

    // What a user sees of the menus: each menu's captions and keys, in their order.
    void menus_showTheirEntriesAndKeys() {
        auto listing = [](const char* menu) {
            QStringList rows;
            // The rows keep the menu's order, with "-" for a separator. toString() gives the keys
            // in their portable form, so the expected texts do not depend on the system's
            // language. An entry greyed out by mistake shows up as "(disabled)".
            for (QAction* a : Main()->findChild<QMenu*>(menu)->actions()) {
                if (a->isSeparator()) {
                    rows << "-";
                    continue;
                }
                QString row = a->text();
                if (!a->shortcut().isEmpty()) row += " " + a->shortcut().toString();
                if (!a->isEnabled()) row += " (disabled)";
                rows << row;
            }
            return rows.join("|");
        };
        QCOMPARE(listing("OptionsMnu"),
                 QString("&Reset to 120bpm F12|Reset &Time Signature|-|&Display Preferences "
                         "Ctrl+D|Show &Grid Ctrl+G|-|Clic&k On Ctrl+K|MIDI Cl&ick Ctrl+I|Audi&o "
                         "Click Ctrl+O|-|&Printing Ctrl+P|&MIDI Setup Ctrl+M|Tempo &Source|Send "
                         "MIDI Cloc&k|-|E&xit Ctrl+X"));
        QCOMPARE(listing("ResetTSMnu"), QString("Re&set to 3/4 F3|R&eset to 4/4 F4"));
        QCOMPARE(listing("AccessoriesMnu"),
                 QString("Chord C&ue Ctrl+Q|&Sample Calculator Ctrl+S|Virtual G&uitar "
                         "Ctrl+U|&Tap Tempo Ctrl+T|Song &Length Ctrl+L|&Bars Per Min "
                         "Ctrl+B|Stop&watch Ctrl+W|-|MS C&alculator Ctrl+A"));
        QCOMPARE(listing("HelpMnu"), QString("&Using Tempolan Pro F1|&About Tempolan Pro F2"));
    }

    // Each entry's key, pressed in the main window, brings up its window; the entries of the
    // accessories that stay hidden unless asked for set their request flags.
    void menuKeys_openTheirWindows_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        // Names the one request flag the entry sets, by its key in the flags map below; empty
        // means that none may be set.
        QTest::addColumn<QString>("request");
        QTest::newRow("Display Preferences") << "Ctrl+D"
                                             << "ColourFrm"
                                             << "";
        QTest::newRow("Printing") << "Ctrl+P"
                                  << "PrintDialgFrm"
                                  << "print";
        QTest::newRow("MIDI Setup") << "Ctrl+M"
                                    << "SetMIDIfrm"
                                    << "";
        QTest::newRow("Exit") << "Ctrl+X"
                              << "CMBox"
                              << "";
        QTest::newRow("Chord Cue") << "Ctrl+Q"
                                   << "CQ1Frm"
                                   << "";
        QTest::newRow("Sample Calculator") << "Ctrl+S"
                                           << "SampCalcFrm"
                                           << "";
        QTest::newRow("Virtual Guitar") << "Ctrl+U"
                                        << "TuneFrm"
                                        << "";
        QTest::newRow("Tap Tempo") << "Ctrl+T"
                                   << "TapTempFrm"
                                   << "";
        QTest::newRow("Song Length") << "Ctrl+L"
                                     << "SngLengthFrm"
                                     << "song length";
        QTest::newRow("Bars Per Min") << "Ctrl+B"
                                      << "BarsPMfrm"
                                      << "bars per minute";
        QTest::newRow("Stopwatch") << "Ctrl+W"
                                   << "XFrm"
                                   << "stopwatch";
        QTest::newRow("Using Tempolan Pro") << "F1"
                                            << "HelpFrm"
                                            << "help";
        QTest::newRow("About") << "F2"
                               << "SplashFrm"
                               << "";
    }
    void menuKeys_openTheirWindows() {
        QFETCH(QString, key);
        QFETCH(QString, window);
        QFETCH(QString, request);
        // The window may exist already but must not be showing, or the check after the key would
        // pass without the key having done anything.
        QVERIFY(!Window(qPrintable(window)) || !Window(qPrintable(window))->isVisible());
        QTest::keySequence(Main(), QKeySequence(key));
        QWidget* shown = Window(qPrintable(window));
        QVERIFY(shown && shown->isVisible());
        const RequestFlags& r = App().state.Requests;
        const std::map<QString, bool> flags = {{"print", r.PrintRequested},
                                               {"song length", r.SongLengthRequested},
                                               {"bars per minute", r.BarsPMRequested},
                                               {"stopwatch", r.StopwatchRequested},
                                               {"help", r.HelpRequested}};
        // All five flags are compared, so an entry that also sets another accessory's flag fails
        // too.
        for (const auto& [name, set] : flags) QCOMPARE(set, name == request);
        // The exit key only asks its question; the program is still running here.
        if (window == "CMBox")
            QCOMPARE(BoxText(), QString("Have you finished using Tempolan Pro?"));
        // The same window also appears when the program starts, so the mode flag tells whether the
        // key opened it as the About window.
        if (window == "SplashFrm") QVERIFY(App().state.Startup.AboutMode);
    }

    // The entries that act on the main window itself.
    void menuKeys_resetTheTempoAndTheTimeSignature() {
        Paste("TempoTxt", "90");
        QTest::keySequence(Main(), QKeySequence("F12"));
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QTest::keySequence(Main(), QKeySequence("F3"));
        QCOMPARE(Text("TSTtxt"), QString("3"));
        QCOMPARE(Text("TSBtxt"), QString("4"));
        // With 8 below and 3 above, F4 has both numbers to put back. From 3/4 the denominator
        // would be right without any work.
        Paste("TSBtxt", "8");
        QTest::keySequence(Main(), QKeySequence("F4"));
        QCOMPARE(Text("TSTtxt"), QString("4"));
        QCOMPARE(Text("TSBtxt"), QString("4"));
    }

    void showGrid_hidesAndShowsTheGrid() {
        QTest::keyClick(Main(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(!Control<QWidget>("MainFrm", "Grid1")->isVisibleTo(Main()));
        // The status panel moves up into the room the hidden grid leaves and has to come back to
        // its old place with it.
        QCOMPARE(Control<QWidget>("MainFrm", "StatusPanel")->y(), Tw(2025));
        QVERIFY(!Entry("ShowGridMnu")->isChecked());
        QTest::keyClick(Main(), Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Control<QWidget>("MainFrm", "Grid1")->isVisibleTo(Main()));
        QCOMPARE(Control<QWidget>("MainFrm", "StatusPanel")->y(), Tw(3780));
        QVERIFY(Entry("ShowGridMnu")->isChecked());
    }

    void statusTips_followTheMouseAndTheFocus() {
        auto* status = Control<QLabel>("MainFrm", "StatusMsgPanel");
        QVERIFY(status->isHidden());  // tips are off on a first run
        QTest::mouseMove(Box("TempoTxt"));
        // The tip text is set even while its panel is hidden, so it is read from the window and
        // not by looking at the panel.
        QCOMPARE(Main()->statusText(), QString(" Tempo display shows 1/4 beats per minute."));
        QTest::mouseMove(Control<QWidget>("MainFrm", "Label3"));
        QCOMPARE(Main()->statusText(),
                 QString(" The metronome provides a convenient audible check on the tempo and "
                         "quantize settings."));
        // The panel around a button replaces the button's tip.
        auto* up = Control<QToolButton>("MainFrm", "TempoUp");
        QTest::mouseMove(up);
        QCOMPARE(Main()->statusText(), QString(" Increments tempo by 1/10 bpm."));
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(Main()->statusText(),
                 QString(" Tip: You can use the cursor keys to select these buttons."));
        QTest::mouseRelease(up, Qt::LeftButton);
        QWidget* nudge = Control<QWidget>("MainFrm", "NudgeBay");
        // A point near the lower left corner meets the bare panel; in the middle the buttons would
        // receive the mouse instead.
        QTest::mouseMove(nudge, QPoint(3, nudge->height() - 3));
        QCOMPARE(Main()->statusText(),
                 QString(" Nudge bar allows rapid fine adjustments to tempo and delay."));
        QWidget* panel = Control<QWidget>("MainFrm", "SSPanel1");
        // This corner belongs to a panel without a tip, and moving there must clear the last tip,
        // not leave it standing.
        QTest::mouseMove(panel, QPoint(panel->width() - 3, panel->height() - 3));
        QCOMPARE(Main()->statusText(), QString());
        List("ComboQType")->setFocus();
        QCOMPARE(Main()->statusText(), QString(" Choose extended quantization options."));
        App().showTip("hello");
        QCOMPARE(status->text(), QString("hello"));
    }

    void calculator_notFound_hidesTheEntry() {
        QTemporaryDir empty;
        QByteArray path = qgetenv("PATH");
        // An empty folder as the whole search path makes sure that no calculator is found,
        // whatever is installed on the machine.
        qputenv("PATH", empty.path().toUtf8());
        Entry("CalculatorMnu")->trigger();
        // The path is restored before the first check, because a failing QCOMPARE leaves the
        // function at once and would pass the changed path on to later tests.
        qputenv("PATH", path);
        QCOMPARE(BoxText(), QString("Microsoft Calculator Not Found."));
        QCOMPARE(BoxTitle(), QString("Tempolan Pro"));
        QVERIFY(!Entry("CalculatorMnu")->isVisible());
    }

    void calculator_found_showsTheTip() {
        QTemporaryDir bin;
        QFile calc(bin.filePath("xcalc"));
        QVERIFY(calc.open(QIODevice::WriteOnly));
        calc.write("#!/bin/sh\nexit 0\n");
        // Closing writes the script out to the disk; besides, Linux refuses to run a file that is
        // still open for writing.
        calc.close();
        // Without the execute permission the file would not count as a program, and the entry
        // would take the not-found way.
        calc.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8());
        Entry("CalculatorMnu")->trigger();
        qputenv("PATH", path);
        QVERIFY(Main()->statusText().startsWith(" You can use [Ctrl] + [C] to copy"));
        QVERIFY(Entry("CalculatorMnu")->isVisible());
        QVERIFY(!Window("CMBox"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
