// The program with its real MIDI system when MIDI is not there or goes away: no server at
// all, and a JACK server that stops while the program runs. Nothing may fail or stop the
// program; the metronome falls back to the beep when no MIDI click can be heard.
#include <unistd.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <optional>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "jack_server.h"
#include "model/metronome.h"
#include "model/timing_model.h"
#include "platform/midi_backend.h"
#include "platform/sound_player.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {
template <class T = QWidget>
T* In(const char* name) {
    return Setup()->findChild<T*>(name);
}

// Runs the program on the real MIDI system for one test.
struct RealMidiRun {
    std::unique_ptr<ProgramRun> run;
    FakeSound* sound;
    RealMidiRun() {
        ProgramRun::Options options;
        options.midi = MakeRtMidiBackend();
        run = std::make_unique<ProgramRun>(std::move(options));
        sound = run->sound;
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
    }
    void exercise() {
        Setup()->show();
        App().midiSession.playClick(true);
        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        Main()->toggleMetronome();
        for (int i = 0; i < 3; ++i) App().metronome.regT()->tick();
        QTest::mouseClick(In<QPushButton>("SSCommand1"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(In<QPushButton>("MIDIoffBtn"), Qt::LeftButton);
        Main()->toggleMetronome();
    }
};

// Whether a click played now reaches the listener on the server that runs now: the program's
// output really works. Played again until one arrives or ten seconds pass, since a new
// connection carries events only from the server's next cycle on.
bool ClickArrives(JackRecorder& listener) {
    if (!App().midiSession.output().isOpen() || !listener.connectFrom(kOwnOutputName)) return false;
    const std::vector<unsigned char> click{153, 60, 100};  // the downbeat's defaults
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000) {
        App().midiSession.playClick(true);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
            for (const auto& e : listener.take())
                if (e.bytes == click) return true;
        }
    }
    return false;
}

// The MIDI setup's total reset, which opens the ports afresh on the server that runs now (the
// program keeps a server's answer only for a quarter of a second).
void TotalReset() {
    QTest::qWait(300);
    Setup()->show();
    QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A server started after a failure, a listener on it and the total reset: a click arrives.
bool RecoversOnANewServer(TestJackServer& server, const char* tag) {
    if (!server.start(tag)) return false;
    JackRecorder listener;
    if (!listener.open("listener")) return false;
    TotalReset();
    return ClickArrives(listener);
}
}  // namespace

class MidiFailures : public QObject {
    Q_OBJECT
  private slots:
    void noMidiSystem_setupOpensEmptyAndTheMetronomeBeeps() {
        qputenv("JACK_DEFAULT_SERVER", "tempolan-nobody-here");
        RealMidiRun run;
        Setup()->show();
        QCOMPARE(In<QComboBox>("MidInDevCmb")->count(), 0);
        QCOMPARE(In<QComboBox>("MidOutDevCmb")->count(), 1);  // the program's own port's entry
        QVERIFY(!App().midiSession.output().isOpen());
        Main()->toggleMetronome();
        App().metronome.regT()->tick();
        App().metronome.regT()->tick();
        QCOMPARE(run.sound->beeps, 3);
        Main()->toggleMetronome();
        run.exercise();
        TestJackServer server;
        QVERIFY2(RecoversOnANewServer(server, "after-none"), "no click arrived after the reset");
    }

    void serverStoppingWhileRunning_leavesTheProgramRunning() {
        TestJackServer server;
        QVERIFY2(server.start("stopping"), qPrintable(server.failure()));
        RealMidiRun run;
        Setup();
        QVERIFY(App().midiSession.output().isOpen());
        server.process.terminate();
        QVERIFY(server.process.waitForFinished(20000));
        run.exercise();
        QVERIFY(Main()->isVisible());
        QVERIFY2(RecoversOnANewServer(server, "stopping"), "no click arrived after the reset");
    }

    // A JACK server started while the program runs is there after the MIDI setup's total
    // reset: the program keeps a server's answer only for a quarter of a second.
    void serverStartedAfterTheProgram_isFoundAtTotalReset() {
        qputenv("JACK_DEFAULT_SERVER", "tempolan-late");
        QElapsedTimer sinceStart;
        sinceStart.start();
        RealMidiRun run;
        QVERIFY(!App().midiSession.output().isOpen());
        TestJackServer server;
        QVERIFY2(server.start("late"), qPrintable(server.failure()));
        JackRecorder listener;
        QVERIFY(listener.open("listener"));
        if (sinceStart.elapsed() < 300) QTest::qWait(static_cast<int>(300 - sinceStart.elapsed()));
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(App().midiSession.output().isOpen());
        QVERIFY(In<QComboBox>("MidInDevCmb")
                    ->findText(QString::fromStdString(listener.midiOutName()), Qt::MatchContains) >=
                0);
        QVERIFY2(ClickArrives(listener), "no click arrived after the reset");
    }

    // The server killed outright (no goodbye to its clients) while the metronome clicks into
    // it and while 10 000 notes flow from a keyboard through THRU: the program goes on, the
    // metronome keeps counting, the tempo and time signature stay as they were, and the MIDI
    // setup can be reset afterwards.
    void serverKilledWhileClickingAndPassingNotes_leavesTheProgramRunning() {
        TestJackServer server;
        QVERIFY2(server.start("killed"), qPrintable(server.failure()));
        JackRecorder keyboard;
        QVERIFY(keyboard.open("keyboard"));
        RealMidiRun run;
        QVERIFY(App().midiSession.output().isOpen());
        QVERIFY(keyboard.connectFrom(kOwnOutputName));
        QVERIFY(ChooseMidiInput(keyboard.midiOutName()));
        // A new connection carries events from the server's next cycle on: wait for a round
        // trip through the program.
        bool through = false;
        QElapsedTimer waited;
        waited.start();
        while (!through && waited.elapsed() < 10'000) {
            keyboard.send({176, 120, 0});
            for (int i = 0; i < 20 && !through; ++i) {
                QTest::qWait(10);
                for (const auto& e : keyboard.take()) through |= e.bytes[0] == 176;
            }
        }
        QVERIFY2(through, "no round trip through the program within 10 s");
        const QString tempo = Main()->findChild<QLineEdit*>("TempoTxt")->text();
        const TimingState timing = App().timing.state;

        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        Main()->toggleMetronome();
        std::size_t passed = 0;  // notes back through THRU before the kill
        int sent = 0;
        bool killed = false;
        int ticks = 1;
        QElapsedTimer limit;
        limit.start();
        while (sent < 10'000 && limit.elapsed() < 60'000) {
            for (int i = 0; i < 100; ++i, ++sent)
                keyboard.send({static_cast<unsigned char>(sent % 2 ? 128 : 144),
                               static_cast<unsigned char>(36 + sent / 2 % 48), 100});
            // The clicks go out in order with the notes, each on its due moment: the metronome
            // ticks as its timer would, every 500 ms at 120 bpm.
            if (limit.elapsed() >= ticks * 500) {
                App().metronome.regT()->tick();
                ++ticks;
            }
            // Waiting lets the JACK clients' threads run (a loop that only polls for events can
            // keep them from their cycles on a machine of two cores).
            QTest::qWait(2);
            if (!killed) {
                for (const auto& e : keyboard.take())
                    if (e.bytes[0] == 128 || e.bytes[0] == 144) ++passed;
            }
            if (!killed && sent >= 5'000 && passed > 0) {
                killed = true;
                server.process.kill();
                server.process.waitForFinished(20000);
                QCOMPARE(server.process.state(), QProcess::NotRunning);
                // Every client of the process hears of it: the keyboard, and the program's
                // input, whose loss brings up Chord Cue's warning.
                QTRY_VERIFY(keyboard.lost());
                QTRY_VERIFY(Window("CQ1Frm")
                                ->findChild<QLabel*>("noMIDIlbl")
                                ->isVisibleTo(Window("CQ1Frm")));
            }
        }
        QCOMPARE(sent, 10'000);
        QVERIFY2(passed > 0, "no note came back through THRU before the server was killed");
        // The first new client (here the input reopening on the keyboard's entry) makes the
        // JACK library free the clients of the lost server, the output's among them: the clicks
        // that follow and the change of output must not reach it.
        QVERIFY(ChooseMidiInput(keyboard.midiOutName()));
        App().metronome.regT()->tick();
        auto* outputs = In<QComboBox>("MidOutDevCmb");
        outputs->setCurrentIndex(0);
        emit outputs->activated(0);
        App().metronome.regT()->tick();
        for (int i = 0; i < 4; ++i) {
            App().metronome.regT()->tick();
            QCoreApplication::processEvents();
        }
        QVERIFY(Main()->isVisible());
        QCOMPARE(Main()->findChild<QLineEdit*>("TempoTxt")->text(), tempo);
        QCOMPARE(App().timing.state.BeatsPerBar, timing.BeatsPerBar);
        QCOMPARE(App().timing.state.DelayMs, timing.DelayMs);
        Main()->toggleMetronome();
        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        run.exercise();
        QVERIFY2(RecoversOnANewServer(server, "killed"), "no click arrived after the reset");
    }

    // The server killed while the metronome's audio click plays into it through the real
    // sound player: the program goes on, new JACK clients of the program (the MIDI setup's
    // total reset) leave the player's lost stream alone, and the metronome can be stopped and
    // started again and the program ended.
    void serverKilledWhileTheAudioClickPlays_leavesTheProgramRunning() {
        TestJackServer server;
        QVERIFY2(server.start("killed-audio"), qPrintable(server.failure()));
        JackRecorder listener;
        QVERIFY(listener.open("listener", true));
        QTemporaryDir folder;  // the program's folder, with its click sounds
        for (const char* click : {"a.wav", "b.wav"})
            QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/" + click,
                                folder.filePath(click)));
        ProgramRun::Options options;
        options.folder = folder.path();
        options.midi = MakeRtMidiBackend();
        options.sound = MakeAudioPlayer();
        ProgramRun run(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        const QString tempo = Main()->findChild<QLineEdit*>("TempoTxt")->text();
        Main()->findChild<QAction*>("AudiOutMnu")->trigger();
        QVERIFY(App().metronome.state.AudioClick);
        Main()->toggleMetronome();
        QVERIFY2(listener.connectFrom("Tempolan Pro", true),
                 "the click's stream is not on the server");
        // Ticks by hand carry their due moments, half a second apart from the start: the
        // clicks sound then.
        App().metronome.regT()->tick();
        App().metronome.regT()->tick();
        QTest::qWait(1500);
        QVERIFY2(!JackRecorder::onsets(listener.takeAudio(), 0).empty(), "no click was heard");

        server.process.kill();
        server.process.waitForFinished(20000);
        QCOMPARE(server.process.state(), QProcess::NotRunning);
        QTRY_VERIFY(listener.lost());
        QTest::qWait(500);  // the player's stream hears of it on a thread of its own
        for (int i = 0; i < 4; ++i) {
            App().metronome.regT()->tick();
            QCoreApplication::processEvents();
        }
        Setup()->show();
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Main()->toggleMetronome();
        Main()->toggleMetronome();
        for (int i = 0; i < 4; ++i) {
            App().metronome.regT()->tick();
            QCoreApplication::processEvents();
        }
        Main()->toggleMetronome();
        QVERIFY(Main()->isVisible());
        QCOMPARE(Main()->findChild<QLineEdit*>("TempoTxt")->text(), tempo);
        QVERIFY2(RecoversOnANewServer(server, "killed-audio"), "no click arrived after the reset");
    }

    // No sound system at all (no JACK or PulseAudio server, an ALSA without devices): the real
    // player knows it cannot sound, so the beep stands in, and neither it nor the libraries
    // it asks write a word on the terminal.
    void noSoundSystem_thePlayerCannotSoundAndSaysNothing() {
        QTemporaryDir scratch;
        const QString alsaConfig = scratch.filePath("asound.conf");  // no devices defined
        QFile(alsaConfig).open(QIODevice::WriteOnly);
        const std::pair<const char*, QByteArray> environment[] = {
            {"JACK_DEFAULT_SERVER", "tempolan-nobody-here"},
            {"PULSE_SERVER", QFile::encodeName(scratch.filePath("no-pulse"))},
            {"PIPEWIRE_REMOTE", "tempolan-no-pipewire"},
            {"ALSA_CONFIG_PATH", QFile::encodeName(alsaConfig)}};
        std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
        for (const auto& [name, value] : environment) {
            saved.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                     : std::nullopt);
            qputenv(name, value);
        }
        QFile terminal(scratch.filePath("stderr"));
        QVERIFY(terminal.open(QIODevice::ReadWrite));
        std::fflush(stderr);
        const int kept = dup(2);
        dup2(terminal.handle(), 2);
        bool canSound = true;
        {
            std::unique_ptr<SoundPlayer> player = MakeAudioPlayer([] {});
            player->prepare({});
            canSound = player->canSound();
        }
        std::fflush(stderr);
        dup2(kept, 2);
        close(kept);
        for (const auto& [name, value] : saved) value ? qputenv(name, *value) : qunsetenv(name);
        QVERIFY(!canSound);
        const QByteArray said = terminal.readAll();
        QVERIFY2(said.isEmpty(), said.constData());
    }
};

QTEST_MAIN(MidiFailures)
#include "midi_failure_test.moc"
