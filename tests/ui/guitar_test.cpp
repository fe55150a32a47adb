// The Virtual Guitar, opened from the main window's menu and played through its controls as a
// user would, over a recording MIDI system: plucking by pointer, mouse and keys, the mute pad,
// the settings side with its note lists, channel and velocity, the status tips, closing and
// opening again, and its picture.
#include "logic/midi/guitar.h"

#include <QDir>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "ui/guitar/tune_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

TuneFrm* Guitar() {
    return App().forms.find<TuneFrm>();
}
template <class T = QWidget>
T* In(const char* name) {
    return Guitar()->findChild<T*>(name);
}
QWidget* String(int s) {
    return In(qPrintable(QString("SSCommand%1").arg(s)));
}
QListWidget* List(int s) {
    return In<QListWidget>(qPrintable(QString("List%1").arg(s)));
}
QString Caption(const char* name) {
    if (auto* b = In<QAbstractButton>(name)) return b->text();
    return In<QLabel>(name)->text();
}
QAction* Entry(const char* name) {
    return Main()->findChild<QAction*>(name);
}

std::vector<MidiBytes> NoteOns(int channel, std::initializer_list<int> notes, int velocity = 100) {
    std::vector<MidiBytes> messages;
    for (int n : notes) messages.push_back(B({144 + channel, n, velocity}));
    return messages;
}

// The move the window system delivers to the widget under the pointer.
void MoveOver(QWidget* w, QPoint at = {}) {
    if (at.isNull()) at = w->rect().center();
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
void Press(QWidget* w) {
    QTest::mousePress(w, Qt::LeftButton, {}, w->rect().center());
}
void Release(QWidget* w) {
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->rect().center());
}
void Click(const char* name) {
    QTest::mouseClick(In(name), Qt::LeftButton);
}
void Spin(const char* spin, const char* part, int times = 1) {
    auto* button = In(spin)->findChild<QToolButton*>(part);
    for (int i = 0; i < times; ++i) QTest::mouseClick(button, Qt::LeftButton);
}
// Clicks an entry of a note list, scrolled into view first, as the user picks a note.
void ChooseNote(int string, int row) {
    QListWidget* list = List(string);
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QCOMPARE(list->currentRow(), row);
}
// A point of the string panel clear of the strings: above the top string.
QPoint BarePanel() {
    return {Tw(kStringPanelHome) / 4, 2};
}
void DeleteClosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class GuitarTest : public ShownProgramTest {
    Q_OBJECT
    std::vector<MidiBytes>& sent() { return run_->midi->sent; }

    // Opens the guitar with the main window's menu entry and waits until it has the keyboard.
    void open() {
        Entry("GuitarMnu")->trigger();
        QVERIFY(Guitar() && Guitar()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Guitar()));
    }

  private slots:
    void ctrlU_opensTheStringsWithTheDefaultTuning() {
        QVERIFY(!App().forms.isLoaded("TuneFrm"));
        QTest::keyClick(Main(), Qt::Key_U, Qt::ControlModifier);
        QVERIFY(Guitar() && Guitar()->isVisible());
        QCOMPARE(Guitar()->windowTitle(), QString("Virtual Guitar"));
        QVERIFY(!Guitar()->windowIcon().isNull());
        QCOMPARE(Guitar()->width(), Tw(3165));
        QVERIFY(!(Guitar()->windowFlags() &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(Guitar()->windowFlags() & Qt::WindowStaysOnTopHint);
        struct Row {
            const char* control;
            const char* text;
        } captions[] = {{"SSCommand7", "&SET"}, {"SSCommand8", "M&IDI"}, {"MuteBtn", "&MUTE"},
                        {"Label1", "1"},        {"ChLbl", "ch."},        {"Label3", "100"},
                        {"VelLbl", "vel"},      {"Option1", "Option1"}};
        for (const Row& r : captions) QCOMPARE(Caption(r.control), QString(r.text));
        const char* tuning[] = {" E3", " A3", " D4", " G4", " B4", " E5"};
        for (int s = 1; s <= 6; ++s) {
            QCOMPARE(List(s)->count(), 125);
            QCOMPARE(List(s)->currentItem()->text(), QString(tuning[s - 1]));
        }
        // The strings lie over the settings; Option1 lies outside the window.
        QCOMPARE(In("StringPanel")->x(), Tw(1110));
        QCOMPARE(In("SetPanel")->x(), Tw(1110));
        QVERIFY(String(1)->y() < String(6)->y());
        QVERIFY(In("Option1")->x() >= Guitar()->width());
        // Opening plays nothing.
        QVERIFY(sent().empty());
    }

    // A press sounds the string at once; the string it took the focus from sounds as it
    // loses it.
    void pressingEachString_soundsItsNote() {
        open();
        for (int s = 1; s <= 6; ++s) {
            Press(String(s));
            Release(String(s));
        }
        QCOMPARE(sent(), NoteOns(0, {52, 52, 57, 57, 62, 62, 67, 67, 71, 71, 76}));
        QVERIFY(App().forms.isLoaded("SetMIDIfrm"));
        QVERIFY(!Setup()->isVisible());
    }

    void sweepingThePointer_plucksEachStringAsItLeaves() {
        open();
        for (int s : {6, 5, 4}) MoveOver(String(s));
        QCOMPARE(sent(), NoteOns(0, {76, 71}));
        MoveOver(In("StringPanel"), BarePanel());
        QVERIFY(In("Option1")->hasFocus());
        MoveOver(In("StringPanel"), BarePanel());
        QCOMPARE(sent(), NoteOns(0, {76, 71, 67}));
        // On to the mute pad: the string sounds as the pointer leaves it and is silenced.
        MoveOver(String(1));
        sent().clear();
        MoveOver(In("MuteBtn"));
        QCOMPARE(sent().size(), std::size_t{129});
        QCOMPARE(sent().front(), B({144, 52, 100}));
        QCOMPARE(sent()[1], B({128, 0, 100}));
        QCOMPARE(sent().back(), B({128, 127, 100}));
        // Moving on over the pad with nothing sounding sends nothing more.
        MoveOver(In("MuteBtn"), {3, 3});
        QCOMPARE(sent().size(), std::size_t{129});
    }

    void keys_pluckTheStringWithTheFocus_cursorKeysMoveIt() {
        open();
        MoveOver(String(3));
        QTest::keyClick(String(3), Qt::Key_Space);
        QTest::keyClick(String(3), Qt::Key_Down);  // string 3 sounds as the focus leaves it
        QVERIFY(String(4)->hasFocus());
        QTest::keyClick(String(4), Qt::Key_A);
        QTest::keyClick(String(4), Qt::Key_Shift);  // a modifier alone plucks nothing
        for (int s : {4, 3, 2}) QTest::keyClick(String(s), Qt::Key_Up);
        QTest::keyClick(String(1), Qt::Key_Up);  // nothing above: it plucks where it is
        QVERIFY(String(1)->hasFocus());
        QTest::keyClick(String(1), Qt::Key_Tab);
        QVERIFY(String(2)->hasFocus());
        QCOMPARE(sent(), NoteOns(0, {62, 62, 67, 67, 62, 57, 52, 52}));
    }

    void channelAndVelocity_stayWithinTheirLimits() {
        open();
        Click("SSCommand7");
        Spin("SpinButton1", "down", 101);
        QCOMPARE(Caption("Label3"), QString("0"));
        Spin("SpinButton1", "up", 130);
        QCOMPARE(Caption("Label3"), QString("127"));
        Spin("SpinButton2", "down");
        QCOMPARE(Caption("Label1"), QString("1"));
        Spin("SpinButton2", "up", 20);
        QCOMPARE(Caption("Label1"), QString("16"));
        QCOMPARE(App().state.GuitarChannel, 15);
        Click("SSCommand7");
        sent().clear();
        Press(String(1));
        QCOMPARE(sent(), (std::vector<MidiBytes>{B({159, 52, 127})}));
    }

    // The end marker plays note 121; " A -2" would be note -3, which never reaches the wire.
    // Choosing a note plays nothing; the next pluck sounds it.
    void endMarkerPlays121_notesBelowMidiNeverReachTheWire() {
        open();
        Click("SSCommand7");
        sent().clear();
        ChooseNote(1, 124);
        QVERIFY(sent().empty());
        struct Case {
            int row;
            std::vector<MidiBytes> sent;
        } cases[] = {
            {124, {B({144, 121, 100})}},  // "  = = =  "
            {0, {}},                      // " A -2"
            {3, {B({144, 0, 100})}},      // " C -1"
            {123, {B({144, 120, 100})}},  // " C9"
        };
        for (const Case& c : cases) {
            ChooseNote(1, c.row);
            sent().clear();
            // The end of the string that still shows beside the settings.
            QWidget* s = String(1);
            const QPoint strip = s->mapFrom(
                Guitar(),
                QPoint(Guitar()->width() - 6, s->mapTo(Guitar(), s->rect().center()).y()));
            QVERIFY(s->rect().contains(strip));
            QTest::mouseClick(s, Qt::LeftButton, {}, strip);
            QCOMPARE(sent(), c.sent);
        }
    }

    void mutePad_sends128NoteOffsOnTheGuitarChannel() {
        open();
        Click("SSCommand7");
        Spin("SpinButton2", "up", 2);
        Spin("SpinButton1", "down");
        Click("SSCommand7");
        Press(String(1));
        QCOMPARE(sent().back(), B({146, 52, 99}));
        auto checkMute = [this](std::size_t from) {
            QCOMPARE(sent().size(), from + 128);
            for (int note = 0; note <= 127; ++note)
                QCOMPARE(sent()[from + static_cast<std::size_t>(note)], B({130, note, 99}));
        };
        // Pressed: the string sounds as it loses the focus to the pad, then the Note Offs;
        // released: one more with the held note.
        sent().clear();
        Press(In("MuteBtn"));
        QCOMPARE(sent().front(), B({146, 52, 99}));
        checkMute(1);
        Release(In("MuteBtn"));
        QCOMPARE(sent().back(), B({130, 127, 99}));
        // A key while the pad has the focus; held, it silences once.
        sent().clear();
        QTest::keyClick(In("MuteBtn"), Qt::Key_Return);
        checkMute(0);
        QTest::keyEvent(QTest::Press, In("MuteBtn"), Qt::Key_Return, {}, /*delay=*/-1);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, {}, /*autorep=*/true);
        QApplication::sendEvent(In("MuteBtn"), &repeat);
        checkMute(128);
        // Its access key from a string: the string sounds as the pad takes the focus, then
        // the silence.
        MoveOver(String(2));
        sent().clear();
        QTest::keyClick(Guitar(), Qt::Key_M, Qt::AltModifier);
        QCOMPARE(sent().front(), B({146, 57, 99}));
        checkMute(1);
    }

    // The switch sends one Note Off with the port's held note and velocity, whatever sent
    // them last, moves the strings aside and clicks; the way back only moves and clicks.
    void set_showsTheSettingsAndBack() {
        open();
        App().midiSession.playClick(false);  // the metronome's count note: 153, 37, 90
        sent().clear();
        Click("SSCommand7");
        QCOMPARE(sent(), (std::vector<MidiBytes>{B({128, 37, 90})}));
        QCOMPARE(In("StringPanel")->x(), Tw(2840));
        QCOMPARE(Caption("SSCommand7"), QString("&OK"));
        const QPoint list3 = List(3)->mapTo(Guitar(), List(3)->rect().center());
        QVERIFY(List(3)->isAncestorOf(Guitar()->childAt(list3)));
        Click("SSCommand7");
        QCOMPARE(sent().size(), std::size_t{1});
        QCOMPARE(In("StringPanel")->x(), Tw(1110));
        QCOMPARE(Caption("SSCommand7"), QString("&SET"));
        QVERIFY(In("StringPanel")->isAncestorOf(Guitar()->childAt(list3)));
        const std::string click = (App().state.Folders.AppFolder + "b.wav").toStdString();
        QCOMPARE(run_->sound->played,
                 (std::vector<std::pair<std::string, std::int64_t>>{{click, 0}, {click, 0}}));
    }

    void reopening_keepsTheChannel_velocityAndTuningStartAgain() {
        open();
        Click("SSCommand7");
        Spin("SpinButton2", "up", 4);
        Spin("SpinButton1", "down", 40);
        ChooseNote(1, 63);
        QCOMPARE(Caption("Label1"), QString("5"));
        QCOMPARE(Caption("Label3"), QString("60"));
        Guitar()->close();
        QVERIFY(!App().forms.isLoaded("TuneFrm"));
        DeleteClosed();
        open();
        QCOMPARE(Caption("Label1"), QString("5"));
        QCOMPARE(Caption("Label3"), QString("100"));
        QCOMPARE(List(1)->currentItem()->text(), QString(" E3"));
        QCOMPARE(Caption("SSCommand7"), QString("&SET"));
        QCOMPARE(In("StringPanel")->x(), Tw(1110));
        sent().clear();
        Press(String(1));
        QCOMPARE(sent(), NoteOns(4, {52}));
    }

    // Closing the main window closes the guitar before the question, without a stray note
    // from the string that had the focus; the Exit button leaves it open.
    void exitQuestion_closesTheGuitarFirst() {
        open();
        MoveOver(String(3));
        sent().clear();
        QVERIFY(!Main()->close());
        QVERIFY(!App().forms.isLoaded("TuneFrm"));
        QVERIFY(sent().empty());
        QWidget* box = Window("CMBox");
        QVERIFY(box && box->isVisible());
        QCOMPARE(Control<QLabel>("CMBox", "Message")->text(),
                 QString("Have you finished using Tempolan Pro?"));
        QTest::mouseClick(Control<QPushButton>("CMBox", "CanclBtn"), Qt::LeftButton);
        DeleteClosed();
        QVERIFY(!App().state.Ended);
        QVERIFY(!App().forms.isLoaded("TuneFrm"));

        open();
        QTest::mouseClick(Control<QPushButton>("MainFrm", "ExitBtn"), Qt::LeftButton);
        QVERIFY(Window("CMBox")->isVisible());
        QVERIFY(Guitar() && Guitar()->isVisible());
    }

    void statusTips_overStringsPadSettingsAndMidiButton() {
        open();
        const QString strum(
            " Strum the strings using the mouse or use the cursor keys and space bar.");
        const QString select(
            " Select the note each string will play, then click on that note. You can also set the "
            "MIDI channel and volume.");
        struct Row {
            bool settings;
            const char* over;
            QString tip;
        } rows[] = {
            {false, "SSCommand4", strum},
            {false, "StringPanel", strum},
            {false, "MuteBtn", " Simply move the mouse over the Mute pad to halt notes."},
            {false, "SSCommand8",
             " Use the MIDI Setup window to change the MIDI patch for the Virtual Guitar's "
             "channel."},
            {true, "List2", select},
            {true, "Label3", select},
            {true, "SetPanel", select},
        };
        for (const Row& r : rows) {
            if (r.settings != (In("StringPanel")->x() > Tw(kSettingsThreshold)))
                Click("SSCommand7");
            App().showTip("");
            QWidget* w = In(r.over);
            if (auto* list = qobject_cast<QListWidget*>(w)) w = list->viewport();
            MoveOver(w, QString(r.over) == "StringPanel" ? BarePanel() : QPoint());
            QCOMPARE(Main()->statusText(), r.tip);
        }
    }

    void midiButton_showsTheSetupWindow() {
        open();
        Click("SSCommand8");
        QVERIFY(Setup()->isVisible());
    }

    // A fill that cannot choose a string's default entry puts "ERROR" into List1 and leaves
    // the remaining lists empty; strings without a chosen note stay silent.
    void aFailedFill_showsErrorAndSkipsTheRest() {
        open();
        const auto& names = NoteList();
        Guitar()->fillNoteLists(std::span(names.data(), 60));  // too short for A3, entry 60
        QCOMPARE(List(1)->count(), 61);
        QCOMPARE(List(1)->item(60)->text(), QString("ERROR"));
        QCOMPARE(List(1)->currentItem()->text(), QString(" E3"));
        QCOMPARE(List(2)->currentRow(), -1);
        QCOMPARE(List(3)->count(), 0);
        Guitar()->fillNoteLists({});
        QCOMPARE(List(1)->count(), 1);
        QCOMPARE(List(1)->item(0)->text(), QString("ERROR"));
        for (int s = 1; s <= 3; ++s) Guitar()->stringPressed(s);
        QVERIFY(sent().empty());
    }

    // The window's picture, strings and settings, written to <build>/screenshots/.
    void picture_showsTheStringsAndTheSettings() {
        open();
        MoveOver(String(3));
        QDir dir(QCoreApplication::applicationDirPath() + "/../screenshots");
        dir.mkpath(".");
        const QImage strings = Guitar()->grab().toImage();
        strings.save(dir.filePath("guitar.png"));
        // A bar of the top string: wound bronze across the middle of the string.
        auto at = [](const QImage& image, QWidget* w, QPoint p) {
            return image.pixelColor(w->mapTo(Guitar(), p) * image.devicePixelRatio());
        };
        int bronze = 0;
        for (int x = 4; x < String(1)->width() - 4; ++x)
            if (at(strings, String(1), {x, String(1)->height() / 2}) == QColor(214, 170, 92))
                ++bronze;
        QVERIFY2(bronze >= 60, qPrintable(QString::number(bronze)));
        QCOMPARE(at(strings, In("StringPanel"), BarePanel()), QColor(62, 38, 24));
        Click("SSCommand7");
        const QImage settings = Guitar()->grab().toImage();
        settings.save(dir.filePath("guitar-settings.png"));
        QCOMPARE(at(settings, In("Label3"), {2, 2}), QColor(Qt::black));
    }
};

QTEST_MAIN(GuitarTest)
#include "guitar_test.moc"
