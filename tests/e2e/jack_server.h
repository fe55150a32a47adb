// A JACK server of a test's own (dummy backend), made the default server while it lives.
//
// It has a fixed name: a server that is killed keeps its place in JACK's registry of servers
// (which has room for eight) until the next one of the same name starts.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace tempolan::test {

class TestJackServer {
public:
    QProcess process;

    bool start(const QString& tag, int rate = 48000) {
        const QString name = QString("tempolan-%1").arg(tag);
        // Its output is not read: left in a pipe, it would stall the server once the pipe is full.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JACK_NO_AUDIO_RESERVATION", "1");
        process.setProcessEnvironment(env);
        // Synchronous, as the tests' main server: a cycle waits for every client instead of
        // dropping one that ran late on a busy machine.
        process.start("jackd", {"-n", name, "-r", "-S", "-t", "10000", "-d", "dummy", "-r",
                                QString::number(rate), "-p", "256"});
        if (!process.waitForStarted()) return false;
        if (QProcess::execute("jack_wait", {"-s", name, "-w", "-t", "20"}) != 0) return false;
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        return true;
    }

    ~TestJackServer() {
        qputenv("JACK_DEFAULT_SERVER", before_);
        process.kill();
        process.waitForFinished(20000);
    }

private:
    QByteArray before_ = qgetenv("JACK_DEFAULT_SERVER");
};

}  // namespace tempolan::test
