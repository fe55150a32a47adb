// The MIDI setup window and the program's MIDI routing, over a recording MIDI system: device
// lists and ports, clicks, patches, velocities, channel, THRU and the MIDI-in light, and the
// three MIDI buttons.
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

#include "model/midi_session.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

template <class T = QWidget>
T* In(const char* name) {
    return Setup()->findChild<T*>(name);
}
QComboBox* Combo(const char* name) {
    return In<QComboBox>(name);
}
QLineEdit* Edit(const char* name) {
    return In<QLineEdit>(name);
}
void Click(const char* name) {
    QTest::mouseClick(In<QPushButton>(name), Qt::LeftButton);
}
void Spin(const char* spin, const char* part) {
    QTest::mouseClick(In<QWidget>(spin)->findChild<QToolButton*>(part), Qt::LeftButton);
}
QStringList Items(QComboBox* c) {
    QStringList items;
    for (int i = 0; i < c->count(); ++i) items << c->itemText(i);
    return items;
}
void ChooseListEntry(QComboBox* c, int index) {
    c->setCurrentIndex(index);
    emit c->activated(index);
}
void ClickPatch(int row) {
    auto* list = In<QListWidget>("lst_sound_list");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}
void ProcessInput() {
    QCoreApplication::processEvents();
}

}  // namespace

class MidiTest : public ShownProgramTest {
    Q_OBJECT
    FakeMidi* midi() { return run_->midi; }

  private slots:
    // The tip of the innermost control under the pointer, also over a control's inner parts:
    // a list's scrolling area and an editable list's text box.
    void statusTips_followThePointerIntoListsAndTheirInnerParts() {
        Setup()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Setup()));
        auto* patches = In<QListWidget>("lst_sound_list");
        auto* note = Combo("DnBtCombo");
        struct Row {
            QWidget* where;
            const char* tip;
        };
        const Row rows[] = {
            {patches->viewport(),
             " Select the patch for the current MIDI channel. Choose General MIDI or numeric "
             "options."},
            {note->lineEdit(),
             " You can set different notes and velocities for the metronome downbeat and count "
             "beats."},
            {In<QLineEdit>("DnBtVelTxt"),
             " You can set different notes and velocities for the metronome downbeat and count "
             "beats."},
            {Combo("MidOutDevCmb"), " You can select one MIDI out device from the list."},
            {In<QWidget>("MIDIthruCheck"),
             " If MIDI Thru is checked MIDI-in signals are passed to the MIDI-out."},
        };
        for (const Row& r : rows) {
            App().showTip("");
            // The move the window system delivers to the widget under the pointer.
            const QPoint at = r.where->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, r.where->mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(r.where, &move);
            QCOMPARE(Main()->statusText(), QString(r.tip));
        }
    }

    void load_listsDevicesAndOpensThePorts() {
        // Chord Cue, touched at start-up, starts the input port, which brings the MIDI setup
        // window into being, hidden, with its ports.
        QVERIFY(App().forms.isLoaded("SetMIDIfrm"));
        QVERIFY(!Setup()->isVisible());
        QCOMPARE(Items(Combo("MidOutDevCmb")),
                 QStringList({"Tempolan Pro MIDI Out", "Synth A", "Synth B"}));
        QCOMPARE(Items(Combo("MidInDevCmb")), QStringList({"Keyboard", "Pad"}));
        QCOMPARE(Combo("MidInDevCmb")->toolTip(), QString());
        QCOMPARE(midi()->openOutputDevice, -1);
        QCOMPARE(midi()->openInputDevice, 0);
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("10"));
        QCOMPARE(App().midiSession.channel(), 9);
        QCOMPARE(In<QListWidget>("lst_sound_list")->count(), 136);
        QCOMPARE(In<QListWidget>("lst_sound_list")->item(0)->text(),
                 QString("Acoustic Grand Piano"));
        QCOMPARE(Combo("DnBtCombo")->currentText(), QString(" C4"));
        QCOMPARE(Combo("CountCombo")->currentText(), QString("    C#2"));
        QCOMPARE(Combo("DnBtCombo")->count(), 125);
        QVERIFY(In<QCheckBox>("MIDIthruCheck")->isChecked());
        QVERIFY(In<QWidget>("MidiInLED")->isHidden());
        QCOMPARE(In<QPushButton>("ResetMidiDevsBtn")->toolTip(), QString("reset MIDI system "));
    }

    void clicks_areNoteOnsOnTheClickChannel() {
        App().midiSession.playClick(true);
        App().midiSession.playClick(false);
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({153, 60, 100}), B({153, 37, 90})}));
        // The test buttons: Note On while pressed, Note Off reusing note and velocity.
        midi()->clearSent();
        QTest::mousePress(In<QPushButton>("TstCountCmd"), Qt::LeftButton);
        QTest::mouseRelease(In<QPushButton>("TstCountCmd"), Qt::LeftButton);
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({153, 37, 90}), B({137, 37, 90})}));
    }

    // The test note's Note Off ends the note the press started, also when other messages went
    // out while the button was held (here a keyboard's through THRU).
    void testNoteOff_endsItsOwnNoteWhateverWentOutMeanwhile() {
        Spin("SpinButton1", "down");  // channel 9
        QTest::mousePress(In<QPushButton>("TstDnBtCmd"), Qt::LeftButton);
        midi()->play(B({176, 7, 30}));
        ProcessInput();
        QTest::mouseRelease(In<QPushButton>("TstDnBtCmd"), Qt::LeftButton);
        QCOMPARE(midi()->sent,
                 (std::vector<MidiBytes>{B({152, 60, 100}), B({176, 7, 30}), B({136, 60, 100})}));
    }

    // The first use of the ports runs the hook once, before it goes on, also when the hook
    // itself uses them (as the setup window's load does).
    void session_firstUseRunsTheHookOnceBeforeItGoesOn() {
        FakeMidi backend;
        MidiSession session(backend);
        int hooks = 0;
        session.setFirstUseHook([&] {
            ++hooks;
            session.openOutput(0);
            session.startInput();
            session.send({176, 121, 0});
        });
        QVERIFY(backend.sent.empty());
        session.playClick(true);
        session.allNotesOff(0);
        QCOMPARE(hooks, 1);
        QCOMPARE(backend.openOutputDevice, 0);
        QCOMPARE(backend.sent.size(), std::size_t{2 + 128});
        QCOMPARE(backend.sent[0], B({176, 121, 0}));
        QCOMPARE(backend.sent[1], B({153, 60, 100}));
        // The reset's Note Offs carry the last velocity sent.
        QCOMPARE(backend.sent.back(), B({128, 127, 100}));
    }

    void clickNotesOutsideTheMidiRange_areNeverSent() {
        ChooseListEntry(Combo("DnBtCombo"), 124);  // the end marker: note 121
        ChooseListEntry(Combo("CountCombo"), 0);   // " A -2": note -3
        App().midiSession.playClick(true);
        QCOMPARE(App().midiSession.lastSent().data1, 121);
        QCOMPARE(App().midiSession.click(false).note, -3);
        App().midiSession.playClick(false);
        Combo("DnBtCombo")->setEditText("zz");  // typed over: no chosen entry, note -4
        QCOMPARE(App().midiSession.click(true).note, -4);
        App().midiSession.playClick(true);
        // Note 121 is a valid byte and goes out; -3 and -4 never reach the wire, and the note
        // last sent is still 121.
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({153, 121, 100})}));
        QCOMPARE(App().midiSession.lastSent().data1, 121);
    }

    void velocityBoxes_stayWithin0And127() {
        struct Case {
            const char* typed;
            const char* shown;
        } cases[] = {{"200", "127"}, {"-5", "0"}, {"", "0"}, {"12a", "12a"}, {"64", "64"}};
        for (const Case& c : cases) {
            Edit("DnBtVelTxt")->setText(c.typed);
            QCOMPARE(Edit("DnBtVelTxt")->text(), QString(c.shown));
        }
        Edit("CountVelTxt")->setText("127");
        Spin("SpinButton3", "up");
        QCOMPARE(Edit("CountVelTxt")->text(), QString("127"));
        Spin("SpinButton3", "down");
        QCOMPARE(Edit("CountVelTxt")->text(), QString("126"));
        Edit("DnBtVelTxt")->setText("12a");
        Spin("SpinButton2", "up");
        QCOMPARE(Edit("DnBtVelTxt")->text(), QString("13"));
    }

    void channelSpin_staysWithin1And16() {
        for (int i = 0; i < 8; ++i) Spin("SpinButton1", "up");
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("16"));
        QCOMPARE(App().midiSession.channel(), 15);
        for (int i = 0; i < 20; ++i) Spin("SpinButton1", "down");
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("1"));
        App().midiSession.playClick(true);
        QCOMPARE(midi()->sent.back(), B({144, 60, 100}));
    }

    void patchClicks_sendProgramChanges() {
        ClickPatch(0);
        QCOMPARE(midi()->sent.back(), B({201, 0}));
        ClickPatch(128);  // "GM Drums": program 128 lies beyond MIDI and is not sent
        QCOMPARE(midi()->sent.size(), std::size_t{1});
        Click("OOSelect");
        QCOMPARE(In<QListWidget>("lst_sound_list")->item(0)->text(), QString("Patch 00"));
        QCOMPARE(In<QListWidget>("lst_sound_list")->count(), 137);
        Click("SSCommand7");
        QCOMPARE(In<QListWidget>("lst_sound_list")->item(0)->text(), QString("Voice 01"));
        ClickPatch(5);
        QCOMPARE(midi()->sent.back(), B({201, 5}));
    }

    void thru_forwardsEveryMessageAndTheLightFollowsNotes() {
        Setup();
        midi()->play(B({144, 60, 100}));
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({144, 60, 100})}));
        QVERIFY(!In<QWidget>("MidiInLED")->isHidden());
        QCOMPARE(App().midiSession.lastReceived().status, 144);
        QCOMPARE(App().midiSession.lastReceived().data1, 60);
        midi()->play(B({176, 7, 100}));
        ProcessInput();
        QCOMPARE(midi()->sent.back(), B({176, 7, 100}));
        QVERIFY(!In<QWidget>("MidiInLED")->isHidden());
        midi()->play(B({192, 5}));
        ProcessInput();
        QCOMPARE(midi()->sent.back(), B({192, 5}));
        midi()->play(B({128, 60, 0}));
        ProcessInput();
        QVERIFY(In<QWidget>("MidiInLED")->isHidden());
        In<QCheckBox>("MIDIthruCheck")->click();
        midi()->clearSent();
        midi()->play(B({144, 62, 90}));
        ProcessInput();
        QVERIFY(midi()->sent.empty());
        QVERIFY(!In<QWidget>("MidiInLED")->isHidden());
    }

    // A message with no status first, one shorter than its status calls for and one of an
    // undefined status never arrive: nothing goes out, Chord Cue is told of no note, and the
    // message taken in last stays. Bytes beyond a message's own length are left out.
    void input_takesWholeDefinedMessagesOnly() {
        Setup();
        midi()->play(B({176, 7, 100}));
        ProcessInput();
        midi()->clearSent();
        QSignalSpy notes(&App().midiSession, &MidiSession::noteMessage);
        QSignalSpy realtime(&App().midiSession, &MidiSession::realtimeMessage);
        const MidiBytes dropped[] = {B({0x90}),       B({0x90, 60}), B({0xE0, 1}),      B({0xC0}),
                                     B({0xF2}),       B({0xF2, 5}),  B({0xF1}),         B({0xF3}),
                                     B({0x3C, 0x64}), B({0xF4}),     B({0xF5}),         B({0xF9}),
                                     B({0xFD}),       B({0xF7}),     B({0xF0, 1, 0xF7})};
        for (const MidiBytes& m : dropped) {
            midi()->play(m);
            QVERIFY2(App().midiSession.input().waitingCount() == 0,
                     QByteArray(reinterpret_cast<const char*>(m.data()),
                                static_cast<qsizetype>(m.size()))
                         .toHex(' ')
                         .constData());
        }
        ProcessInput();
        QVERIFY(midi()->sent.empty());
        QCOMPARE(notes.size(), 0);
        QCOMPARE(realtime.size(), 0);
        QCOMPARE(App().midiSession.lastReceived(), (MidiMessage{176, 7, 100}));
        midi()->play(B({0xC0, 5, 9}));
        midi()->play(B({0xF1, 0x21, 0x22}));
        midi()->play(B({0xF2, 1, 2}));
        midi()->play(B({0xFE, 3}));
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({0xC0, 5}), B({0xF1, 0x21}),
                                                       B({0xF2, 1, 2}), B({0xFE})}));
        QCOMPARE(App().midiSession.lastReceived(), (MidiMessage{0xFE, 0, 0}));
    }

    // A Note On with a data byte above 127 comes in and THRU hands it on, but the output
    // refuses it, so it is not the last message sent: NOTES OFF then sends its 128 Note Offs
    // with the velocity that went out before.
    void thru_aRefusedMessageIsNotTheLastSent() {
        Setup();
        midi()->play(B({144, 60, 100}));
        midi()->play(B({0x90, 0x3C, 0xC8}));
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({144, 60, 100})}));
        QCOMPARE(App().midiSession.lastSent(), (MidiMessage{144, 60, 100}));
        midi()->clearSent();
        Click("SSCommand1");
        QCOMPARE(midi()->sent.size(), std::size_t{128});
        QCOMPARE(midi()->sent.front(), B({128, 0, 100}));
        QCOMPARE(midi()->sent.back(), B({128, 127, 100}));
    }

    void aBurstOf10000Messages_isForwardedInOrder() {
        Setup();
        for (int i = 0; i < 10000; ++i) midi()->play(B({144, i % 128, 1 + i % 127}));
        ProcessInput();
        QCOMPARE(midi()->sent.size(), std::size_t{10000});
        for (int i = 0; i < 10000; ++i)
            QCOMPARE(midi()->sent[static_cast<std::size_t>(i)][1], i % 128);
        // THRU plays at once: no message waits for a due time.
        QVERIFY(std::all_of(midi()->sentDue.begin(), midi()->sentDue.end(),
                            [](auto d) { return d == 0; }));
        QCOMPARE(App().midiSession.input().waitingCount(), 0);
    }

    // The queue holds a fixed number of messages: a longer burst keeps the first ones whole
    // and in order, drops the rest, and the queue takes messages again once emptied.
    void aBurstBeyondTheInputQueue_keepsWhatFitsInOrder() {
        Setup();
        const int capacity = static_cast<int>(MidiInputQueue::kCapacity);
        for (int i = 0; i < capacity + 5000; ++i)
            midi()->play(B({144, i % 128, 1 + (i / 128) % 127}));
        QCOMPARE(App().midiSession.input().waitingCount(), capacity);
        ProcessInput();
        QCOMPARE(midi()->sent.size(), static_cast<std::size_t>(capacity));
        for (int i = 0; i < capacity; ++i)
            QCOMPARE(midi()->sent[static_cast<std::size_t>(i)],
                     B({144, i % 128, 1 + (i / 128) % 127}));
        midi()->clearSent();
        midi()->play(B({176, 7, 1}));
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({176, 7, 1})}));
    }

    // Messages arriving while the port is stopped are dropped; closing it clears what waits;
    // SysEx is skipped and one-byte messages pass; errors come as Error.
    void inputPort_stoppedClosedSysExAndErrors() {
        Setup();
        MIDIInput* in = &App().midiSession.input();
        in->stop();
        midi()->play(B({144, 60, 100}));
        QCOMPARE(in->waitingCount(), 0);
        in->start();
        midi()->play(B({240, 67, 16, 247}));
        midi()->play(B({248}));
        midi()->play(B({144, 61, 100}));
        QCOMPARE(in->waitingCount(), 2);
        QCOMPARE(in->currentStatus(), 248);
        QCOMPARE(in->currentData1(), 0);
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({248}), B({144, 61, 100})}));
        QCOMPARE(in->waitingCount(), 0);
        QCOMPARE(in->currentStatus(), 0);

        midi()->play(B({144, 62, 100}));
        in->close();
        QCOMPARE(in->waitingCount(), 0);
        in->open();
        midi()->clearSent();
        ProcessInput();
        QVERIFY(midi()->sent.empty());

        QSignalSpy errors(in, &MIDIInput::Error);
        midi()->fail(3, "device gone");
        ProcessInput();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors[0][0].toInt(), 3);
        QCOMPARE(errors[0][1].toString(), QString("device gone"));
    }

    void notesOff_sends128NoteOffsOnChannel1() {
        App().midiSession.playClick(false);  // leaves velocity 90 held
        midi()->clearSent();
        Click("SSCommand1");
        QCOMPARE(midi()->sent.size(), std::size_t{128});
        QCOMPARE(midi()->sent.front(), B({128, 0, 90}));
        QCOMPARE(midi()->sent.back(), B({128, 127, 90}));
    }

    void closeMidi_thenAChoiceAppliesOnlyFromTheOwnPort() {
        Click("MIDIoffBtn");
        QCOMPARE(midi()->openOutputDevice, -2);
        QCOMPARE(midi()->openInputDevice, -2);
        App().midiSession.playClick(true);
        QVERIFY(midi()->sent.empty());
        ChooseListEntry(Combo("MidOutDevCmb"), 1);  // was on device -1: applied
        QCOMPARE(midi()->openOutputDevice, 0);
        Click("MIDIoffBtn");
        ChooseListEntry(Combo("MidOutDevCmb"), 2);  // was on device 0 and closed: not applied
        QCOMPARE(midi()->openOutputDevice, -2);
        ChooseListEntry(Combo("MidInDevCmb"), 1);
        QCOMPARE(midi()->openInputDevice, 1);
    }

    void totalReset_recreatesTheWindowWithItsDefaults() {
        Spin("SpinButton1", "down");
        Click("OOSelect");
        Edit("DnBtVelTxt")->setText("50");
        QPointer<SetMIDIfrm> before = Setup();
        Click("ResetMidiDevsBtn");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(before.isNull());
        QVERIFY(Setup()->isVisible());
        QCOMPARE(In<QLabel>("MetMidiChLbl")->text(), QString("10"));
        QCOMPARE(In<QListWidget>("lst_sound_list")->item(0)->text(),
                 QString("Acoustic Grand Piano"));
        QCOMPARE(Edit("DnBtVelTxt")->text(), QString("100"));
        QCOMPARE(midi()->openOutputDevice, -1);
        QCOMPARE(midi()->openInputDevice, 0);
    }

    void okAndClose_onlyHideTheWindow() {
        Setup()->show();
        QPointer<SetMIDIfrm> w = Setup();
        Click("SSCommand3");
        QVERIFY(!w->isVisible());
        w->show();
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w.isNull() && !w->isVisible());
        QCOMPARE(midi()->openOutputDevice, -1);
    }

    void noMidiSystem_opensWithEmptyListsAndNothingFails() {
        // A program started on a MIDI system without devices.
        run_.reset();
        auto empty = std::make_unique<FakeMidi>();
        empty->outputs.clear();
        empty->inputs.clear();
        ProgramRun::Options options;
        options.midi = std::move(empty);
        run_ = std::make_unique<ProgramRun>(std::move(options));
        Setup()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Setup()));
        QComboBox* in = Combo("MidInDevCmb");
        QCOMPARE(in->count(), 0);
        QCOMPARE(Combo("MidOutDevCmb")->count(), 1);
        // The empty input list shows its prompt, green on the black, and its tip says why.
        QCOMPARE(in->placeholderText(), QString("Select MIDI In Device >>>"));
        const QImage seen = in->grab().toImage();
        int green = 0;
        for (int y = 0; y < seen.height(); ++y)
            for (int x = 0; x < seen.width() - 30; ++x) {  // the text, not the arrow
                const QColor c = seen.pixelColor(x, y);
                if (c.green() > 160 && c.red() < 100 && c.blue() < 100) ++green;
            }
        QVERIFY2(green > 20, qPrintable(QString("%1 green pixels").arg(green)));
        QCOMPARE(in->toolTip(), QString("No MIDI input device found"));
        App().midiSession.playClick(true);
        Click("SSCommand1");
        Click("MIDIoffBtn");
        Click("ResetMidiDevsBtn");
        QVERIFY(Setup()->isVisible());
    }
};

QTEST_MAIN(MidiTest)
#include "midi_test.moc"
