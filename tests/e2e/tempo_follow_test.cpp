// Following the session's tempo end to end over a JACK server: MIDI clock from a JACK client
// that writes it on exact frames, a JACK timebase master written with JACK's timebase API,
// and MIDI clock sent by the program to a recording client. scripts/test.sh starts the server.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "../ui/ui_support.h"
#include "clock_grid.h"
#include "jack_recorder.h"
#include "jack_test_clients.h"
#include "logic/messages.h"
#include "logic/midi/midi_clock.h"
#include "model/metronome.h"
#include "model/tempo_source.h"
#include "platform/midi_backend.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

using Bytes = std::vector<unsigned char>;

QAction* Entry(const char* name) {
    return Main()->findChild<QAction*>(name);
}
QString Text(const char* box) {
    return Main()->findChild<QLineEdit*>(box)->text();
}

// Runs the event loop, ticking the tempo source's follow timer as its thread would (the
// program's timers tick by hand here), until the condition holds or the time is up.
template <class Condition>
bool Within(int ms, Condition condition) {
    QElapsedTimer limit;
    limit.start();
    while (!condition()) {
        if (limit.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        HiTime* follow = App().tempoSource.followTimer();
        if (follow->isEnabled()) follow->tick();
        QThread::msleep(5);
    }
    return true;
}

}  // namespace

class TempoFollowOverJack : public QObject {
    Q_OBJECT
    JackRecorder recorder_;
    ClockSource clock_;
    QTemporaryDir folder_;
    std::unique_ptr<ProgramRun> run_;

    std::vector<JackRecorder::Event> received_;
    void receiveFor(int ms) {
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < ms) {
            for (auto& e : recorder_.take()) received_.push_back(e);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // Runs the program's timers as their thread would (the follow timer every 20 ms, the
    // metronome on its due times) while taking in what reaches the recorder.
    void runTransportFor(int ms) {
        QElapsedTimer limit;
        limit.start();
        qint64 followedAt = -20;
        while (limit.elapsed() < ms) {
            if (limit.elapsed() - followedAt >= 20) {
                followedAt = limit.elapsed();
                App().tempoSource.followTimer()->tick();
            }
            App().metronome.regT()->deliverDue();
            for (auto& e : recorder_.take()) received_.push_back(e);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            QThread::usleep(500);
        }
    }

  private slots:
    void initTestCase() {
        QVERIFY2(recorder_.open("recorder"),
                 "no JACK server answers: scripts/test.sh starts one with the dummy backend");
        QVERIFY(clock_.open("clock source"));
        ProgramRun::Options options;
        options.folder = folder_.path();
        options.midi = MakeRtMidiBackend();
        options.transport = MakeJackTransportReader();
        run_ = std::make_unique<ProgramRun>(std::move(options));
        QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
        Setup();  // opens the program's own output port and the input
        QVERIFY(recorder_.connectFrom(kOwnOutputName));
        QVERIFY(ChooseMidiInput(recorder_.midiOutName()));
        // The clock source plays into the same input port as the recorder.
        QVERIFY(clock_.connectTo("Tempolan Pro In:MIDI In"));
    }
    void init() {
        receiveFor(50);
        received_.clear();
    }
    void cleanup() {
        clock_.play(0);
        if (App().metronome.isRunning()) Main()->toggleMetronome();
        Entry("OwnTempoMnu")->trigger();
        if (Entry("SendClockMnu")->isChecked()) Entry("SendClockMnu")->trigger();
        Main()->setStatusText("");
    }
    void cleanupTestCase() { run_.reset(); }

    // Clock on exact frames sets the tempo box, through a step; Start and Stop switch the
    // metronome; bursts of clock and other messages between clocks change nothing; clock
    // that stops arriving keeps the tempo and says so once. The program reads clock from a
    // JACK input by its frames, so clock written on exact frames shows its tempo exactly, however
    // far the test server's frames (no sound card behind them) run off the system's clock.
    void followMidiClock() {
        Entry("FollowClockMnu")->trigger();
        auto near = [](double bpm) {
            return [bpm] { return Text("TempoTxt") == QString::number(bpm, 'f', 2); };
        };
        clock_.play(123.45);
        QVERIFY2(Within(5000, near(123.45)), qPrintable(Text("TempoTxt")));
        clock_.play(140);
        QVERIFY2(Within(5000, near(140)), qPrintable(Text("TempoTxt")));
        Within(1000, [] { return false; });
        const QString settled = Text("TempoTxt");

        recorder_.send({0xFA});
        QVERIFY(Within(2000, [] { return App().metronome.isRunning(); }));
        for (int i = 0; i < 20; ++i) {
            recorder_.send({0xF8});  // a burst of clocks within one cycle
            recorder_.send({0xF8});
            recorder_.send({0x90, 60, 100});
            recorder_.send({0xFE});
            recorder_.send({0xF0, 1, 2, 0xF7});
            recorder_.send({0x80, 60, 0});
            receiveFor(37);
        }
        Within(300, [] { return false; });
        // Bursts taken for the stream's clocks would move it by tens of bpm; a stray close to a
        // clock's place, taken into the fit, by some tenths.
        QVERIFY2(std::abs(Text("TempoTxt").toDouble() - settled.toDouble()) <= 0.05,
                 qPrintable(Text("TempoTxt") + " after " + settled));
        recorder_.send({0xFC});
        QVERIFY(Within(2000, [] { return !App().metronome.isRunning(); }));

        clock_.play(0);
        QVERIFY(Within(3000, [] { return Main()->statusText() == tempo_msg::kClockStopped; }));
        Main()->setStatusText("");
        Within(800, [] { return false; });
        QCOMPARE(Main()->statusText(), QString());
        const QString kept = Text("TempoTxt");
        Within(500, [] { return false; });
        QCOMPARE(Text("TempoTxt"), kept);
    }

    // While the metronome runs the program sends Start, 24 clocks a quarter on the frames of
    // their tempo, and Stop; clock from the input then does not also leave by THRU.
    void sendMidiClock() {
        Entry("SendClockMnu")->trigger();
        Main()->findChild<QLineEdit*>("TempoTxt")->setText("123.45");
        clock_.play(120);  // into the input: kept from THRU
        receiveFor(100);
        received_.clear();
        Main()->toggleMetronome();
        HiTime* out = App().tempoSource.clockOutTimer();
        const int clocks = 4 * kClocksPerQuarter;
        for (int i = 0; i < clocks; ++i) out->tick();
        receiveFor(3000);
        Main()->toggleMetronome();
        receiveFor(200);
        std::vector<std::uint32_t> frames;
        int starts = 0, stops = 0;
        for (const auto& e : received_) {
            if (e.bytes == Bytes{0xF8}) frames.push_back(e.frame);
            starts += e.bytes == Bytes{0xFA};
            stops += e.bytes == Bytes{0xFC};
        }
        QCOMPARE(starts, 1);
        QCOMPARE(stops, 1);
        QCOMPARE(static_cast<int>(frames.size()), clocks);
        // The clocks run on the output port's frames, so each lies on the grid of the tempo in
        // frames, however far the test server's frames (no sound card behind them) run off the
        // system's clock. The receiver does not know the grid's phase, so the grid is fitted to
        // all clocks: a clock may then be off by half a frame of rounding, and the fit by as
        // much.
        const double period = recorder_.sampleRate() * 60.0 / (123.45 * kClocksPerQuarter);
        const std::vector<double> off = GridDeviations(FromFirst(frames), period);
        QString all;
        for (double d : off) all += QString::number(d, 'f', 2) + " ";
        QVERIFY2(QuantileOfSize(off, 1) <= 1.0, qPrintable(all));
    }

    // While the transport rolls, the metronome's MIDI clicks fall on the transport's beat
    // frames, downbeats on bar starts, also after a tempo change.
    void clicksFallOnTheTransportsBeats() {
        TimebaseMaster master;
        QVERIFY(master.open("timebase master", 120, 4, 4));
        Entry("FollowJackMnu")->trigger();
        Entry("MidClikMnu")->trigger();
        QVERIFY(Within(3000, [] { return Text("TempoTxt") == "120.00"; }));
        Main()->toggleMetronome();
        for (const double bpm : {120.0, 150.0}) {
            master.set(bpm, 4, 4);
            QVERIFY(
                Within(3000, [bpm] { return Text("TempoTxt") == QString::number(bpm, 'f', 2); }));
            runTransportFor(1500);  // the clicks move onto the beats
            received_.clear();
            runTransportFor(3000);
            const double beatFrames = recorder_.sampleRate() * 60.0 / bpm;
            int clicks = 0;
            double worst = 0;
            std::vector<double> offs;
            for (const auto& e : received_) {
                if (e.bytes.size() != 3 || e.bytes[0] != 153) continue;
                const double frame =
                    static_cast<double>(e.frame) + static_cast<double>(recorder_.transportAhead());
                const double beat = std::round(frame / beatFrames);
                worst = std::max(worst, std::abs(frame - beat * beatFrames));
                offs.push_back(std::abs(frame - beat * beatFrames));
                const bool downbeat = std::fmod(beat, 4) == 0;
                QCOMPARE(e.bytes[1], downbeat ? 60 : 37);
                ++clicks;
            }
            qInfo("%.0f bpm: %d clicks, the furthest %.2f frames off its beat", bpm, clicks, worst);
            QVERIFY(clicks >= static_cast<int>(3 * bpm / 60) - 1);
            // On the frame or next to it; a cycle the test server runs late (it has no sound
            // card to keep it in time) may move a click by a few frames, and a stall of the
            // shared test machine may hold up one click for longer.
            std::sort(offs.begin(), offs.end());
            QVERIFY(offs.size() >= 2);
            QVERIFY2(offs[offs.size() / 2] <= 1,
                     qPrintable(QString::number(offs[offs.size() / 2])));
            QVERIFY2(offs[offs.size() - 2] <= 8,
                     qPrintable(QString::number(offs[offs.size() - 2])));
        }
        Main()->toggleMetronome();
        Entry("MidClikMnu")->trigger();
    }

    // A timebase master's 97.5 in 7/8 shows as 48.75 over 7/8; a tempo change follows; when
    // the master goes away the tempo stays and the status line says so.
    void followJackTransport() {
        TimebaseMaster master;
        QVERIFY(master.open("timebase master", 97.5, 7, 8));
        Entry("FollowJackMnu")->trigger();
        QVERIFY2(Within(3000, [] { return Text("TempoTxt") == "48.75"; }),
                 qPrintable(Text("TempoTxt")));
        QCOMPARE(Text("TSTtxt"), QString("7"));
        QCOMPARE(Text("TSBtxt"), QString("8"));
        QCOMPARE(App().timing.state.Tempo, 48.75);
        master.set(110, 7, 8);
        QVERIFY2(Within(3000, [] { return Text("TempoTxt") == "55.00"; }),
                 qPrintable(Text("TempoTxt") + " " + Main()->statusText()));

        // Switched while the metronome runs: it keeps running and follows.
        Main()->toggleMetronome();
        master.set(120, 4, 4);
        QVERIFY(Within(3000, [] { return Text("TempoTxt") == "120.00"; }));
        QVERIFY(App().metronome.isRunning());
        QCOMPARE(Text("TSBtxt"), QString("4"));

        master.close();
        QVERIFY2(Within(3000, [] { return Main()->statusText() == tempo_msg::kNoTimebaseMaster; }),
                 qPrintable(Main()->statusText()));
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QVERIFY(App().metronome.isRunning());
    }
};

QTEST_MAIN(TempoFollowOverJack)
#include "tempo_follow_test.moc"
