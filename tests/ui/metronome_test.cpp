// The metronome in the main window: switching it on and off, its count, the three voices, the
// light, and its period following the tempo. Ticks are delivered by hand.
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "logic/timing/beat_count.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/widgets/ui_units.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QWidget* Picture(const char* name) {
    return Control<QWidget>("MainFrm", name);
}
QAction* Entry(const char* name) {
    return Main()->findChild<QAction*>(name);
}
void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) App().metronome.regT()->tick();
}

}  // namespace

class MetronomeTest : public ShownProgramTest {
    Q_OBJECT

  private slots:
    void cleanup() {
        HiTime::setClockForTest(nullptr);
        run_.reset();
    }

    void startAndStop_withThePictures() {
        QVERIFY(!App().metronome.regT()->isEnabled());
        QTest::mouseClick(Picture("MetBtnUp"), Qt::LeftButton);
        QVERIFY(App().metronome.regT()->isEnabled());
        QVERIFY(Picture("MetBtnDn")->isVisible() && !Picture("MetBtnUp")->isVisible());
        QVERIFY(Entry("MetroMnu")->isChecked());
        QCOMPARE(App().metronome.regT()->interval(), 500.0);
        Tick();
        QCOMPARE(Main()->ledColour(), FromColourValue(kLedBeat));
        QTest::mouseClick(Picture("MetBtnDn"), Qt::LeftButton);
        QVERIFY(!App().metronome.regT()->isEnabled());
        QVERIFY(Picture("MetBtnUp")->isVisible() && !Picture("MetBtnDn")->isVisible());
        QCOMPARE(Main()->ledColour(), FromColourValue(kLedRest));
        QVERIFY(!Entry("MetroMnu")->isChecked());
    }

    // Switched through the metronome itself (as Chord Cue and a followed transport do), at the
    // main window's tempo and QTZ, with the main window's switch and menu entry following it.
    void switchedByAnyone_theMainWindowFollows() {
        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("90");
        App().metronome.toggle();
        QVERIFY(App().metronome.isRunning());
        QCOMPARE(App().metronome.regT()->interval(), 60000.0 / 90);
        QVERIFY(Picture("MetBtnDn")->isVisible() && !Picture("MetBtnUp")->isVisible());
        QVERIFY(Entry("MetroMnu")->isChecked());
        QSignalSpy stripHidden(&App().metronome, &Metronome::beatStripHidden);
        App().metronome.toggle();
        QVERIFY(!App().metronome.isRunning());
        QCOMPARE(stripHidden.count(), 1);
        QVERIFY(Picture("MetBtnUp")->isVisible() && !Picture("MetBtnDn")->isVisible());
        QVERIFY(!Entry("MetroMnu")->isChecked());
        App().metronome.setRunning(true);
        QVERIFY(Entry("MetroMnu")->isChecked());
        App().metronome.setRunning(false);
        QCOMPARE(stripHidden.count(), 1);  // only the toggle hides Chord Cue's strip
        QVERIFY(Picture("MetBtnUp")->isVisible() && !Entry("MetroMnu")->isChecked());
    }

    void beepVoice_oneOnTheDownbeatTwoOnCountBeats() {
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("3");
        Entry("MetroMnu")->trigger();
        QList<int> beeps;
        QList<QColor> leds;
        for (int i = 0; i < 4; ++i) {
            int before = run_->sound->beeps;
            Tick();
            beeps << run_->sound->beeps - before;
            leds << Main()->ledColour();
        }
        QCOMPARE(beeps, QList<int>({1, 2, 2, 1}));
        QCOMPARE(leds[0], FromColourValue(kLedBeat));
        QCOMPARE(leds[1], FromColourValue(kLedRest));
        QCOMPARE(App().metronome.state.BeatCount, 1);
    }

    void oneBeatBars_keepTheLightRed() {
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("1");
        Entry("MetroMnu")->trigger();
        Tick(3);
        QCOMPARE(run_->sound->beeps, 3);
        QCOMPARE(Main()->ledColour(), FromColourValue(kLedBeat));
    }

    void restart_beginsOnTheDownbeat_numeratorChangeEndsTheBar() {
        Entry("MetroMnu")->trigger();
        Tick(2);
        Entry("MetroMnu")->trigger();
        Entry("MetroMnu")->trigger();
        Tick();
        QCOMPARE(App().metronome.state.BeatCount, 1);
        Control<QLineEdit>("MainFrm", "TSTtxt")->setText("5");
        Tick();
        QCOMPARE(App().metronome.state.BeatCount, 5);
        Tick();
        QCOMPARE(App().metronome.state.BeatCount, 1);
    }

    void midiClick_sendsTheSetupWindowsNotes() {
        Entry("MidClikMnu")->trigger();
        QVERIFY(App().metronome.state.MidiClick);
        QVERIFY(Window("SetMIDIfrm")->isVisible());
        QVERIFY(Entry("MidClikMnu")->isChecked());
        Entry("MetroMnu")->trigger();
        Tick(4);
        QCOMPARE(run_->midi->sent, (std::vector<MidiBytes>{B({153, 60, 100}), B({153, 37, 90}),
                                                           B({153, 37, 90}), B({153, 37, 90})}));
        // Each click carries its tick's due time, so a timestamping MIDI system plays them a
        // period apart however late the ticks were handled.
        const std::vector<std::int64_t>& due = run_->midi->sentDue;
        QVERIFY(due[0] > 0);
        for (std::size_t i = 1; i < due.size(); ++i)
            QCOMPARE(due[i] - due[i - 1], std::int64_t{500'000'000});
        QCOMPARE(run_->sound->beeps, 0);
    }

    void audioClick_dropsTheMidiClickAndPlaysTheFilesOnTheirTicks() {
        Entry("MidClikMnu")->trigger();
        Entry("AudiOutMnu")->trigger();
        QVERIFY(!App().metronome.state.MidiClick && App().metronome.state.AudioClick);
        QVERIFY(!Entry("MidClikMnu")->isChecked() && Entry("AudiOutMnu")->isChecked());
        // The stream and both files are ready before the first tick.
        QCOMPARE(run_->sound->prepared.size(), std::size_t{1});
        QCOMPARE(run_->sound->prepared[0].size(), std::size_t{2});
        QVERIFY(QString::fromStdString(run_->sound->prepared[0][0]).endsWith("/a.wav"));
        QVERIFY(QString::fromStdString(run_->sound->prepared[0][1]).endsWith("/b.wav"));
        Entry("MetroMnu")->trigger();
        Tick(2);
        QCOMPARE(run_->sound->played.size(), std::size_t{2});
        QVERIFY(QString::fromStdString(run_->sound->played[0].first).endsWith("/a.wav"));
        QVERIFY(QString::fromStdString(run_->sound->played[1].first).endsWith("/b.wav"));
        QVERIFY(run_->sound->played[1].second > run_->sound->played[0].second);
        // Choosing the MIDI click again drops the audio click and opens the setup window.
        Entry("MidClikMnu")->trigger();
        QVERIFY(App().metronome.state.MidiClick && !App().metronome.state.AudioClick);
        // Dropping the voice while running leaves the beep.
        Entry("MidClikMnu")->trigger();
        Tick();
        QCOMPARE(run_->sound->beeps, 2);
    }

    // The ticks run on the MIDI output's clock while they go out by MIDI (the MIDI click, or
    // MIDI clock sent beside them), else on the steady clock the sound player goes by; a switch
    // keeps the next tick's moment.
    void ticksKeepToTheMidiOutputsClockWhileTheyGoOutByMidi() {
        HiTime* regT = App().metronome.regT();
        TimerClock* port = run_->midi->outputClock();
        Entry("MidClikMnu")->trigger();
        Entry("MetroMnu")->trigger();
        QCOMPARE(regT->clock(), port);
        Tick();
        QCOMPARE(run_->midi->sentDue.back(), regT->dueNs());
        const std::int64_t nextOnTheSteadyClock = port->toSteadyNs(regT->nextDueNs());
        Entry("AudiOutMnu")->trigger();
        QCOMPARE(regT->clock(), static_cast<TimerClock*>(nullptr));
        QCOMPARE(regT->nextDueNs(), nextOnTheSteadyClock);
        Tick();
        QCOMPARE(run_->sound->played.back().second, nextOnTheSteadyClock);
        Entry("SendClockMnu")->trigger();
        QCOMPARE(regT->clock(), port);
        Entry("SendClockMnu")->trigger();
        QCOMPARE(regT->clock(), static_cast<TimerClock*>(nullptr));
    }

    // A chosen voice that cannot sound leaves the beep to stand in for it, and the status line
    // says so once each time the voice is chosen.
    void silentVoice_theBeepStandsInAndTheStatusLineSaysSoOnce() {
        run_->sound->noDevice = true;
        struct Case {
            const char* menu;
            QString tip;
        } cases[] = {
            {"AudiOutMnu", " No sound device: the beep stands in for the audio click."},
            {"MidClikMnu", " No MIDI output: the beep stands in for the MIDI click."},
        };
        for (const Case& c : cases) {
            Entry(c.menu)->trigger();
            if (QString(c.menu) == "MidClikMnu") {
                QTest::mouseClick(Setup()->findChild<QPushButton*>("MIDIoffBtn"), Qt::LeftButton);
                run_->midi->clearSent();
            }
            Main()->setStatusText("");
            Main()->toggleMetronome();
            const int before = run_->sound->beeps;
            Tick(2);
            QCOMPARE(run_->sound->beeps - before, 3);  // the beep's own once, then twice
            QCOMPARE(Main()->statusText(), c.tip);
            Main()->setStatusText("");
            Tick();
            QCOMPARE(Main()->statusText(), QString());
            // Chosen again, the voice is told about again.
            Entry(c.menu)->trigger();
            Entry(c.menu)->trigger();
            Tick();
            QCOMPARE(Main()->statusText(), c.tip);
            Main()->toggleMetronome();
        }
        QVERIFY(run_->sound->played.empty());
        QVERIFY(run_->midi->sent.empty());
    }

    void periodFollowsTempoAndQtz_withoutRestartingTheCount() {
        Entry("MetroMnu")->trigger();
        Tick(2);
        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("180");
        QCOMPARE(App().metronome.regT()->interval(), 1000.0 / 3);
        Control<QComboBox>("MainFrm", "QuantFracCombo")->setCurrentIndex(2);  // x1/2
        QTest::mouseClick(Control<QCheckBox>("MainFrm", "MetCheck"), Qt::LeftButton);
        QCOMPARE(App().metronome.regT()->interval(), 1000.0 / 6);
        QCOMPARE(App().metronome.state.BeatCount, 2);
    }

    void lateTicksAfterAStall_countButStaySilent() {
        std::int64_t now = 0;
        HiTime::setClockForTest([&now] { return now; });
        Entry("MetroMnu")->trigger();  // starts at 0, 500 ms a tick
        now = 1500'000'000;            // the interface thread was busy for three periods
        App().metronome.regT()->deliverDue();
        QCOMPARE(App().metronome.state.BeatCount, 3);
        QCOMPARE(run_->sound->beeps, 2);  // only the third, on time, sounds (a count beat)
    }
};

QTEST_MAIN(MetronomeTest)
#include "metronome_test.moc"
