// The click sounds end to end over JACK: the real sound player, its stream on a JACK server,
// heard by a recording client. A click given a moment sounds at that moment plus the fixed
// latency, on the test server and on a server that runs at another rate than the player's
// preferred 48 kHz.
#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cmath>
#include <optional>

#include "platform/hitime.h"
#include "jack_recorder.h"
#include "platform/sound_player.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QString ClickFile() { return QCoreApplication::applicationDirPath() + "/a.wav"; }

// Plays the click for a moment 50 ms ahead and returns how far from that moment plus the
// fixed latency it was heard (ms), or nothing if it was not heard within 5 s.
std::optional<double> ClickError(JackRecorder& recorder, SoundPlayer& player,
                                 const QString& file = ClickFile()) {
    recorder.takeAudio();
    const std::int64_t due = HiTime::nowNs() + 50'000'000;
    // The server's clock need not be the steady clock: the same moment on it.
    const double dueUs = static_cast<double>(recorder.timeUs()) + static_cast<double>(due - HiTime::nowNs()) / 1000;
    player.play(file.toStdString(), due);
    std::vector<JackRecorder::AudioChunk> chunks;
    for (int waited = 0; waited < 5000; waited += 10) {
        for (auto& c : recorder.takeAudio()) chunks.push_back(std::move(c));
        // The click is a fraction of a second long; look once its moment has well passed.
        if (!chunks.empty() && static_cast<double>(chunks.back().timeUs) > dueUs + 500'000) {
            auto onsets = JackRecorder::onsets(chunks, 100);
            if (onsets.empty()) return std::nullopt;
            return (onsets.front().us - dueUs - static_cast<double>(kSoundLatencyNs) / 1000) / 1000;
        }
        QThread::msleep(10);
    }
    return std::nullopt;
}

// Opens the player's stream with a click at once, and waits until that click has been heard
// and has died away.
std::unique_ptr<SoundPlayer> StartPlayer(JackRecorder& recorder) {
    auto player = MakeAudioPlayer();
    player->play(ClickFile().toStdString(), 0);
    if (!recorder.connectFrom("Tempolan Pro", true)) return nullptr;
    std::vector<JackRecorder::AudioChunk> chunks;
    for (int waited = 0; waited < 5000; waited += 10) {
        for (auto& c : recorder.takeAudio()) chunks.push_back(std::move(c));
        auto onsets = JackRecorder::onsets(chunks, 0);
        if (!onsets.empty() && static_cast<double>(chunks.back().timeUs) > onsets.front().us + 500'000)
            return player;
        QThread::msleep(10);
    }
    return nullptr;
}

}  // namespace

class AudioOverJack : public QObject {
    Q_OBJECT
private slots:
    void aClickSoundsAtItsMomentPlusTheLatency() {
        JackRecorder recorder;
        QVERIFY2(recorder.open("audio-recorder", true),
                 "no JACK server answers: scripts/test.sh starts one with the dummy backend");
        auto player = StartPlayer(recorder);
        QVERIFY2(player, "the player's first click was not heard on the server");
        for (int i = 0; i < 3; ++i) {
            std::optional<double> error = ClickError(recorder, *player);
            QVERIFY2(error, "the click was not heard");
            QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
        }
    }

    // Prepared, the stream is open and the click decoded before the first play(): that click
    // is heard on its moment although its file is gone by then.
    void prepare_opensTheStreamAndDecodesBeforeTheFirstClick() {
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        QTemporaryDir folder;
        const QString file = folder.filePath("click.wav");
        QVERIFY(QFile::copy(ClickFile(), file));
        auto player = MakeAudioPlayer();
        player->prepare({file.toStdString()});
        QVERIFY2(recorder.connectFrom("Tempolan Pro", true), "prepare() opened no stream");
        QVERIFY(QFile::remove(file));
        std::optional<double> error = ClickError(recorder, *player, file);
        QVERIFY2(error, "the first click was not heard");
        QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
    }

    void aServerAt44100Hz_playsTheClickOnTimeToo() {
        const QString name = QString("tempolan-44k-%1").arg(QCoreApplication::applicationPid());
        QProcess server;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("JACK_NO_AUDIO_RESERVATION", "1");
        server.setProcessEnvironment(env);
        server.start("jackd", {"-n", name, "-r", "-S", "-d", "dummy", "-r", "44100", "-p", "256"});
        QVERIFY2(server.waitForStarted(), "jackd could not be started");
        QVERIFY(QProcess::execute("jack_wait", {"-s", name, "-w", "-t", "20"}) == 0);
        const QByteArray before = qgetenv("JACK_DEFAULT_SERVER");
        qputenv("JACK_DEFAULT_SERVER", name.toUtf8());
        {
            JackRecorder recorder;
            QVERIFY(recorder.open("audio-recorder", true));
            QCOMPARE(recorder.sampleRate(), 44100u);
            auto player = StartPlayer(recorder);
            QVERIFY2(player, "the player's first click was not heard on the 44.1 kHz server");
            std::optional<double> error = ClickError(recorder, *player);
            QVERIFY2(error, "the click was not heard at 44.1 kHz");
            QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
        }
        qputenv("JACK_DEFAULT_SERVER", before);
        server.terminate();
        server.waitForFinished(20000);
    }
};

QTEST_MAIN(AudioOverJack)
#include "audio_jack_test.moc"
