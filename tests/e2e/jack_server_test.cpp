// The tests' own JACK servers give their places in the machine's registry of servers (room
// for eight) back, even when a test kills one on purpose as the MIDI failure tests do, so
// that any number of test runs leaves room for the next server; and a server that cannot
// start says why at once.
#include "jack_server.h"

#include <QtTest>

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
};

QTEST_GUILESS_MAIN(JackServers)
#include "jack_server_test.moc"
