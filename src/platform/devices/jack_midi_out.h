// The program's MIDI output on JACK (in the MIDI module).
#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <cstdint>
#include <string>

#include "platform/devices/jack_client.h"
#include "platform/midi_backend.h"

namespace tempolan {

// The program's MIDI output on JACK. Unlike a port that drops what does not fit into one
// cycle, it keeps every message in order and writes what the next cycles can take, so a
// burst of thousands of messages (MIDI THRU) arrives whole. A timed message (a metronome
// click) is written on the frame of its due time plus a fixed latency, so clicks keep their
// spacing to the frame instead of to the cycle they happened to be handed over in.
class JackMidiOut {
  public:
    // Time a timed message may take from its due moment to reaching send() and still keep its
    // place, on top of one cycle.
    static constexpr std::int64_t kSlackUs = 3000;

    ~JackMidiOut() { close(); }
    // How long after its due moment a timed message is written: one cycle and the slack.
    std::int64_t latencyNs();

    bool open(const std::string& portName, const std::string& connectTo);
    void close();
    // False once the server went away: nothing can carry the message.
    bool send(const MidiBytes& message, std::int64_t dueNs);

  private:
    struct Record {
        std::int64_t atUs = 0;  // JACK time to play at; 0: as soon as possible
        unsigned char length = 0;
        unsigned char bytes[3] = {};
    };

    static int process(jack_nframes_t frames, void* arg);

    JackClientHandle client_;
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* buffer_ = nullptr;
};

}  // namespace tempolan
