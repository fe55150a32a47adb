// A calculator started from the program inherits none of the program's descriptors: its
// standard input, output and error are /dev/null, and the program's MIDI clients leave the
// JACK server as soon as the program is gone, although the calculator it started keeps
// running.
//
// The program runs in a process of its own (this test program, started again with
// --program-then-calculator), with its real MIDI ports on a test server; it starts a stand-in
// calculator (a shell script that sleeps) through the program's own launcher, and is killed.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "../ui/ui_support.h"
#include "jack_server.h"
#include "platform/calculator.h"
#include "platform/midi_backend.h"
#include "ui/midi_setup/set_midi_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

constexpr const char* kProgramMode = "--program-then-calculator";

// The program's side: its MIDI ports open on the server, then the calculator started; it
// says "ready" and runs until it is killed.
int RunProgramThenCalculator(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString folder = argv[2], calculator = argv[3];
    ProgramRun::Options options;
    options.folder = folder;
    options.midi = MakeRtMidiBackend();
    ProgramRun run(std::move(options));
    QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
    Setup();  // opens the ports
    const bool started = StartDesktopCalculator({calculator});
    std::printf("%s\n", started ? "ready" : "no calculator");
    std::fflush(stdout);
    return app.exec();
}

// The JACK ports of the program's clients ("Tempolan Pro", "Tempolan Pro-01", ...).
QStringList ProgramPorts() {
    QProcess lsp;
    lsp.start("jack_lsp", {});
    if (!lsp.waitForFinished(10000)) {
        lsp.kill();
        lsp.waitForFinished();
    }
    QStringList ports;
    for (const QString& port : QString::fromUtf8(lsp.readAllStandardOutput()).split('\n'))
        if (port.startsWith("Tempolan Pro")) ports << port;
    return ports;
}

}  // namespace

class CalculatorChild : public QObject {
    Q_OBJECT
  private slots:
    void programKilled_itsJackClientsLeaveWhileTheCalculatorRuns() {
        // Not synchronous, as a musician's server runs: it keeps a client whose connection stays
        // open.
        TestJackServer server;
        QVERIFY2(server.start("calculator", 48000, false), qPrintable(server.failure()));
        QTemporaryDir folder;
        const QString pidFile = folder.filePath("calculator.pid");
        const QString standIn = folder.filePath("calculator");
        {
            QFile script(standIn);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write(
                QString("#!/bin/sh\necho $$ > '%1'\nexec sleep 30\n").arg(pidFile).toUtf8());
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        // The stand-in outlives the test's checks; it is ended whatever they find.
        struct EndStandIn {
            QString pidFile;
            ~EndStandIn() {
                QFile f(pidFile);
                if (f.open(QIODevice::ReadOnly))
                    if (const int pid = f.readAll().trimmed().toInt(); pid > 0)
                        ::kill(pid, SIGKILL);
            }
        } endStandIn{pidFile};

        QVERIFY(QDir(folder.path()).mkpath("program"));
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QCoreApplication::applicationFilePath(),
                      {kProgramMode, folder.filePath("program"), standIn});
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(program.canReadLine() || program.state() == QProcess::NotRunning,
                                 20000);
        QCOMPARE(program.readLine().trimmed(), QByteArray("ready"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(ProgramPorts().size() >= 2, 10000);

        program.kill();
        QVERIFY(program.waitForFinished(5000));
        // (Listing the ports waits while the server waits on a client that does not answer.)
        QElapsedTimer sinceKill;
        sinceKill.start();
        QStringList left = ProgramPorts();
        while (!left.isEmpty() && sinceKill.elapsed() < 3000) {
            QTest::qWait(50);
            left = ProgramPorts();
        }
        qInfo("the program's clients left the server %lld ms after it was killed",
              static_cast<long long>(sinceKill.elapsed()));
        QVERIFY2(left.isEmpty() && sinceKill.elapsed() <= 3000,
                 qPrintable(QString("after %1 ms still on the server: %2")
                                .arg(sinceKill.elapsed())
                                .arg(left.join(", "))));
        // The calculator still runs: it was not its end that freed the clients.
        QFile f(pidFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(::kill(f.readAll().trimmed().toInt(), 0), 0);
    }
};

// The calculator the program starts has /dev/null for its standard input, output and error,
// so it holds none of the program's: not the terminal, nor the pipe the program's output goes
// to, whose reader would otherwise wait for the calculator to end.
class CalculatorDescriptors : public QObject {
    Q_OBJECT
  private slots:
    void standardDescriptorsAreDevNull() {
        QTemporaryDir folder;
        const QString report = folder.filePath("descriptors");
        const QString standIn = folder.filePath("calculator");
        {
            QFile script(standIn);
            QVERIFY(script.open(QIODevice::WriteOnly));
            // (Read in a command substitution, whose output is not the script's own.)
            script.write(QString("#!/bin/sh\nfds=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 "
                                 "/proc/$$/fd/2)\necho \"$fds\" >'%1.part'\nmv '%1.part' '%1'\n")
                             .arg(report)
                             .toUtf8());
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QVERIFY(StartDesktopCalculator({standIn}));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(report), 5000);
        QFile file(report);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QString("/dev/null\n/dev/null\n/dev/null\n"));
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kProgramMode) == 0)
        return RunProgramThenCalculator(argc, argv);
    QApplication app(argc, argv);
    int failed = 0;
    {
        CalculatorDescriptors test;
        failed |= QTest::qExec(&test, argc, argv);
    }
    {
        CalculatorChild test;
        failed |= QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "calculator_child_test.moc"
