// The tests' own JACK servers give their places in the machine's registry of servers (room
// for eight) back, even when a test kills one on purpose as the MIDI failure tests do, so
// that any number of test runs leaves room for the next server; and a server that cannot
// start says why at once. A server that dies under both device modules is counted once for
// the whole program.
#include "jack_server.h"

#include <QTest>

#include "platform/devices/devices.h"

using namespace tempolan;
using namespace tempolan::test;

class JackServers : public QObject {
    Q_OBJECT
  private slots:
    // Ten servers of ten names, each killed outright as a failure test kills its server: more
    // than the registry holds, were their places not given back.
    void killedServers_giveTheirPlacesBack() {
        for (int i = 0; i < 10; ++i) {
            TestJackServer server;
            QVERIFY2(server.start(QString("slot-%1").arg(i)), qPrintable(server.failure()));
            server.process.kill();
            QVERIFY(server.process.waitForFinished(5000));
        }
        TestJackServer fresh;
        QVERIFY2(fresh.start("slot-fresh"), qPrintable(fresh.failure()));
    }

    // A second server of a running server's name cannot start: the test hears the server's
    // own words instead of waiting.
    void aServerThatCannotStart_saysWhy() {
        TestJackServer first;
        QVERIFY2(first.start("twice"), qPrintable(first.failure()));
        TestJackServer second;
        QVERIFY(!second.start("twice"));
        QVERIFY2(second.failure().contains("tempolan-twice") &&
                     second.failure().contains("did not come up: "),
                 qPrintable(second.failure()));
        QVERIFY2(second.failure().size() >
                     QString("the JACK server tempolan-twice did not come up: ").size(),
                 "the server's own words are missing");
    }

    // The program's JACK MIDI output (MIDI module) and the click stream (sound module) on
    // one server that is killed: each client hears of it once, on the program's one count,
    // which both modules read alike (a module that kept a count of its own would go on using
    // a client the JACK library has freed). Both close cleanly afterwards.
    void serverKilledUnderBothModules_isCountedOnceForTheProgram() {
        TestJackServer server;
        QVERIFY2(server.start("both-modules"), qPrintable(server.failure()));
        std::unique_ptr<MidiBackend> midi = MakeRtMidiBackend();
        std::unique_ptr<SoundPlayer> sound = MakeAudioPlayer();
        QVERIFY(midi->openOutput(-1));
        QVERIFY(sound->canSound());
        const JackLossCounts before = JackLossesSoFar();
        QVERIFY(before.midi >= 0);
        QCOMPARE(before.sound, before.midi);

        server.process.kill();
        QVERIFY(server.process.waitForFinished(5000));
        QTRY_COMPARE_WITH_TIMEOUT(JackLossesSoFar().midi, before.midi + 2, 10000);
        QTest::qWait(200);  // and no more reports come
        const JackLossCounts after = JackLossesSoFar();
        QCOMPARE(after.midi, before.midi + 2);
        QCOMPARE(after.sound, after.midi);

        midi->closeOutput();
        sound.reset();
        midi.reset();
    }
};

QTEST_GUILESS_MAIN(JackServers)
#include "jack_server_test.moc"
