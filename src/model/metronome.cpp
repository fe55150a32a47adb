#include "model/metronome.h"

#include <cmath>

#include "logic/timing/beat_count.h"
#include "logic/timing/transport_beats.h"
#include "model/timing_model.h"
#include "platform/sound_player.h"

namespace tempolan {

Metronome::Metronome(const TimingModel& timing, SoundPlayer& sound, QString soundFolder,
                     QObject* parent)
    : QObject(parent),
      timing_(timing),
      sound_(sound),
      soundFolder_(std::move(soundFolder)),
      regT_(new HiTime(1000, this)) {
    setObjectName("Metronome");
    regT_->setObjectName("RegT");
    connect(regT_, &HiTime::timer, this, &Metronome::onTick);
}

void Metronome::setMidiOutputClock(TimerClock* clock) {
    midiOutputClock_ = clock;
    chooseClock();
}

void Metronome::setMidiClockOut(bool on) {
    midiClockOut_ = on;
    chooseClock();
}

// A running timer given another clock keeps its next tick's moment.
void Metronome::chooseClock() {
    jackTick_.reset();  // its due time is on the clock the timer ran on
    regT_->setClock(state.MidiClick || midiClockOut_ ? midiOutputClock_ : nullptr);
}

void Metronome::start(double periodMs) {
    // Done before the timer is enabled, so opening the stream and decoding do not delay the first
    // tick.
    if (state.AudioClick) prepareClicks();
    chooseClock();
    regT_->setEnabled(true);
    regT_->setInterval(periodMs);
    state.BeatCount = 0;
    emit runningChanged(true);
}

void Metronome::stop() {
    const bool wasRunning = regT_->isEnabled();
    regT_->setEnabled(false);
    if (wasRunning) emit runningChanged(false);
    emit ledColour(kLedRest);
}

void Metronome::setRunning(bool on) {
    if (on)
        start(periodSource_ ? periodSource_() : regT_->interval());
    else
        stop();
}

void Metronome::toggle() {
    if (isRunning()) {
        stop();
        hideBeatStrip();
    } else {
        setRunning(true);
    }
}

void Metronome::keepInStepWith(std::int64_t beatNs, int beatInBar, double beatLengthNs,
                               std::optional<JackBeat> onJack) {
    jackTick_.reset();
    if (!regT_->isEnabled()) return;
    beatNs = regT_->fromSteadyNs(beatNs);  // onto the clock the ticks are due on
    // A click sounds this long after its tick is due.
    if (state.MidiClick)
        beatNs -= midiLatency_ ? midiLatency_() : 0;
    else if (state.AudioClick)
        beatNs -= kSoundLatencyNs;
    const double periodNs = regT_->interval() * 1e6;
    const std::int64_t next = regT_->nextDueNs();
    const std::optional<std::int64_t> moved = TickOntoBeat(next, periodNs, beatNs);
    if (!moved) return;
    if (*moved != next) regT_->moveNextTickTo(*moved);
    // The moved tick clicks on this many ticks after the beat.
    const auto later =
        static_cast<int>(std::llround(static_cast<double>(*moved - beatNs) / periodNs));
    if (onJack && onJack->frameRate > 0) {
        const double framesPerNs = onJack->frameRate / 1e9;
        jackTick_ = JackTick{*moved, onJack->frame + later * periodNs * framesPerNs, framesPerNs};
    }
    if (std::abs(periodNs - beatLengthNs) > 1e3) return;
    const int beats = timing_.state.BeatsPerBar;
    if (beats < 1) return;
    const int inBar = ((beatInBar - 1 + later) % beats + beats) % beats + 1;
    state.BeatCount = inBar - 1;
}

std::optional<std::uint32_t> Metronome::jackFrameOfTick(std::int64_t dueNs) const {
    // Each reading of the transport moves the next tick; a few ticks on without one (a reading
    // held up), the frame still follows from the period.
    constexpr int kMostTicksOn = 3;
    if (!jackTick_) return std::nullopt;
    const double periodNs = regT_->interval() * 1e6;
    const double ticks = std::round(static_cast<double>(dueNs - jackTick_->dueNs) / periodNs);
    if (ticks < 0 || ticks > kMostTicksOn ||
        std::abs(static_cast<double>(dueNs - jackTick_->dueNs) - ticks * periodNs) > 1e3)
        return std::nullopt;
    const double frame = jackTick_->frame + ticks * periodNs * jackTick_->framesPerNs;
    // The frame time wraps at 32 bits.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::llround(frame)));
}

void Metronome::toggleMidiClick() {
    if (!state.MidiClick) state.AudioClick = false;
    state.MidiClick = !state.MidiClick;
    // Choosing the click afresh allows one new notice if beeps have to stand in.
    if (state.MidiClick) midiStandInTold_ = false;
    chooseClock();
}

void Metronome::toggleAudioClick() {
    if (!state.AudioClick) state.MidiClick = false;
    state.AudioClick = !state.AudioClick;
    chooseClock();
    if (state.AudioClick) {
        audioStandInTold_ = false;
        prepareClicks();
    }
}

void Metronome::standIn(bool midi) {
    bool& told = midi ? midiStandInTold_ : audioStandInTold_;
    if (told) return;
    told = true;
    emit beepStandsIn(midi);
}

QString Metronome::clickFile(bool downbeat) const {
    return soundFolder_ + (downbeat ? "a.wav" : "b.wav");
}

// The stream opens and the click files are decoded when the audio click is chosen, so the
// first click of a run sounds on its frame.
void Metronome::prepareClicks() {
    sound_.prepare({clickFile(true).toStdString(), clickFile(false).toStdString()});
}

void Metronome::onTick() {
    const int beats = timing_.state.BeatsPerBar;
    state.BeatCount = NextBeat(state.BeatCount, beats);
    const bool downbeat = state.BeatCount == 1;
    if (regT_->latenessMs() <= regT_->interval() / 2) {
        if (state.MidiClick && (!midiOutputOpen_ || midiOutputOpen_())) {
            emit midiClick(downbeat, regT_->dueNs());
        } else if (state.AudioClick && sound_.canSound()) {
            const std::string file = clickFile(downbeat).toStdString();
            const std::optional<std::uint32_t> frame = jackFrameOfTick(regT_->dueNs());
            if (!frame || !sound_.playOnJackFrame(file, *frame))
                sound_.play(file, regT_->toSteadyNs(regT_->dueNs()));
        } else {
            if (state.MidiClick || state.AudioClick) standIn(state.MidiClick);
            sound_.beep();
            if (!downbeat) sound_.beep();
        }
    }
    const TickLights lights = LightsFor(state.BeatCount, beats);
    if (downbeat) emit ledColour(kLedBeat);
    if (lights.flash) emit beatFlash(*lights.flash);
    if (!downbeat && beats > 1) emit ledColour(lights.led);
}

}  // namespace tempolan
