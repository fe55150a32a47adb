// TempoSource: where the main window's tempo comes from, and the MIDI clock the program sends.
//
//   Own Tempo              the program as always: nothing here touches the tempo
//   Follow JACK Transport  while a timebase master publishes bar/beat/tick, its tempo (in
//                          quarter notes: beats per minute × 4 / beat type) and its time
//                          signature are handed to the main window, read every 20 ms
//   Follow MIDI Clock      clock at the MIDI input sets the tempo (ClockTempoEstimator);
//                          Start and Continue switch the metronome on, Stop off
//   Send MIDI Clock        while the metronome runs, 24 clocks per quarter note at the current
//                          tempo leave the MIDI output, each at its due time (its timer runs
//                          on the output's clock, set by the composition root: on JACK, each
//                          clock is written on its frame), with Start as the metronome
//                          starts and Stop as it stops; a tempo change counts from the next
//                          clock. Clock arriving at the input is then not passed on by MIDI
//                          THRU, so one clock stream leaves the output.
//
// What it wants of the windows it asks for with signals (a tempo text for the tempo box, a
// time signature, the metronome on or off, a status line text), so the main window's own
// processing runs as if the user had typed. Each status text is said once: again only after
// its cause went away and came back.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "logic/midi/midi_clock.h"
#include "logic/settings/settings_records.h"
#include "logic/timing/transport_beats.h"
#include "logic/timing/transport_tempo.h"
#include "platform/hitime.h"
#include "platform/jack_transport.h"

namespace tempolan {

class TimingModel;
class Metronome;

enum class TempoSourceKind { Own = 0, JackTransport = 1, MidiClock = 2 };

class TempoSource : public QObject {
    Q_OBJECT
  public:
    using ClockOutput = std::function<void(unsigned char status, std::int64_t dueNs)>;

    TempoSource(const TimingModel& timing, Metronome& metronome, QObject* parent = nullptr);
    ~TempoSource() override;

    void setSource(TempoSourceKind source);
    TempoSourceKind source() const { return source_; }
    void setSendClock(bool on);
    bool sendClock() const { return sendClock_; }
    // Both, as the settings file keeps them.
    void apply(TempoSourceSetting setting);
    TempoSourceSetting setting() const { return {static_cast<int>(source_), sendClock_}; }

    // The hooks: where clock goes out, and what reads the JACK transport (the composition
    // root hands it in; unset, no JACK server is found).
    void setClockOutput(ClockOutput output) { output_ = std::move(output); }
    void setTransportReader(std::unique_ptr<TransportReader> reader);

    // A system real-time byte at the MIDI input, when it arrived (steady clock, ns) and where
    // it lies on the input's own clock (ns; JACK's frames), which the tempo is read from.
    void midiIn(int status, qint64 timeNs, qint64 clockNs);
    // Whether MIDI THRU may pass a real-time byte on: not clock, Start, Continue or Stop while
    // the program sends its own clock, so one clock stream leaves the output.
    bool passesThru(int status) const;

    // The timers, for tests: FollowT reads the transport and watches the clock; ClockOutT
    // sends the clocks.
    HiTime* followTimer() const { return followT_; }
    HiTime* clockOutTimer() const { return clockOutT_; }
    const ClockTempoEstimator& estimator() const { return estimator_; }

  signals:
    void sourceChanged(tempolan::TempoSourceKind source);
    void sendClockChanged(bool on);
    void tempoWanted(const QString& tempoText);
    // bottom 0: leave the beat type alone; top 0: leave the beats per bar alone.
    void timeSignatureWanted(int top, int bottom);
    void metronomeWanted(bool on);
    void statusText(const QString& text);

  private:
    void onFollowTick();
    void ClockOutT_Timer();
    void followTransport();
    void followTempo(const TransportReading& r);
    void metronomeRunning(bool running);
    void tempoChanged();
    void startClockOut();
    void stopClockOut();
    void send(unsigned char byte, std::int64_t dueNs);
    // Says text unless it was the last said; forget() lets it be said again.
    void say(const QString& text);

    const TimingModel& timing_;
    Metronome& metronome_;
    TempoSourceKind source_ = TempoSourceKind::Own;
    bool sendClock_ = false;
    ClockOutput output_;
    std::unique_ptr<TransportReader> transport_;
    HiTime* followT_;
    HiTime* clockOutT_;
    ClockTempoEstimator estimator_;  // on the input's own clock
    // The last clock's arrival on the steady clock and its place on the input's clock, so
    // that the timer can tell the estimator how long clock has been quiet.
    std::int64_t lastClockArrivalNs_ = 0;
    std::int64_t lastClockNs_ = 0;
    TransportBeatGrid beats_;
    QString said_;
    bool clockStopSaid_ = false;
    // The transport's beat last handed over, so an unchanged transport asks nothing.
    std::optional<TransportBeat> lastBeat_;
};

}  // namespace tempolan
