// Metronome: the engine behind the main window's metronome switch and menus.
//
// Its timer RegT ticks once per click; each tick counts the beat in the bar (BeatCount, the
// bar's first beat is 1), sounds the chosen voice and colours the lights:
//   MIDI click   midiClick(downbeat, due time): the MIDI session plays its downbeat or count
//                note (wired by the composition root)
//   audio click  "a.wav" on the downbeat, "b.wav" on the others, from the program's folder,
//                each starting on the frame of its tick's due time (while it keeps in step
//                with the JACK transport on a stream on JACK: on its beat's own frame)
//   neither      the beep: once on the downbeat, twice on the others
// A chosen voice that cannot sound (the MIDI click with no output port open, the audio click
// with no sound device) leaves the beep to stand in for it, and says so once with
// beepStandsIn each time that voice is chosen.
// then ledColour (the main window's light) and beatFlash (Chord Cue's beat strip). A tick
// delivered more than half a period late after a stall still counts but makes no sound, so
// a stall never produces a burst of clicks. The period follows every tempo change without
// restarting the count.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/hitime.h"

namespace tempolan {

class SoundPlayer;
class TimingModel;

// A beat on the JACK server's frame time (a frame and the part of one after it), and the
// server's rate.
struct JackBeat {
    double frame = 0;
    double frameRate = 0;
};

struct MetronomeState {
    int BeatCount = 0;
    bool MidiClick = false;
    bool AudioClick = false;
};

class Metronome : public QObject {
    Q_OBJECT
  public:
    Metronome(const TimingModel& timing, SoundPlayer& sound, QString soundFolder,
              QObject* parent = nullptr);

    MetronomeState state;

    HiTime* regT() const { return regT_; }
    bool isRunning() const { return regT_->isEnabled(); }

    // Starts counting from the bar's beginning with the given period in milliseconds.
    void start(double periodMs);
    void stop();
    // The switch every window uses (the main window's, its menu entry, Chord Cue's button, a
    // followed transport): on starts at the period the period source gives (the main window's
    // tempo and QTZ); toggle() also hides Chord Cue's beat strip when it stops. Whoever shows
    // the switch follows runningChanged.
    void setPeriodSource(std::function<double()> source) { periodSource_ = std::move(source); }
    void setRunning(bool on);
    void toggle();
    void setPeriod(double periodMs) { regT_->setInterval(periodMs); }
    // Keeps the running clicks in step with another clock's beats: the next click moves by
    // less than half a period so that clicks sound on the beat due at beatNs (on the steady
    // clock; each voice's latency taken off), which is beat beatInBar of its bar; when a
    // click lasts a beat (beatLengthNs), the count follows too, so downbeats fall on bar
    // starts. onJack: the same beat on the JACK server's frame time, where the audio click
    // then starts on the frame of the beat it belongs to.
    void keepInStepWith(std::int64_t beatNs, int beatInBar, double beatLengthNs,
                        std::optional<JackBeat> onJack = std::nullopt);
    // The next tick is the bar's first beat (a new time signature).
    void restartBar(int beatsPerBar) { state.BeatCount = beatsPerBar - 1; }

    // The voice menus: choosing one that is on switches it off; choosing the other switches
    // the first off.
    void toggleMidiClick();
    void toggleAudioClick();

    // Whether the MIDI click can be heard now (its output port is open); set by whoever
    // wires the MIDI click. Unset, it always can.
    void setMidiOutputCheck(std::function<bool()> check) { midiOutputOpen_ = std::move(check); }
    // The MIDI output's clock (null: none), which the ticks run on while they go out by MIDI:
    // as the MIDI click, or with MIDI clock sent beside them (setMidiClockOut). Otherwise they
    // run on the steady clock, which the sound player places the audio click by.
    void setMidiOutputClock(TimerClock* clock);
    void setMidiClockOut(bool on);
    // How long after its due time a MIDI click leaves the output.
    void setMidiLatency(std::function<std::int64_t()> latency) {
        midiLatency_ = std::move(latency);
    }

    // Hides Chord Cue's beat strip (the metronome switched off from the menu).
    void hideBeatStrip() { emit beatStripHidden(); }

    void onTick();

  signals:
    void midiClick(bool downbeat, std::int64_t dueNs);
    void ledColour(std::int32_t colour);
    void beatFlash(std::int32_t colour);
    void beatStripHidden();
    // The chosen voice cannot sound and the beep stands in for it (midi: the MIDI click, else
    // the audio click).
    void beepStandsIn(bool midi);
    // The metronome started or stopped.
    void runningChanged(bool running);

  private:
    QString clickFile(bool downbeat) const;
    void prepareClicks();
    void standIn(bool midi);
    void chooseClock();
    // The JACK frame the audio click of the tick due at dueNs belongs on, when the last beat
    // kept in step with was on JACK and lies at most a few ticks before it.
    std::optional<std::uint32_t> jackFrameOfTick(std::int64_t dueNs) const;

    const TimingModel& timing_;
    SoundPlayer& sound_;
    QString soundFolder_;
    HiTime* regT_;
    std::function<bool()> midiOutputOpen_;
    std::function<double()> periodSource_;
    std::function<std::int64_t()> midiLatency_;
    TimerClock* midiOutputClock_ = nullptr;
    bool midiClockOut_ = false;
    // The tick last moved onto a beat on JACK, and the frame its audio click belongs on.
    struct JackTick {
        std::int64_t dueNs = 0;
        double frame = 0;
        double framesPerNs = 0;
    };
    std::optional<JackTick> jackTick_;
    bool midiStandInTold_ = false;   // since the MIDI click was last chosen
    bool audioStandInTold_ = false;  // since the audio click was last chosen
};

}  // namespace tempolan
