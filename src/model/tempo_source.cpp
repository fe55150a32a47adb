#include "model/tempo_source.h"

#include "logic/messages.h"
#include "logic/timing/numbers.h"
#include "logic/timing/transport_tempo.h"
#include "model/metronome.h"
#include "model/timing_model.h"

namespace tempolan {

namespace {
constexpr double kFollowPeriodMs = 20;
}

TempoSource::TempoSource(const TimingModel& timing, Metronome& metronome, QObject* parent)
    : QObject(parent),
      timing_(timing),
      metronome_(metronome),
      followT_(new HiTime(kFollowPeriodMs, this)),
      clockOutT_(new HiTime(ClockPeriodMs(120), this)) {
    setObjectName("TempoSource");
    followT_->setObjectName("FollowT");
    clockOutT_->setObjectName("ClockOutT");
    connect(followT_, &HiTime::timer, this, &TempoSource::onFollowTick);
    connect(clockOutT_, &HiTime::timer, this, &TempoSource::ClockOutT_Timer);
    connect(&metronome_, &Metronome::runningChanged, this, &TempoSource::metronomeRunning);
    connect(&timing_, &TimingModel::tempoChanged, this, &TempoSource::tempoChanged);
}

TempoSource::~TempoSource() = default;

void TempoSource::setTransportReader(std::unique_ptr<TransportReader> reader) {
    transport_ = std::move(reader);
}

void TempoSource::setSource(TempoSourceKind source) {
    if (source == source_) return;
    source_ = source;
    said_.clear();
    clockStopSaid_ = false;
    estimator_.restart();
    lastBeat_.reset();
    followT_->setEnabled(source_ != TempoSourceKind::Own);
    emit sourceChanged(source_);
    if (source_ == TempoSourceKind::JackTransport) followTransport();
}

void TempoSource::apply(TempoSourceSetting setting) {
    setSource(static_cast<TempoSourceKind>(setting.source));
    setSendClock(setting.sendClock);
}

void TempoSource::setSendClock(bool on) {
    if (on == sendClock_) return;
    if (!on && metronome_.isRunning()) stopClockOut();
    sendClock_ = on;
    metronome_.setMidiClockOut(on);  // its clicks then keep to the clocks' frames
    emit sendClockChanged(on);
    if (on && metronome_.isRunning()) startClockOut();
}

void TempoSource::say(const QString& text) {
    if (text == said_) return;
    said_ = text;
    emit statusText(text);
}

// ---- Following -------------------------------------------------------------------------

namespace {
bool IsTransportMessage(int status) {
    return status == kMidiClock || status == kMidiStart || status == kMidiContinue ||
           status == kMidiStop;
}
}  // namespace

bool TempoSource::passesThru(int status) const {
    return !(sendClock_ && IsTransportMessage(status));
}

void TempoSource::midiIn(int status, qint64 timeNs, qint64 clockNs) {
    if (source_ == TempoSourceKind::MidiClock && IsTransportMessage(status)) {
        if (status == kMidiClock) {
            clockStopSaid_ = false;
            lastClockArrivalNs_ = timeNs;
            lastClockNs_ = clockNs;
            if (const auto tempo = estimator_.clock(clockNs))
                emit tempoWanted(QString::fromStdString(Format00(*tempo)));
        } else {
            // Start and Continue leave the clock's fit alone: a source that kept its clock
            // running while stopped goes on at the tempo it had, and one that stopped its clock
            // is found stalled and starts afresh.
            const bool on = status != kMidiStop;
            if (metronome_.isRunning() != on) emit metronomeWanted(on);
        }
    }
}

void TempoSource::onFollowTick() {
    if (source_ == TempoSourceKind::JackTransport) {
        followTransport();
        return;
    }
    // Now on the input's clock: the last clock's place there, and the time since it came.
    if (source_ == TempoSourceKind::MidiClock &&
        estimator_.stalled(lastClockNs_ + (HiTime::nowNs() - lastClockArrivalNs_))) {
        estimator_.restart();
        if (!clockStopSaid_) {
            clockStopSaid_ = true;
            said_.clear();
            say(tempo_msg::kClockStopped);
        }
    }
}

void TempoSource::followTransport() {
    const TransportReading r = transport_ ? transport_->read() : TransportReading{};
    if (!r.server || !r.bbt) {
        say(r.server ? tempo_msg::kNoTimebaseMaster : tempo_msg::kNoJackServer);
        lastBeat_.reset();
        beats_.reset();
        return;
    }
    followTempo(r);
    // While the transport rolls, the running metronome clicks on its beats.
    if (!r.rolling || !metronome_.isRunning()) {
        beats_.reset();
        return;
    }
    if (!beats_.read({static_cast<double>(r.frame), static_cast<double>(r.frameRate), r.bar, r.beat,
                      r.tick, r.ticksPerBeat, r.beatsPerBar, r.beatsPerMinute}))
        return;
    const std::optional<BeatFrame> beat = beats_.beatAfter(r.frame);
    const std::int64_t dueNs = beat ? transport_->steadyNsOf(beat->frame) : 0;
    if (dueNs == 0) return;
    std::optional<JackBeat> onJack;
    if (const std::optional<double> frame = transport_->serverFrameOf(beat->frame))
        onJack = JackBeat{*frame, static_cast<double>(r.frameRate)};
    metronome_.keepInStepWith(dueNs, beat->beatInBar, 60e9 / r.beatsPerMinute, onJack);
}

void TempoSource::followTempo(const TransportReading& r) {
    const TransportBeat beat{r.beatsPerMinute, r.beatsPerBar, r.beatType};
    if (beat == lastBeat_) return;
    lastBeat_ = beat;
    const auto followed = FollowTransport(beat);
    if (!followed) {
        say(tempo_msg::kTransportTempoOutOfRange);
        return;
    }
    if (!followed->bottom)
        say(QString(tempo_msg::kBeatTypeLeftAlone).arg(r.beatType));
    else
        say(tempo_msg::kFollowingTransport);
    emit timeSignatureWanted(followed->top.value_or(0), followed->bottom.value_or(0));
    emit tempoWanted(QString::fromStdString(Format00(followed->tempo)));
}

// ---- Sending ---------------------------------------------------------------------------

void TempoSource::send(unsigned char byte, std::int64_t dueNs) {
    if (output_) output_(byte, dueNs);
}

void TempoSource::metronomeRunning(bool running) {
    if (!sendClock_) return;
    running ? startClockOut() : stopClockOut();
}

void TempoSource::startClockOut() {
    send(kMidiStart, 0);
    clockOutT_->setEnabled(false);
    clockOutT_->setInterval(ClockPeriodMs(timing_.state.Tempo));
    clockOutT_->setEnabled(true);
    // The first clock after Start marks the receiver's first beat: it goes with the
    // metronome's first click, and every 24th clock after it with a beat.
    if (metronome_.isRunning()) clockOutT_->moveNextTickTo(metronome_.regT()->nextDueNs());
}

void TempoSource::stopClockOut() {
    if (!clockOutT_->isEnabled()) return;
    clockOutT_->setEnabled(false);
    send(kMidiStop, 0);
}

void TempoSource::tempoChanged() {
    clockOutT_->setInterval(ClockPeriodMs(timing_.state.Tempo));
}

void TempoSource::ClockOutT_Timer() {
    // A clock late by more than half a period after a stall is still sent: the receiver
    // counts clocks, and one missing would put it a 24th of a beat behind.
    send(kMidiClock, clockOutT_->dueNs());
}

}  // namespace tempolan
