// The program's MIDI over PipeWire, reached through PipeWire's JACK library: the program's
// ports carry the same names in PipeWire's own graph as on a JACK server, and losing the
// PipeWire daemon while the program runs is survived as losing a JACK server is, with the
// program finding it again at the MIDI setup's total reset once it is back.
// Run by ctest with PipeWire's JACK library on the library path and the runtime folder of the
// headless PipeWire that scripts/test.sh starts (scripts/pipewire.sh).
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <set>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "platform/midi_backend.h"
#include "ui/main/main_frm.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

template <class T = QWidget>
T* In(const char* name) {
    return Setup()->findChild<T*>(name);
}

// A PipeWire daemon of the test's own beside the shared one (its own socket in the same
// runtime folder), made the one this process's clients reach while it lives.
class TestPipeWire {
  public:
    explicit TestPipeWire(QString name) : name_(std::move(name)) {}
    QProcess process;

    bool start() {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PIPEWIRE_CORE", name_);
        env.remove("LD_LIBRARY_PATH");
        process.setProcessEnvironment(env);
        const QString socket = qEnvironmentVariable("PIPEWIRE_RUNTIME_DIR") + "/" + name_;
        QFile::remove(socket);
        QFile::remove(socket + ".lock");
        process.start("pipewire", {});
        if (!process.waitForStarted()) return false;
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo(socket).exists() && waited.elapsed() < 10'000) QTest::qWait(20);
        qputenv("PIPEWIRE_REMOTE", name_.toUtf8());
        return QFileInfo(socket).exists();
    }

    ~TestPipeWire() {
        qputenv("PIPEWIRE_REMOTE", before_);
        if (before_.isNull()) qunsetenv("PIPEWIRE_REMOTE");
        process.kill();
        process.waitForFinished(20000);
    }

  private:
    QString name_;
    QByteArray before_ = qgetenv("PIPEWIRE_REMOTE");
};

// The ports PipeWire's own tool lists (pw-link -o or -i) whose names begin with the prefix.
std::set<QString> PipeWirePorts(const char* direction, const QString& prefix) {
    QProcess link;
    link.start("pw-link", {direction});
    link.waitForFinished(10000);
    std::set<QString> ports;
    for (const QString& line : QString::fromUtf8(link.readAllStandardOutput()).split('\n'))
        if (line.startsWith(prefix)) ports.insert(line.trimmed());
    return ports;
}

// The same, as a JACK client sees them.
std::set<QString> JackPorts(unsigned long flags, const QString& prefix) {
    JackClientHandle client;
    std::set<QString> ports;
    if (!client.open("port-lister")) return ports;
    const char** names = jack_get_ports(client.get(), nullptr, nullptr, flags);
    for (const char** n = names; n && *n; ++n)
        if (QString(*n).startsWith(prefix)) ports.insert(QString(*n));
    jack_free(names);
    return ports;
}

// Plays a control change from the keyboard until it comes back through the program's THRU (a
// new connection carries events from a later cycle on).
bool RoundTrip(JackRecorder& keyboard) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10'000) {
        keyboard.send({176, 120, 0});
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(10);
            for (const auto& e : keyboard.take())
                if (e.bytes[0] == 176) return true;
        }
    }
    return false;
}

// Chooses the keyboard's output as the program's MIDI input.
bool ListenTo(JackRecorder& keyboard) {
    return ChooseMidiInput(keyboard.midiOutName());
}

}  // namespace

class MidiOverPipeWire : public QObject {
    Q_OBJECT
  private slots:
    void programsPorts_showInPipeWiresGraphUnderTheirJackNames() {
        JackRecorder keyboard;
        QVERIFY2(keyboard.open("keyboard"), "PipeWire's JACK library reaches no PipeWire");
        ProgramRun::Options options;
        options.midi = MakeRtMidiBackend();
        ProgramRun run(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        QVERIFY(App().midiSession.output().isOpen());
        QVERIFY(ListenTo(keyboard));
        QVERIFY(keyboard.connectFrom(kOwnOutputName));
        QVERIFY2(RoundTrip(keyboard), "no round trip through the program within 10 s");

        const QString prefix = "Tempolan Pro";
        const std::set<QString> outputs = PipeWirePorts("-o", prefix);
        const std::set<QString> inputs = PipeWirePorts("-i", prefix);
        auto names = [](const std::set<QString>& ports) {
            return QStringList(ports.begin(), ports.end()).join(", ");
        };
        const std::set<QString> jackOutputs = JackPorts(JackPortIsOutput, prefix);
        const std::set<QString> jackInputs = JackPorts(JackPortIsInput, prefix);
        QVERIFY2(outputs == jackOutputs, qPrintable(names(outputs) + " | " + names(jackOutputs)));
        QVERIFY2(inputs == jackInputs, qPrintable(names(inputs) + " | " + names(jackInputs)));
        QVERIFY2(outputs.count(QString("Tempolan Pro:") + kOwnOutputName),
                 qPrintable(names(outputs)));
        QCOMPARE(names(inputs), QString("Tempolan Pro In:MIDI In"));
    }

    // PipeWire killed outright while the metronome clicks into it and a keyboard plays
    // through THRU: the program goes on, Chord Cue warns that no MIDI input is there, and once
    // PipeWire is back the MIDI setup's total reset finds it: the program's port is there
    // again, a new keyboard plays through it, and Chord Cue names its chord.
    void pipeWireKilledAndBack_isFoundAgainAtTotalReset() {
        auto server = std::make_unique<TestPipeWire>("tempolan-killed");
        QVERIFY2(server->start(), "pipewire could not be started");
        auto keyboard = std::make_unique<JackRecorder>();
        QVERIFY(keyboard->open("keyboard"));
        ProgramRun::Options options;
        options.midi = MakeRtMidiBackend();
        ProgramRun run(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        QVERIFY(App().midiSession.output().isOpen());
        QVERIFY(ListenTo(*keyboard));
        QVERIFY(keyboard->connectFrom(kOwnOutputName));
        QVERIFY2(RoundTrip(*keyboard), "no round trip through the program within 10 s");
        const QString tempo = Main()->findChild<QLineEdit*>("TempoTxt")->text();

        Main()->findChild<QAction*>("MidClikMnu")->trigger();
        Main()->toggleMetronome();
        for (int i = 0; i < 200; ++i)
            keyboard->send({static_cast<unsigned char>(i % 2 ? 128 : 144), 60, 100});
        App().metronome.regT()->tick();
        server->process.kill();
        QVERIFY(server->process.waitForFinished(20000));
        QTRY_VERIFY(keyboard->lost());
        QWidget* cue = Window("CQ1Frm");
        QTRY_VERIFY(cue->findChild<QLabel*>("noMIDIlbl")->isVisibleTo(cue));
        for (int i = 0; i < 4; ++i) {
            App().metronome.regT()->tick();
            keyboard->send({144, 64, 100});
            QCoreApplication::processEvents();
        }
        Main()->toggleMetronome();
        QVERIFY(!App().state.Ended);
        QVERIFY(Main()->isVisible());
        QCOMPARE(Main()->findChild<QLineEdit*>("TempoTxt")->text(), tempo);

        // Back: a server of the same name, and a new keyboard on it.
        keyboard.reset();
        server = std::make_unique<TestPipeWire>("tempolan-killed");
        QVERIFY2(server->start(), "pipewire could not be started again");
        keyboard = std::make_unique<JackRecorder>();
        QVERIFY(keyboard->open("keyboard"));
        QTest::qWait(300);  // past the moment the program keeps its last answer about the server
        Setup()->show();
        QTest::mouseClick(In<QPushButton>("ResetMidiDevsBtn"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(App().midiSession.output().isOpen());
        QVERIFY(ListenTo(*keyboard));
        QVERIFY(keyboard->connectFrom(kOwnOutputName));
        QVERIFY2(RoundTrip(*keyboard), "no round trip through the program after the total reset");

        Main()->findChild<QAction*>("ChordCueMnu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(cue));
        for (unsigned char note : {60, 64, 67}) keyboard->send({144, note, 100});
        QTRY_COMPARE_WITH_TIMEOUT(cue->findChild<QLabel*>("ChrdRootLbl")->text(), QString("C"),
                                  10000);
        QVERIFY(!cue->findChild<QLabel*>("noMIDIlbl")->isVisibleTo(cue));
        for (unsigned char note : {60, 64, 67}) keyboard->send({128, note, 0});
        cue->close();
        QVERIFY(!App().state.Ended);
    }
};

QTEST_MAIN(MidiOverPipeWire)
#include "pipewire_test.moc"
