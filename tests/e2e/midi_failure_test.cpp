// The program with its real MIDI system when MIDI is not there or goes away: no server at
// all, and a JACK server that stops while the program runs. Nothing may fail or stop the
// program; the metronome falls back to the beep when no MIDI click can be heard.
#include <QComboBox>
#include <QProcess>
#include <QtTest>

#include "jack_recorder.h"
#include "platform/midi_backend.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/main/main_frm.h"
#include "../ui/ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {
template <class T = QWidget>
T* In(const char* name) { return Setup()->findChild<T*>(name); }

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
        Setup()->MBtTop();
        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        Main()->MetroOnOff();
        for (int i = 0; i < 3; ++i) App().metronome.regT()->tick();
        QTest::mouseClick(In<QPushButton>("SSCommand1"), Qt::LeftButton);
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::mouseClick(In<QPushButton>("MIDIoffBtn"), Qt::LeftButton);
        Main()->MetroOnOff();
    }
};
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
        QVERIFY(!Setup()->output()->isOpen());
        Main()->MetroOnOff();
        App().metronome.regT()->tick();
        App().metronome.regT()->tick();
        QCOMPARE(run.sound->beeps, 3);
        Main()->MetroOnOff();
        run.exercise();
        QVERIFY(!App().state.Ended);
    }

    void serverStoppingWhileRunning_leavesTheProgramRunning() {
        const QString name = QString("tempolan-stop-%1").arg(QCoreApplication::applicationPid());
        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JACK_NO_AUDIO_RESERVATION", "1");
        server.setProcessEnvironment(env);
        server.start("jackd", {"-n", name, "-r", "-d", "dummy", "-r", "48000", "-p", "256"});
        QVERIFY2(server.waitForStarted(), "jackd could not be started");
        QVERIFY(QProcess::execute("jack_wait", {"-s", name, "-w", "-t", "20"}) == 0);
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        {
            RealMidiRun run;
            Setup();
            QVERIFY(Setup()->output()->isOpen());
            server.terminate();
            QVERIFY(server.waitForFinished(20000));
            run.exercise();
            QVERIFY(!App().state.Ended);
            QVERIFY(Main()->isVisible());
        }
    }
};

QTEST_MAIN(MidiFailures)
#include "midi_failure_test.moc"
