// The program's MIDI output on JACK (in the MIDI module).
#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/devices/jack_client.h"
#include "platform/midi_backend.h"
#include "platform/timer_clock.h"

namespace tempolan {

// The clock of the program's MIDI output, which the metronome and the MIDI clock run on: while
// the output is a JACK port, the server's frames at its nominal rate (a tick due on it is
// written on its exact frame, however far the server's frames run off the system's clock);
// otherwise the steady clock. Its time runs on without a jump when a port opens or closes or
// its server goes away: only its pace changes.
class JackOutputClock : public TimerClock {
  public:
    // The port's client, while it is open.
    void attach(const JackClientHandle& client);
    void detach();
    // The frame a moment on this clock falls on, while attached (else 0).
    jack_nframes_t frameOf(std::int64_t ns);

    std::int64_t nowNs() override;
    std::int64_t toSteadyNs(std::int64_t ns) override;
    std::int64_t fromSteadyNs(std::int64_t steadyNs) override;

  private:
    // With the lock held: the live client, after counting the frames since the last look.
    jack_client_t* look();
    std::int64_t nsOfFrames(std::int64_t frames) const;
    // Frames since attaching of a 32-bit frame near now.
    std::int64_t unwrap(jack_nframes_t frame) const {
        return counted_ + static_cast<std::int32_t>(frame - lastFrame_);
    }

    std::mutex mutex_;
    const JackClientHandle* client_ = nullptr;
    std::int64_t offsetNs_ = 0;  // this clock less the steady clock, when last looked at
    std::int64_t originNs_ = 0;  // the clock's time at the frame attached at
    std::int64_t rate_ = 1;
    jack_nframes_t lastFrame_ = 0;
    std::int64_t counted_ = 0;  // frames from attaching to lastFrame_
};

// The program's MIDI output on JACK. Unlike a port that drops what does not fit into one
// cycle, it keeps every message in order and writes what the next cycles can take, so a
// burst of thousands of messages (MIDI THRU) arrives whole. A timed message (a metronome
// click) is written on the frame of its due time plus a fixed latency, so clicks keep their
// spacing to the frame instead of to the cycle they happened to be handed over in. Due times
// are on the output's clock, which counts this port's frames while it is open.
class JackMidiOut {
  public:
    explicit JackMidiOut(JackOutputClock& clock) : clock_(clock) {}
    // Time a timed message may take from its due moment to reaching send() and still keep its
    // place, on top of one cycle: enough for a busy interface thread, or for the server's
    // timing of frames ahead settling again after a late cycle. Still well below the audio
    // click's latency.
    static constexpr std::int64_t kSlackUs = 10000;

    ~JackMidiOut() { close(); }
    // How long after its due moment a timed message is written: one cycle and the slack.
    std::int64_t latencyNs();

    bool open(const std::string& portName, const std::string& connectTo);
    void close();
    // False once the server went away: nothing can carry the message.
    bool send(const MidiBytes& message, std::int64_t dueNs);

  private:
    struct Record {
        bool timed = false;
        jack_nframes_t frame = 0;  // to play at when timed, else as soon as possible
        unsigned char length = 0;
        unsigned char bytes[3] = {};
    };

    // How many frames after its due moment a timed message is written: one cycle and the slack.
    static jack_nframes_t latencyFrames(jack_client_t* client);
    static int process(jack_nframes_t frames, void* arg);

    JackOutputClock& clock_;
    JackClientHandle client_;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* buffer_ = nullptr;
};

}  // namespace tempolan
