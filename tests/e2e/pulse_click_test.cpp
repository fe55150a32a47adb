// The metronome's audio click with no JACK server at all but a Pulse server (PipeWire's)
// there: the sound player's stream goes to the Pulse server's default sink, a null sink, and a
// recording of that sink's monitor holds the clicks at the metronome's period.
// A Pulse stream gives the program no frame clock: its clicks are placed on the steady clock by
// when its callbacks run, and that is the clock they are measured on. The recording's frames
// alone would not do: the test's null sink runs on a timer of PipeWire's own, which falls
// behind the steady clock whenever PipeWire is held up, and the sink's frames (and the streams
// feeding it) with it. So the recording notes when each piece of it arrived, and an onset's
// moment is its frame's place in the recording plus the earliest arrival of the pieces around
// it (a piece can only arrive late, never early). Clicks just after the sink fell behind are
// not judged: the program follows a stream that lost time a little after the fact.
// Run by ctest with the runtime folder of the headless PipeWire that scripts/test.sh starts
// and a JACK server name that no server answers to.
#include <pulse/simple.h>

#include <QProcess>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "../ui/ui_support.h"
#include "jack_recorder.h"
#include "logic/timing/steady_clock.h"
#include "model/metronome.h"
#include "platform/midi_backend.h"
#include "platform/sound_player.h"
#include "ui/main/main_frm.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {
constexpr int kRate = 48000;
constexpr int kPiece = 256;  // frames read at a time

// Records the sink's monitor on a thread of its own, noting when each piece arrived.
class SinkRecording {
  public:
    bool start() {
        const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, kRate, 1};
        const pa_buffer_attr attr{static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                  static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
                                  kPiece * sizeof(float)};
        stream_ = pa_simple_new(nullptr, "click test", PA_STREAM_RECORD, "tempolan-null.monitor",
                                "recording", &spec, nullptr, &attr, nullptr);
        if (!stream_) return false;
        thread_ = std::thread([this] {
            std::vector<float> piece(kPiece);
            while (!stop_.load()) {
                if (pa_simple_read(stream_, piece.data(), piece.size() * sizeof(float), nullptr) <
                    0)
                    return;
                samples.insert(samples.end(), piece.begin(), piece.end());
                arrivedNs.push_back(SteadyNowNs());
            }
        });
        return true;
    }
    void stop() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
        if (stream_) pa_simple_free(stream_);
        stream_ = nullptr;
    }
    ~SinkRecording() { stop(); }

    // Where the recording's frames lie on the steady clock, a window of pieces at a time: the
    // earliest arrival in each window, less the frames up to it.
    void placeWindows() {
        for (std::size_t w = 0; (w + 1) * kWindow <= arrivedNs.size(); ++w) {
            std::int64_t best = INT64_MAX;
            for (std::size_t i = w * kWindow; i < (w + 1) * kWindow; ++i)
                best = std::min(best, arrivedNs[i] - static_cast<std::int64_t>((i + 1) * kPiece) *
                                                         1'000'000'000 / kRate);
            windowNs_.push_back(best);
        }
    }
    // The moment (ms on the steady clock) at which the frame was recorded, less the recording's
    // own constant delay.
    double msOfFrame(std::size_t frame) const {
        const std::size_t w = std::min(frame / kPiece / kWindow, windowNs_.size() - 1);
        return (static_cast<double>(frame) * 1e9 / kRate + static_cast<double>(windowNs_[w])) / 1e6;
    }
    // Whether the sink fell behind the steady clock (PipeWire held up) in the 350 ms before the
    // frame or in its own window: the program places a click when it renders it, some 150 ms
    // before it plays, and follows a stream that lost time 100 ms after the fact.
    bool nearASlip(std::size_t frame) const {
        const std::size_t before = kRate * 35 / 100 / kPiece / kWindow + 1;
        const std::size_t w = frame / kPiece / kWindow;
        for (std::size_t v = w > before ? w - before : 1; v <= w + 1 && v < windowNs_.size(); ++v)
            if (windowNs_[v] - windowNs_[v - 1] > 1'000'000) return true;
        return false;
    }

    std::vector<float> samples;           // after stop()
    std::vector<std::int64_t> arrivedNs;  // of each piece, after stop()

  private:
    static constexpr std::size_t kWindow = 20;  // pieces, about 0.1 s
    std::vector<std::int64_t> windowNs_;
    pa_simple* stream_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};
}  // namespace

class ClickOverPulse : public QObject {
    Q_OBJECT
  private slots:
    void metronomeClicks_areHeardOnTheSinkAtTheMetronomesPeriod() {
        QVERIFY2(QProcess::execute("pactl", {"info"}) == 0,
                 "no Pulse server answers: scripts/test.sh starts PipeWire's");
        SinkRecording recording;
        QVERIFY2(recording.start(), "the sink's monitor cannot be recorded");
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
        // Three bars at 120 bpm: the ticks carry their due moments, half a second apart, so the
        // clicks sound then although the ticks are handled back to back.
        Main()->toggleMetronome();
        constexpr int kClicks = 12;
        for (int i = 0; i < kClicks; ++i) App().metronome.regT()->tick();
        QTest::qWait(kClicks * 500 + 3000);  // the clicks, played out in real time
        Main()->toggleMetronome();
        recording.stop();
        QVERIFY2(recording.samples.size() > kRate * 4,
                 qPrintable(QString("%1 frames recorded").arg(recording.samples.size())));

        std::vector<JackRecorder::AudioChunk> recorded(1);
        JackRecorder::AudioChunk& all = recorded.front();
        all.samples = recording.samples;
        all.periodUs = static_cast<float>(static_cast<double>(all.samples.size()) * 1e6 / kRate);
        const auto onsets = JackRecorder::onsets(recorded, kRate / 10);
        recording.placeWindows();
        // Each onset's moment from the first one's (ms), and where it lies in the recording, for
        // the message; those near a slip of the sink are left out of the count.
        QStringList found;
        std::vector<std::pair<std::size_t, double>> judged;  // click, moment
        for (std::size_t i = 0; i < onsets.size(); ++i) {
            const double ms = recording.msOfFrame(onsets[i].frame);
            const bool slip = recording.nearASlip(onsets[i].frame);
            if (!slip) judged.emplace_back(i, ms);
            found << QString("%1 (at %2%3)")
                         .arg(ms - recording.msOfFrame(onsets.front().frame), 0, 'f', 2)
                         .arg(onsets[i].us / 1000, 0, 'f', 2)
                         .arg(slip ? ", near a slip" : "");
        }
        found << QString("recorded %1 ms").arg(static_cast<double>(all.periodUs) / 1000, 0, 'f', 0);
        qInfo().noquote() << "clicks:" << found.join(", ");
        QVERIFY2(onsets.size() == kClicks, qPrintable(found.join(", ")));
        QVERIFY2(judged.size() >= kClicks / 3, qPrintable(found.join(", ")));
        // Each judged click against the metronome's period, from the line its clicks lie on.
        std::vector<double> fromPeriod;
        for (const auto& [i, ms] : judged)
            fromPeriod.push_back(ms - 500.0 * static_cast<double>(i));
        std::vector<double> sorted = fromPeriod;
        std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
        const double line = sorted[sorted.size() / 2];
        // A click already in the stream's buffer (some 150 ms of it) when the stream lost time
        // plays late by what was lost, at most a cycle of the server (1024 frames); the program
        // follows the loss, so the next click is back on the period. One or two such clicks are
        // let off in a run.
        int lateInFlight = 0;
        for (std::size_t j = 0; j < judged.size(); ++j) {
            auto onPeriod = [&](std::size_t k) { return std::fabs(fromPeriod[k] - line) <= 2.0; };
            if (onPeriod(j)) continue;
            const double late = fromPeriod[j] - line;
            const bool inFlight =
                late > 0 && late <= 24.0 && j + 1 < judged.size() && onPeriod(j + 1);
            QVERIFY2(inFlight && ++lateInFlight <= 2, qPrintable(found.join(", ")));
        }
    }
};

QTEST_MAIN(ClickOverPulse)
#include "pulse_click_test.moc"
