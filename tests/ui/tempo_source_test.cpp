// The Options menu's Tempo Source entries and Send MIDI Clock, driven as a user would: the
// main window following MIDI clock and a JACK transport (a stand-in reader here; the real
// ones are tested end to end), clock sent while the metronome runs, and the choice kept in
// the settings file.
#include "model/tempo_source.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "logic/messages.h"
#include "logic/midi/midi_clock.h"
#include "model/metronome.h"
#include "ui_support.h"

using namespace tempolan;
using namespace tempolan::test;

namespace {

QAction* Entry(const char* name) {
    return Control<QAction>("MainFrm", name);
}
QString Text(const char* box) {
    return Control<QLineEdit>("MainFrm", box)->text();
}
void ProcessInput() {
    QCoreApplication::processEvents();
}

// Clocks at a tempo from a start time, each with its arrival time.
std::int64_t PlayClocks(FakeMidi* midi, double bpm, int clocks, std::int64_t fromNs) {
    const double period = ClockPeriodMs(bpm) * 1e6;
    for (int i = 1; i <= clocks; ++i)
        midi->play(B({kMidiClock}), fromNs + static_cast<std::int64_t>(i * period));
    ProcessInput();
    return fromNs + static_cast<std::int64_t>(clocks * period);
}

TransportReading Master(double bpm, double beatsPerBar, double beatType) {
    TransportReading r;
    r.server = r.bbt = true;
    r.beatsPerMinute = bpm;
    r.beatsPerBar = beatsPerBar;
    r.beatType = beatType;
    r.frameRate = 48000;
    return r;
}

// A master's transport rolling at a frame, at bar, beat and tick (1920 to the beat).
TransportReading Rolling(double bpm, double beatsPerBar, double beatType, std::uint32_t frame,
                         int bar, int beat, int tick) {
    TransportReading r = Master(bpm, beatsPerBar, beatType);
    r.rolling = true;
    r.frame = frame;
    r.bar = bar;
    r.beat = beat;
    r.tick = tick;
    r.ticksPerBeat = 1920;
    return r;
}

QByteArray SettingsWithRecord8(std::uint16_t tag, std::int32_t value) {
    QByteArray file;
    PutRecord(file, 1, 2, 60);
    PutRecord(file, 8, tag, value);
    return file;
}

}  // namespace

class TempoSourceTest : public ShownProgramTest {
    Q_OBJECT
    FakeMidi* midi() { return run_->midi; }
    TempoSource& source() { return App().tempoSource; }
    // The stand-in the program reads in place of the JACK transport.
    StandInTransport* standInTransport() { return run_->transport; }
    std::vector<MidiBytes> sentClockBytes() {
        std::vector<MidiBytes> realtime;
        for (const MidiBytes& m : midi()->sent)
            if (m.size() == 1 && m[0] >= kMidiClock) realtime.push_back(m);
        return realtime;
    }

  private slots:
    void menu_entriesAfterMidiSetupWithRadioAndCheckStates() {
        auto* options = Control<QMenu>("MainFrm", "OptionsMnu");
        const QList<QAction*> entries = options->actions();
        const qsizetype at = entries.indexOf(Entry("MidiSetupMnu"));
        QVERIFY(at >= 0);
        auto* sourceMenu = Control<QMenu>("MainFrm", "TempoSourceMnu");
        QCOMPARE(entries[at + 1], sourceMenu->menuAction());
        QCOMPARE(sourceMenu->title(), QString("Tempo &Source"));
        QCOMPARE(entries[at + 2], Entry("SendClockMnu"));
        QCOMPARE(Entry("SendClockMnu")->text(), QString("Send MIDI Cloc&k"));
        QVERIFY(entries[at + 3]->isSeparator());
        QStringList captions;
        for (QAction* a : sourceMenu->actions()) captions << a->text();
        QCOMPARE(captions,
                 QStringList({"&Own Tempo", "Follow &JACK Transport", "Follow MIDI C&lock"}));

        // Own Tempo by default; one radio entry at a time; each choice kept at once.
        QVERIFY(Entry("OwnTempoMnu")->isChecked());
        QVERIFY(!Entry("SendClockMnu")->isChecked());
        Entry("FollowClockMnu")->trigger();
        QVERIFY(Entry("FollowClockMnu")->isChecked());
        QVERIFY(!Entry("OwnTempoMnu")->isChecked());
        QVERIFY(!Entry("FollowJackMnu")->isChecked());
        QCOMPARE(source().source(), TempoSourceKind::MidiClock);
        Entry("SendClockMnu")->trigger();
        QVERIFY(Entry("SendClockMnu")->isChecked());
        QVERIFY(source().sendClock());
        const QByteArray file = run_->settings();
        QCOMPARE(file.mid(7 * kRecordSize, 4), QByteArray("\x02\x00\x06\x00", 4));
        Entry("OwnTempoMnu")->trigger();
        Entry("SendClockMnu")->trigger();
        QCOMPARE(run_->settings().mid(7 * kRecordSize, 4), QByteArray("\x02\x00\x00\x00", 4));
    }

    // With Own Tempo, clock, Start and Stop change nothing and pass THRU like any message.
    void ownTempo_clockChangesNothing() {
        Setup();
        PlayClocks(midi(), 90, 4 * kClocksPerQuarter, 1'000'000'000);
        midi()->play(B({kMidiStart}));
        ProcessInput();
        QCOMPARE(Text("TempoTxt"), QString("120.00"));
        QVERIFY(!App().metronome.isRunning());
        QCOMPARE(sentClockBytes().size(), std::size_t{4 * kClocksPerQuarter + 1});
        QVERIFY(!source().followTimer()->isEnabled());
    }

    // Clock sets the tempo through the tempo box (the delay follows); Start and Continue switch
    // the metronome on, Stop off; clock that stops arriving keeps the tempo and says so once.
    void followClock_tempoMetronomeAndStoppedClock() {
        Setup();
        Entry("FollowClockMnu")->trigger();
        std::int64_t at = PlayClocks(midi(), 97.5, 2 * kClocksPerQuarter, 1'000'000'000);
        QCOMPARE(Text("TempoTxt"), QString("97.50"));
        QCOMPARE(App().timing.state.Tempo, 97.5);
        QCOMPARE(Text("DelTimeTxt"), QString("615.384615384615"));

        midi()->play(B({kMidiStart}));
        ProcessInput();
        QVERIFY(App().metronome.isRunning());
        QVERIFY(Entry("MetroMnu")->isChecked());
        midi()->play(B({kMidiContinue}));  // already on: nothing changes
        ProcessInput();
        QVERIFY(App().metronome.isRunning());
        midi()->play(B({kMidiStop}));
        ProcessInput();
        QVERIFY(!App().metronome.isRunning());
        QVERIFY(!Entry("MetroMnu")->isChecked());
        midi()->play(B({kMidiContinue}));
        ProcessInput();
        QVERIFY(App().metronome.isRunning());

        at = PlayClocks(midi(), 140, 3 * kClocksPerQuarter, at);
        QCOMPARE(Text("TempoTxt"), QString("140.00"));

        std::int64_t now = at + 100'000'000;
        HiTime::setClockForTest([&now] { return now; });
        Main()->setStatusText("");
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString());
        now = at + 600'000'000;
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString(tempo_msg::kClockStopped));
        Main()->setStatusText("");
        now += 1'000'000'000;
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString());  // said once
        QCOMPARE(Text("TempoTxt"), QString("140.00"));
        HiTime::setClockForTest(nullptr);
    }

    // While the metronome runs, 24 clocks a quarter at the tempo, Start first and Stop last,
    // each clock at its due time; a tempo change counts from the next clock. Clock arriving at
    // the input then stays out of THRU; other messages pass.
    void sendClock_whileTheMetronomeRuns() {
        Setup();
        Entry("SendClockMnu")->trigger();
        Entry("MetroMnu")->trigger();
        QCOMPARE(sentClockBytes(), (std::vector<MidiBytes>{B({kMidiStart})}));
        HiTime* clockOut = source().clockOutTimer();
        QVERIFY(clockOut->isEnabled());
        QCOMPARE(clockOut->interval(), ClockPeriodMs(120));
        // The first clock goes with the first click, the 25th with the second.
        const std::int64_t firstClick = App().metronome.regT()->nextDueNs();
        QCOMPARE(clockOut->nextDueNs(), firstClick);
        clockOut->tick();
        QCOMPARE(midi()->sentDue.back(), firstClick);
        for (int i = 0; i < 23; ++i) clockOut->tick();
        QCOMPARE(clockOut->nextDueNs(),
                 firstClick + std::llround(App().metronome.regT()->interval() * 1e6));
        for (int i = 0; i < 3; ++i) clockOut->tick();
        QCOMPARE(sentClockBytes().size(), std::size_t{28});
        QCOMPARE(midi()->sent.back(), B({kMidiClock}));
        QCOMPARE(midi()->sentDue.back(), clockOut->dueNs());

        Control<QLineEdit>("MainFrm", "TempoTxt")->setText("150");
        QCOMPARE(clockOut->interval(), ClockPeriodMs(150));

        midi()->clearSent();
        midi()->play(B({kMidiClock}));
        midi()->play(B({144, 60, 100}));
        midi()->play(B({kMidiStop}));
        ProcessInput();
        QCOMPARE(midi()->sent, (std::vector<MidiBytes>{B({144, 60, 100})}));
        QVERIFY(App().metronome.isRunning());  // Stop at the input does not follow here

        Entry("MetroMnu")->trigger();
        QCOMPARE(midi()->sent.back(), B({kMidiStop}));
        QVERIFY(!clockOut->isEnabled());
        midi()->clearSent();
        Entry("MetroMnu")->trigger();
        Entry("SendClockMnu")->trigger();  // off while running: Stop, no more clock
        QCOMPARE(sentClockBytes(), (std::vector<MidiBytes>{B({kMidiStart}), B({kMidiStop})}));
        QVERIFY(!clockOut->isEnabled());
    }

    // While the transport rolls, the running metronome's next click moves onto the transport's
    // next beat, earlier by the voice's latency (none for this MIDI double, the fixed one for
    // the audio click), counted as that beat's place in the bar.
    void followJack_clicksOnTheTransportsBeats() {
        StandInTransport* transport = standInTransport();
        // 1.25 beats into bar 2 (beat 2): the next beat is beat 3, frame 5.5 × 24000.
        transport->now = Rolling(120, 4, 4, 5 * 24000 + 6000, 2, 2, 480);
        const std::int64_t frameZeroNs = HiTime::nowNs() - 2'500'000'000;
        transport->frameZeroNs = frameZeroNs;
        const std::int64_t nextBeatNs = frameZeroNs + 3'000'000'000;
        Entry("FollowJackMnu")->trigger();
        QCOMPARE(Text("TempoTxt"), QString("120.00"));

        struct Voice {
            const char* entry;
            std::int64_t latencyNs;
        } voices[] = {{"MidClikMnu", 0}, {"AudiOutMnu", kSoundLatencyNs}};
        for (const Voice& v : voices) {
            Entry(v.entry)->trigger();
            Entry("MetroMnu")->trigger();
            HiTime* clicks = App().metronome.regT();
            source().followTimer()->tick();
            // One reading places the beat within half a tick (130 us at 120 bpm), on the steady
            // clock (the MIDI click's ticks run on the output's clock).
            const std::int64_t next = clicks->toSteadyNs(clicks->nextDueNs());
            QVERIFY2(std::abs(next - (nextBeatNs - v.latencyNs)) <= 131'000,
                     qPrintable(QString::number(next - nextBeatNs)));
            clicks->tick();
            QCOMPARE(App().metronome.state.BeatCount, 3);
            Entry("MetroMnu")->trigger();
        }
    }

    // The audio click of a stream on JACK starts on the frame of its transport beat, on the
    // server's frame time (here 32 frames short of its wrap at the transport's frame 0), also
    // for ticks after the reading; a stream elsewhere has it placed by the steady clock.
    void followJack_audioClickOnTheBeatsJackFrame() {
        StandInTransport* transport = standInTransport();
        transport->now = Rolling(97.5, 7, 8, 1000, 1, 1, 65);  // a few frames into bar 1
        transport->frameZeroNs = HiTime::nowNs() - 20'000'000;
        transport->serverAhead = 4294967296.0 - 32;
        Entry("FollowJackMnu")->trigger();
        Entry("AudiOutMnu")->trigger();
        FakeSound* sound = run_->sound;
        sound->onJack = true;
        Entry("MetroMnu")->trigger();
        source().followTimer()->tick();
        HiTime* clicks = App().metronome.regT();
        clicks->tick();
        clicks->tick();
        // One reading places the beat within a tick: the middle of it.
        const double beatFrames = 48000 * 60 / 97.5, beat2 = beatFrames - beatFrames / 1920 / 2;
        QCOMPARE(sound->playedOnJack.size(), std::size_t{2});
        QCOMPARE(sound->playedOnJack[0].second, std::uint32_t(std::llround(beat2 - 32)));
        QCOMPARE(sound->playedOnJack[1].second,
                 std::uint32_t(std::llround(beat2 + beatFrames - 32)));
        QVERIFY(QString::fromStdString(sound->playedOnJack[1].first).endsWith("/b.wav"));
        QVERIFY(sound->played.empty());

        sound->onJack = false;
        source().followTimer()->tick();
        clicks->tick();
        QCOMPARE(sound->played.size(), std::size_t{1});
        QCOMPARE(sound->played[0].second, clicks->toSteadyNs(clicks->dueNs()));
    }

    // A transport's tempo counts its beat type: 97.5 in 7/8 shows 48.75, whose beat delay is
    // the transport's beat; a beat type the program cannot show is left alone and said once.
    void followJack_tempoAndTimeSignature() {
        StandInTransport* transport = standInTransport();
        Entry("FollowJackMnu")->trigger();
        QCOMPARE(Main()->statusText(), QString(tempo_msg::kNoJackServer));
        transport->now.server = true;
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString(tempo_msg::kNoTimebaseMaster));

        transport->now = Master(97.5, 7, 8);
        source().followTimer()->tick();
        QCOMPARE(Text("TempoTxt"), QString("48.75"));
        QCOMPARE(Text("TSTtxt"), QString("7"));
        QCOMPARE(Text("TSBtxt"), QString("8"));
        QCOMPARE(App().timing.state.Tempo, 48.75);

        transport->now = Master(120, 5, 3);
        source().followTimer()->tick();
        QCOMPARE(Text("TempoTxt"), QString("160.00"));
        QCOMPARE(Text("TSTtxt"), QString("5"));
        QCOMPARE(Text("TSBtxt"), QString("8"));
        QCOMPARE(Main()->statusText(), QString(tempo_msg::kBeatTypeLeftAlone).arg(3));
        Main()->setStatusText("");
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString());

        // The master goes away: the tempo stays, and it is said.
        transport->now.bbt = false;
        source().followTimer()->tick();
        QCOMPARE(Main()->statusText(), QString(tempo_msg::kNoTimebaseMaster));
        QCOMPARE(Text("TempoTxt"), QString("160.00"));

        // Back to the program's own tempo: the transport no longer moves it.
        Entry("OwnTempoMnu")->trigger();
        transport->now = Master(100, 4, 4);
        QVERIFY(!source().followTimer()->tick());
        QCOMPARE(Text("TempoTxt"), QString("160.00"));
    }

    // A source switched while the metronome runs leaves it running at the followed tempo.
    void switchingSourceWhileTheMetronomeRuns() {
        Setup();
        Entry("MetroMnu")->trigger();
        Entry("FollowClockMnu")->trigger();
        PlayClocks(midi(), 100, 2 * kClocksPerQuarter, 1'000'000'000);
        QVERIFY(App().metronome.isRunning());
        QCOMPARE(App().metronome.regT()->interval(), 600.0);
        Entry("OwnTempoMnu")->trigger();
        QVERIFY(App().metronome.isRunning());
        QCOMPARE(Text("TempoTxt"), QString("100.00"));
    }
};

// The choice read from record 8 at start-up: kept, missing, damaged.
class TempoSourceSettingsTest : public QObject {
    Q_OBJECT
  private slots:
    void record8_keptMissingDamaged() {
        struct Case {
            QByteArray file;
            const char* checked;
            bool sendClock;
        };
        QByteArray onlyTrim;
        PutRecord(onlyTrim, 1, 2, 60);
        const Case cases[] = {
            {SettingsWithRecord8(2, 2), "FollowClockMnu", false},
            {SettingsWithRecord8(2, 5), "FollowJackMnu", true},
            {SettingsWithRecord8(2, 4), "OwnTempoMnu", true},
            {onlyTrim, "OwnTempoMnu", false},                   // missing
            {SettingsWithRecord8(3, 2), "OwnTempoMnu", false},  // another tag
            {SettingsWithRecord8(2, 3), "OwnTempoMnu", false},  // no such source
            {SettingsWithRecord8(2, -1), "OwnTempoMnu", false},
            {SettingsWithRecord8(2, 99), "OwnTempoMnu", false},
            {SettingsWithRecord8(7, 1), "OwnTempoMnu", false},  // an unknown tag
        };
        for (const Case& c : cases) {
            ProgramRun run(&c.file);
            QTest::keyClick(Window("SplashFrm"), Qt::Key_Space);
            QVERIFY2(Entry(c.checked)->isChecked(), c.checked);
            QCOMPARE(Entry("SendClockMnu")->isChecked(), c.sendClock);
            QCOMPARE(static_cast<int>(App().tempoSource.source()),
                     c.checked == std::string("FollowClockMnu")  ? 2
                     : c.checked == std::string("FollowJackMnu") ? 1
                                                                 : 0);
            // The specified records still read as written.
            QCOMPARE(App().state.Tools.TapTrim, 60);
            // Following the transport, the program reads the one it was handed.
            if (c.checked == std::string("FollowJackMnu")) QVERIFY(run.transport->reads > 0);
        }
        QVERIFY2(!DeviceModuleLoaded(), "the program reached the real JACK transport");
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    {
        TempoSourceTest test;
        failed |= QTest::qExec(&test, argc, argv);
    }
    {
        TempoSourceSettingsTest test;
        failed |= QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tempo_source_test.moc"
