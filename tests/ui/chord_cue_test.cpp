// Chord Cue over a recording MIDI system: notes played into the program's input reach the
// window through the MIDI routing while it is shown, and it shows the chord, the sign, the
// last note and the key markers; resets, the five-second check, the no-input warning, the
// keyboard view, the tempo panel and the metronome button, and the layout.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "ui/chord_cue/cq1_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

CQ1Frm* Cue() {
    return App().forms.find<CQ1Frm>();
}
template <class T = QWidget>
T* In(const char* name) {
    return Cue()->findChild<T*>(name);
}
QString Caption(const char* name) {
    return In<QLabel>(name)->text();
}
// The markers shown, as pitch classes.
QList<int> Markers() {
    QList<int> shown;
    for (int pc = 0; pc < 12; ++pc)
        if (!In(qPrintable(QString("KI(%1)").arg(pc)))->isHidden()) shown << pc;
    return shown;
}

}  // namespace

class ChordCueTest : public ShownProgramTest {
    Q_OBJECT
    FakeMidi* midi() { return run_->midi; }
    // Plays messages into the program's input, as a keyboard would, and lets them arrive.
    void play(std::initializer_list<MidiBytes> messages) {
        for (const MidiBytes& m : messages) midi()->play(m);
        QCoreApplication::processEvents();
    }
    void open() {
        Main()->findChild<QAction*>("ChordCueMnu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(Cue()));
    }

  private slots:
    void startUp_createsItHiddenWithTheTempoPanelFilled() {
        QVERIFY(Cue());
        QVERIFY(!Cue()->isVisible());
        QCOMPARE(Cue()->windowTitle(), QString("Tempolan Pro - ChordCue"));
        QCOMPARE(Caption("TEMPD"), QString("120"));
        QCOMPARE(Caption("CurrntNoteDisply"), QString("="));
        // Notes reach it only while it is shown.
        play({B({144, 60, 100})});
        QCOMPARE(Caption("CurrntNoteDisply"), QString("="));
        QVERIFY(App().state.Chords.Held() == 0);
    }

    void notes_nameTheChordShowTheSignAndTheMarkers() {
        open();
        play({B({144, 60, 100}), B({145, 64, 90}), B({159, 67, 1})});
        QCOMPARE(Caption("ChrdRootLbl"), QString("C"));
        QCOMPARE(Caption("MajMinLbl"), QString());
        QCOMPARE(Caption("CurrntNoteDisply"), QString("G"));
        QCOMPARE(Markers(), QList<int>({0, 4, 7}));
        QVERIFY(In("ShaFlaImg")->isHidden());
        // Releases by Note On with velocity 0 count as presses; Note Offs release.
        play({B({128, 60, 0}), B({128, 64, 0}), B({128, 67, 0}), B({144, 70, 100})});
        QCOMPARE(Caption("ChrdRootLbl"), QString("B"));
        QCOMPARE(Caption("CurrntNoteDisply"), QString("A#"));
        QVERIFY(!In("ShaFlaImg")->isHidden());
        QCOMPARE(In<QLabel>("ShaFlaImg")->pixmap().toImage(),
                 In<QLabel>("Image2")->pixmap().toImage());
        QCOMPARE(Markers(), QList<int>({10}));
        // A control change is not a note.
        play({B({176, 7, 100}), B({128, 70, 0})});
        QCOMPARE(Caption("ChrdRootLbl"), QString());
        QCOMPARE(Caption("CurrntNoteDisply"), QString("A#"));
        QCOMPARE(Markers(), QList<int>());
    }

    // Bad input from a keyboard: stray Note Offs, releases sent as Note Ons of velocity 0,
    // notes on all sixteen channels and 10 000 notes in one burst. Every message is taken in
    // and the display ends where the note memory's rules put it.
    void badInput_aBurstOfOddNotesLeavesTheDisplayByTheRules() {
        open();
        ChordMemory expected;
        std::vector<MidiBytes> burst;
        for (int i = 0; i < 10000; ++i) {
            const int channel = i % 16;
            const int note = (i * 7) % 128;
            const bool off = i % 5 == 0;
            burst.push_back(B({(off ? 128 : 144) + channel, note, i % 3 == 0 ? 0 : 90}));
        }
        for (const MidiBytes& m : burst) {
            midi()->play(m);
            expected.GetInNote(m[0], m[1]);
        }
        QCoreApplication::processEvents();
        QCOMPARE(App().midiSession.input().waitingCount(), 0);
        const ChordReading shown = expected.MidiChordSort();
        QCOMPARE(App().state.Chords.NoteCounts(), expected.NoteCounts());
        QCOMPARE(Caption("ChrdRootLbl"),
                 QString::fromUtf8(shown.Name.Root.data(), shown.Name.Root.size()));
        QCOMPARE(Caption("MajMinLbl"),
                 QString::fromUtf8(shown.Name.Quality.data(), shown.Name.Quality.size()));
        QList<int> held;
        for (int pc = 0; pc < 12; ++pc)
            if (shown.Held & (1u << pc)) held << pc;
        QCOMPARE(Markers(), held);
        // The next five-second check clears what is stuck.
        Cue()->checkNoteMemory();
        QCOMPARE(Markers(), QList<int>());
    }

    void hiddenKeyboardView_keepsReleasedMarkersUntilTheNextNote() {
        open();
        play({B({144, 62, 100}), B({144, 66, 100})});
        QTest::mouseClick(In("CueBtnIn"), Qt::LeftButton);
        QVERIFY(!In("KeyView")->isVisible() && In("CueBtnOut")->isVisible());
        play({B({128, 62, 0})});
        QCOMPARE(Markers(), QList<int>({2, 6}));
        QTest::mouseClick(In("CueBtnOut"), Qt::LeftButton);
        QVERIFY(In("KeyView")->isVisible() && !In("CueBtnOut")->isVisible());
        QCOMPARE(Markers(), QList<int>({2, 6}));
        play({B({144, 69, 100})});
        QCOMPARE(Markers(), QList<int>({6, 9}));
    }

    void resets_byAnyKeyOnTheHiddenButtonAndByAClickOnTheKeyboard() {
        open();
        for (int way = 0; way < 2; ++way) {
            play({B({144, 60, 100}), B({144, 64, 100})});
            midi()->clearSent();
            if (way == 0) {
                In<QPushButton>("CQRstBtn")->setFocus();
                QTest::keyClick(In("CQRstBtn"), Qt::Key_Z);
            } else {
                QTest::mouseClick(In("KeyHotOverlay"), Qt::RightButton);
            }
            QCOMPARE(midi()->sent.size(), std::size_t{128});
            QCOMPARE(midi()->sent.front()[0], 128);
            QCOMPARE(midi()->sent.back()[1], 127);
            QCOMPARE(Markers(), QList<int>());
            QCOMPARE(Caption("ChrdRootLbl"), QString("E"));  // captions stay until the next note
            QCOMPARE(App().state.Chords.Held(), PitchClassSet{0});
        }
    }

    void fiveSecondCheck_resetsNineHeldNotesAndEightAtTheFifthCheck() {
        open();
        for (int n = 0; n < 9; ++n) midi()->play(B({144, 60 + n, 100}));
        QCoreApplication::processEvents();
        midi()->clearSent();
        Cue()->checkNoteMemory();
        QCOMPARE(midi()->sent.size(), std::size_t{128});
        QCOMPARE(Markers(), QList<int>());
        QVERIFY(In("CQRstBtn")->hasFocus());
        for (int n = 0; n < 8; ++n) midi()->play(B({144, 60 + n, 100}));
        QCoreApplication::processEvents();
        midi()->clearSent();
        for (int check = 1; check <= 4; ++check) Cue()->checkNoteMemory();
        QVERIFY(midi()->sent.empty());
        Cue()->checkNoteMemory();
        QCOMPARE(midi()->sent.size(), std::size_t{128});
        // The check runs from the first activation.
        QVERIFY(Cue()->memoryTimer()->isActive());
        QCOMPARE(Cue()->memoryTimer()->interval(), 5000);
    }

    void noMidiInput_untilANoteOfAnotherName() {
        open();
        play({B({144, 64, 100})});
        midi()->fail(kMidiInputLost, "gone");
        QCoreApplication::processEvents();
        QVERIFY(In("noMIDIlbl")->isVisible());
        QCOMPARE(Caption("noMIDIlbl"), QString("NO  MIDI  INPUT"));
        QVERIFY(!In("ChrdRootLbl")->isVisible() && !In("MajMinLbl")->isVisible());
        play({B({144, 76, 100})});  // E again: the warning stays
        QVERIFY(In("noMIDIlbl")->isVisible());
        play({B({144, 67, 100})});
        QVERIFY(!In("noMIDIlbl")->isVisible());
        QVERIFY(In("ChrdRootLbl")->isVisible() && In("MajMinLbl")->isVisible());
        // Choosing an input device after input was seen brings the display back too.
        midi()->fail(kMidiInputFailed, "failed");
        QCoreApplication::processEvents();
        QVERIFY(In("noMIDIlbl")->isVisible());
        auto* inputs = Setup()->findChild<QComboBox*>("MidInDevCmb");
        inputs->setCurrentIndex(1);
        emit inputs->activated(1);
        QVERIFY(!In("noMIDIlbl")->isVisible());
    }

    void metronomeButtonTwice_startsAndStopsWithThePanelOpen() {
        open();
        QTest::mouseClick(In("SSCommand5"), Qt::LeftButton);
        QVERIFY(App().metronome.isRunning());
        QVERIFY(In("TSDISP")->isVisible() && In("FlashPanel")->isVisible());
        App().metronome.regT()->tick();
        QCOMPARE(In("MFlsh")->palette().color(QPalette::Window), QColor(255, 0, 0));
        QTest::mouseClick(In("SSCommand5"), Qt::LeftButton);
        QVERIFY(!App().metronome.isRunning());
        QVERIFY(In("TSDISP")->isVisible());
        QVERIFY(!In("FlashPanel")->isVisible());
        // The panel's close button shrinks and hides it; the metronome is left alone.
        QTest::mouseClick(In("SSCommand1"), Qt::LeftButton);
        QVERIFY(!In("TSDISP")->isVisible());
        QCOMPARE(In("TSDISP")->width(), Tw(125));
    }

    void tempoPanel_followsTheMainWindow() {
        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("99.9");
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("7");
        Control<QLineEdit>("MainFrm", "TSBtxt")->setText("8");
        QCOMPARE(Caption("TEMPD"), QString("99"));
        QCOMPARE(Caption("TSTD"), QString("7"));
        QCOMPARE(Caption("TSBD"), QString("8"));
    }

    void closingAndReopening_resetsTheMemoryAndTheControls() {
        open();
        play({B({144, 61, 100})});
        QTest::mouseClick(In("CQQuitBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!Cue());
        // Notes played meanwhile pass through untouched and do not bring it back.
        midi()->clearSent();
        play({B({144, 62, 100})});
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({144, 62, 100})}));
        QVERIFY(!Cue());
        midi()->clearSent();
        open();
        QCOMPARE(midi()->sent.size(), std::size_t{128});  // the reset of the new window
        QCOMPARE(Caption("CurrntNoteDisply"), QString("="));
        QCOMPARE(Markers(), QList<int>());
        QCOMPARE(App().state.Chords.Held(), PitchClassSet{0});
    }

    void layout_centresTheDisplayAndKeepsTheStripAtTheBottom() {
        open();
        Cue()->resize(Tw(12000), Tw(8000));
        QCoreApplication::processEvents();
        QCOMPARE(In("SSPanel1")->width(), Cue()->width());
        QCOMPARE(In("SSPanel1")->geometry().bottom() + 1, Cue()->height());
        QCOMPARE(In("SSPanel2")->x(), Tw(ToTwips(Cue()->width()) / 2 + 1 - 7770 / 2.0));
        QVERIFY(!In("SSPanel4")->isHidden());  // 11805 twips fit an 800-pixel screen
    }

    // From the first showing on, maximised, restored and in any size, the strip reaches the
    // window's bottom edge with no black under it, and the reset button is never in sight.
    void layout_noBandUnderTheStrip_resetButtonNeverSeen() {
        open();
        auto check = [](const char* when) {
            QCoreApplication::processEvents();
            QWidget* strip = In("SSPanel1");
            QVERIFY2(strip->geometry().bottom() + 1 == Cue()->height(), when);
            const QImage seen = Cue()->grab().toImage();
            const QColor bottom = seen.pixelColor(seen.width() / 2, seen.height() - 3);
            QVERIFY2(bottom != QColor(Qt::black), when);
            QVERIFY2(!Cue()->rect().intersects(In("CQRstBtn")->geometry()), when);
        };
        check("first showing");
        Cue()->showMaximized();
        check("maximised");
        Cue()->showNormal();
        check("restored");
        Cue()->resize(Tw(7800), Tw(12000));
        check("taller than the button's place");
        QVERIFY(In("CQRstBtn")->focusPolicy() & Qt::TabFocus);
    }
};

QTEST_MAIN(ChordCueTest)
#include "chord_cue_test.moc"
