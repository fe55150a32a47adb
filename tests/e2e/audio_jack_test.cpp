// The click sounds end to end over JACK: the real sound player, its stream on a JACK server,
// heard by a recording client. A click given a moment sounds at that moment plus the fixed
// latency, on the test server and on a server that runs at another rate than the player's
// preferred 48 kHz; one given a frame of the server's frame time starts on that frame. A server
// that goes away leaves the player to open its stream afresh on the next click, also when a
// click fell due while no server ran.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <cmath>
#include <optional>

#include "jack_recorder.h"
#include "jack_server.h"
#include "platform/devices/devices.h"
#include "platform/hitime.h"
#include "platform/sound_player.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QString ClickFile() {
    return QCoreApplication::applicationDirPath() + "/a.wav";
}

// Plays the click for a moment 50 ms ahead and returns how far from that moment plus the
// fixed latency it was heard (ms), or nothing if it was not heard within 5 s.
std::optional<double> ClickError(JackRecorder& recorder, SoundPlayer& player,
                                 const QString& file = ClickFile()) {
    recorder.takeAudio();
    const std::int64_t due = HiTime::nowNs() + 50'000'000;
    // The server's clock need not be the steady clock: the same moment on it.
    const double dueUs =
        static_cast<double>(recorder.timeUs()) + static_cast<double>(due - HiTime::nowNs()) / 1000;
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

// Has the player open its stream with a click at once, and waits until that click has been
// heard and has died away.
bool FirstClickHeard(JackRecorder& recorder, SoundPlayer& player) {
    player.play(ClickFile().toStdString(), 0);
    if (!recorder.connectFrom("Tempolan Pro", true)) return false;
    std::vector<JackRecorder::AudioChunk> chunks;
    for (int waited = 0; waited < 5000; waited += 10) {
        for (auto& c : recorder.takeAudio()) chunks.push_back(std::move(c));
        auto onsets = JackRecorder::onsets(chunks, 0);
        if (!onsets.empty() &&
            static_cast<double>(chunks.back().timeUs) > onsets.front().us + 500'000)
            return true;
        QThread::msleep(10);
    }
    return false;
}

std::unique_ptr<SoundPlayer> StartPlayer(JackRecorder& recorder, void (*alert)() = nullptr) {
    auto player = MakeAudioPlayer(alert);
    return FirstClickHeard(recorder, *player) ? std::move(player) : nullptr;
}

int g_alerts = 0;
void CountAlert() {
    ++g_alerts;
}

long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A 16-bit mono WAV file of the given size whose header claims all of it as sound; sparse, so
// it costs no disk.
// A player whose first click was heard on the server started here, after that server was
// killed under it and its loss heard by the player's client and a recorder's; null when a step
// failed.
std::unique_ptr<SoundPlayer> PlayerWhoseServerWent(TestJackServer& server, const char* name) {
    if (!server.start(name)) return nullptr;
    JackRecorder recorder;
    if (!recorder.open("audio-recorder", true)) return nullptr;
    std::unique_ptr<SoundPlayer> player = StartPlayer(recorder);
    if (!player) return nullptr;
    const long long lost = JackLossesSoFar().sound;
    server.process.kill();
    if (!server.process.waitForFinished(5000) ||
        !QTest::qWaitFor([&] { return JackLossesSoFar().sound == lost + 2; }, 5000))
        return nullptr;
    return player;
}

bool WriteWavClaiming(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    auto le32 = [](quint32 v) {
        const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
                               static_cast<char>(v >> 16 & 0xFF),
                               static_cast<char>(v >> 24 & 0xFF)};
        return QByteArray(bytes, 4);
    };
    const quint32 data = static_cast<quint32>(size - 44);
    QByteArray header = "RIFF" + le32(data + 36) + "WAVEfmt " + le32(16);
    header += QByteArray("\x01\x00\x01\x00", 4) + le32(48000) + le32(96000) +
              QByteArray("\x02\x00\x10\x00", 4);
    header += "data" + le32(data);
    return file.write(header) == 44 && file.resize(size);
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

    // A click played on a frame of the server's frame time starts on that very frame, also
    // right after another one.
    void aClickOnAJackFrameStartsOnThatFrame() {
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        auto player = StartPlayer(recorder);
        QVERIFY2(player, "the player's first click was not heard on the server");
        const std::uint32_t lead = JackRecorder::leadFrames(ClickFile().toStdString());
        recorder.takeAudio();
        // 100 ms ahead, then 0.3 s and 0.6 s on, each a part of a cycle into it.
        const std::uint32_t first = recorder.frameTime() + recorder.sampleRate() / 10 + 77;
        std::vector<std::uint32_t> frames;
        for (std::uint32_t k = 0; k < 3; ++k)
            frames.push_back(first + k * (recorder.sampleRate() * 3 / 10 + 31));
        for (std::uint32_t frame : frames)
            QVERIFY2(player->playOnJackFrame(ClickFile().toStdString(), frame),
                     "a stream on JACK takes a click on a frame");
        std::vector<JackRecorder::AudioChunk> chunks;
        for (int waited = 0;
             waited < 5000 && (chunks.empty() || static_cast<std::int32_t>(chunks.back().frame -
                                                                           frames.back()) < 9600);
             waited += 10) {
            for (auto& c : recorder.takeAudio()) chunks.push_back(std::move(c));
            QThread::msleep(10);
        }
        std::vector<std::uint32_t> heard;
        for (const JackRecorder::Onset& onset : JackRecorder::onsets(chunks, 100))
            heard.push_back(onset.frame - lead);
        QCOMPARE(heard, frames);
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

    // A click sound replaced by garbage, or by a 1 GB file: the alert sounds in its place, the
    // file is not read into memory, nothing of it is heard, and the good click still plays on
    // its moment.
    void brokenClickFile_givesTheAlertAndTheOtherClickStillPlays_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("1 GB") << "huge";
        QTest::newRow("empty") << "empty";
    }
    void brokenClickFile_givesTheAlertAndTheOtherClickStillPlays() {
        QFETCH(QString, kind);
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        QTemporaryDir folder;
        const QString bad = folder.filePath("a.wav");
        if (kind == "garbage") {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QByteArray noise(64 * 1024, 0);
            quint32 x = 12345;
            for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
            file.write(noise);
        } else if (kind == "huge") {
            QVERIFY(WriteWavClaiming(bad, qint64{1} << 30));
        } else {
            QFile file(bad);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        g_alerts = 0;
        auto player = StartPlayer(recorder, &CountAlert);
        QVERIFY2(player, "the player's first click was not heard on the server");
        const long residentBefore = PeakResidentKb();
        for (int i = 1; i <= 2; ++i) {
            recorder.takeAudio();
            player->play(bad.toStdString(), 0);
            QCOMPARE(g_alerts, i);
            QThread::msleep(300);
            QVERIFY2(JackRecorder::onsets(recorder.takeAudio(), 0).empty(),
                     "the broken file was heard");
        }
        QVERIFY2(PeakResidentKb() - residentBefore < 50 * 1024,
                 qPrintable(QString("%1 kB more").arg(PeakResidentKb() - residentBefore)));
        std::optional<double> error = ClickError(recorder, *player);
        QVERIFY2(error, "the good click was not heard after the broken one");
        QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
        QCOMPARE(g_alerts, 2);
    }

    void aServerAt44100Hz_playsTheClickOnTimeToo() {
        TestJackServer server;
        QVERIFY2(server.start("44k", 44100), qPrintable(server.failure()));
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        QCOMPARE(recorder.sampleRate(), 44100u);
        auto player = StartPlayer(recorder);
        QVERIFY2(player, "the player's first click was not heard on the 44.1 kHz server");
        std::optional<double> error = ClickError(recorder, *player);
        QVERIFY2(error, "the click was not heard at 44.1 kHz");
        QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
    }

    // A server that went away under the stream: the player's next click opens the stream
    // afresh on the server that runs by then (here one of the same name, started again at
    // another rate), and is heard there on its moment.
    void serverGoneAndBack_theNextClickIsHeardOnTheNewServer() {
        TestJackServer server;
        std::unique_ptr<SoundPlayer> player = PlayerWhoseServerWent(server, "audio-again");
        QVERIFY2(player,
                 qPrintable("no click heard, or the server's loss not: " + server.failure()));
        QVERIFY2(server.start("audio-again", 44100), qPrintable(server.failure()));
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        QVERIFY2(FirstClickHeard(recorder, *player), "no click was heard on the new server");
        std::optional<double> error = ClickError(recorder, *player);
        QVERIFY2(error, "the click was not heard on the new server");
        QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
    }

    // A click that fell due while the server was away could not open a stream (the beep stands
    // in for it meanwhile); once a server runs again, the player's next tries find it, and the
    // clicks are heard on their moments again.
    void aClickDueWhileTheServerIsAway_theClicksComeBackWithTheServer() {
        TestJackServer server;
        std::unique_ptr<SoundPlayer> player = PlayerWhoseServerWent(server, "audio-away");
        QVERIFY2(player,
                 qPrintable("no click heard, or the server's loss not: " + server.failure()));
        QVERIFY2(!player->canSound(), "a click was taken with no server to play it");
        player->play(ClickFile().toStdString(), 0);
        QVERIFY2(server.start("audio-away"), qPrintable(server.failure()));
        JackRecorder recorder;
        QVERIFY(recorder.open("audio-recorder", true));
        // Asked at each click, as the metronome asks.
        QTRY_VERIFY2_WITH_TIMEOUT(player->canSound(), "the player never found the server again",
                                  3000);
        QVERIFY2(FirstClickHeard(recorder, *player), "no click was heard on the server again");
        std::optional<double> error = ClickError(recorder, *player);
        QVERIFY2(error, "the click was not heard on the server again");
        QVERIFY2(std::fabs(*error) < 1.0, qPrintable(QString("%1 ms off").arg(*error)));
    }
};

QTEST_MAIN(AudioOverJack)
#include "audio_jack_test.moc"
