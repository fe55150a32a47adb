// The metronome's audio click with no JACK server at all but a Pulse server (PipeWire's)
// there: the sound player's stream goes to the Pulse server's default sink, a null sink, and a
// recording of that sink's monitor holds the clicks at the metronome's period.
// A Pulse stream gives the program no frame clock: its clicks are placed by when its callbacks
// run. What the recording gives is the sink's own frame count, so each onset is measured from
// the first one, in frames of the recording.
// Run by ctest with the runtime folder of the headless PipeWire that scripts/test.sh starts
// and a JACK server name that no server answers to.
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstring>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "model/metronome.h"
#include "platform/midi_backend.h"
#include "platform/sound_player.h"
#include "ui/main/main_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {
constexpr int kRate = 48000;
}

class ClickOverPulse : public QObject {
    Q_OBJECT
  private slots:
    void metronomeClicks_areHeardOnTheSinkAtTheMetronomesPeriod() {
        QVERIFY2(QProcess::execute("pactl", {"info"}) == 0,
                 "no Pulse server answers: scripts/test.sh starts PipeWire's");
        QProcess recording;
        recording.start("parec",
                        {"--device=tempolan-null.monitor", "--raw", "--format=float32le",
                         QString("--rate=%1").arg(kRate), "--channels=1", "--latency-msec=20"});
        QVERIFY(recording.waitForStarted());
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
        QTest::qWait(500);  // the recording under way
        // Choosing the audio click opens the stream; the metronome starts a moment later, as a
        // user starts it.
        Main()->findChild<QAction*>("AudiOutMnu")->trigger();
        QVERIFY(App().metronome.state.AudioClick);
        QTest::qWait(1000);
        // Two bars at 120 bpm: the ticks carry their due moments, half a second apart, so the
        // clicks sound then although the ticks are handled back to back.
        Main()->toggleMetronome();
        constexpr int kClicks = 8;
        for (int i = 0; i < kClicks; ++i) App().metronome.regT()->tick();
        QTest::qWait(kClicks * 500 + 3000);  // the clicks, played out in real time
        Main()->toggleMetronome();
        recording.terminate();
        QVERIFY(recording.waitForFinished(10000));
        const QByteArray raw = recording.readAllStandardOutput();
        QVERIFY2(raw.size() > kRate * 4, qPrintable(QString("%1 bytes recorded").arg(raw.size())));

        std::vector<JackRecorder::AudioChunk> recorded(1);
        JackRecorder::AudioChunk& all = recorded.front();
        all.samples.resize(static_cast<std::size_t>(raw.size()) / sizeof(float));
        std::memcpy(all.samples.data(), raw.constData(), all.samples.size() * sizeof(float));
        all.periodUs = static_cast<float>(static_cast<double>(all.samples.size()) * 1e6 / kRate);
        const auto onsets = JackRecorder::onsets(recorded, kRate / 10);
        // Where each onset lies in the recording (ms), for the message.
        QStringList found;
        for (const auto& o : onsets) found << QString::number(o.us / 1000, 'f', 2);
        found << QString("recorded %1 ms").arg(static_cast<double>(all.periodUs) / 1000, 0, 'f', 0);
        QVERIFY2(onsets.size() == kClicks, qPrintable(found.join(", ")));
        for (std::size_t i = 1; i < onsets.size(); ++i) {
            const double fromFirstMs = (onsets[i].us - onsets.front().us) / 1000;
            QVERIFY2(std::fabs(fromFirstMs - 500.0 * static_cast<double>(i)) <= 2.0,
                     qPrintable(found.join(", ")));
        }
    }
};

QTEST_MAIN(ClickOverPulse)
#include "pulse_click_test.moc"
