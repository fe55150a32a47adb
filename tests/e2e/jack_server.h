// A JACK server of a test's own (dummy backend), made the default server while it lives.
//
// A machine's JACK servers share one registry with room for eight. A server that ends
// politely (SIGTERM) leaves it; one that is killed, or dies, keeps its place until a server
// of the same name starts. So a server here is started with SIGPIPE ignored (a client that
// vanishes mid-write must not take it down) and stopped politely; one that a test killed on
// purpose is started once more, with no clients, and stopped politely, which gives its place
// back. A server that cannot start says why at once, in its own words (failure()).
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

namespace tempolan::test {

class TestJackServer {
  public:
    QProcess process;

    // Synchronous, as the tests' main server, unless asked otherwise: a cycle waits for every
    // client instead of dropping one that ran late on a busy machine (and a client that stops
    // answering is removed after a few seconds, whatever else holds its connection open).
    bool start(const QString& tag, int rate = 48000, bool synchronous = true) {
        name_ = QString("tempolan-%1").arg(tag);
        rate_ = rate;
        synchronous_ = synchronous;
        if (!launch()) return false;
        qputenv("JACK_DEFAULT_SERVER", name_.toUtf8());
        return true;
    }

    // What the server said when it could not start.
    QString failure() const { return failure_; }

    // Ends the server politely: SIGTERM, and SIGKILL only when it has not ended within ten
    // seconds (a synchronous server can hang in its shutdown while it waits on a client that
    // died). A server that did not end politely, a test's kill included, then gets its place
    // in the registry back.
    void stop() {
        if (!launched_) return;
        launched_ = false;
        const bool polite = endPolitely();
        if (!polite && launch()) {
            launched_ = false;
            endPolitely();
        }
    }

    ~TestJackServer() {
        stop();
        qputenv("JACK_DEFAULT_SERVER", before_);
    }

  private:
    bool launch() {
        // Its output goes to a file: left in a pipe that nobody reads, it would stall the
        // server once the pipe is full.
        if (!log_.isOpen() && !log_.open()) {
            failure_ = "no file for the JACK server's output: " + log_.errorString();
            return false;
        }
        log_.resize(0);
        process.setStandardOutputFile(log_.fileName());
        process.setStandardErrorFile(log_.fileName(), QIODevice::Append);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JACK_NO_AUDIO_RESERVATION", "1");
        process.setProcessEnvironment(env);
        QStringList arguments = {"-c", "trap '' PIPE; exec jackd \"$@\"", "jackd", "-n", name_,
                                 "-r"};
        if (synchronous_) arguments += QStringList{"-S", "-t", "10000"};
        arguments += QStringList{"-d", "dummy", "-r", QString::number(rate_), "-p", "256"};
        process.start("sh", arguments);
        if (!process.waitForStarted()) {
            failure_ = "jackd could not be started: " + process.errorString();
            return false;
        }
        // Up once it answers and is still there a moment later (a second server of a running
        // server's name ends at once, while the first answers); a server that ends before
        // that has said why in its output.
        const QDeadlineTimer deadline(20000);
        for (;;) {
            if (process.state() == QProcess::NotRunning || process.waitForFinished(100) ||
                deadline.hasExpired()) {
                failure_ = QString("the JACK server %1 did not come up: %2").arg(name_, output());
                process.kill();
                process.waitForFinished(5000);
                return false;
            }
            if (answers() && !process.waitForFinished(300)) break;
        }
        launched_ = true;
        return true;
    }

    // jack_wait -c says "running" or "not running", and ends with 0 either way.
    bool answers() const {
        QProcess check;
        check.setStandardErrorFile(QProcess::nullDevice());
        check.start("jack_wait", {"-s", name_, "-c"});
        return check.waitForFinished(5000) && check.readAllStandardOutput().trimmed() == "running";
    }

    // SIGTERM, then SIGKILL after ten seconds; true when the server ended of itself (a server
    // a test killed before did not).
    bool endPolitely() {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished(5000);
                return false;
            }
        }
        return process.exitStatus() == QProcess::NormalExit;
    }

    QString output() {
        QFile log(log_.fileName());
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()).trimmed()
                                             : QString();
    }

    QString name_;
    int rate_ = 48000;
    bool synchronous_ = true;
    bool launched_ = false;
    QString failure_;
    QTemporaryFile log_;
    QByteArray before_ = qgetenv("JACK_DEFAULT_SERVER");
};

}  // namespace tempolan::test
