// The JACK transport as the program reads it: whether a server runs, whether a timebase
// master publishes bar/beat/tick, and that position. Behind a narrow interface so tests can
// put their own readings in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace tempolan {

struct TransportReading {
    bool server = false;  // a JACK server answers
    bool bbt = false;     // a timebase master publishes bar/beat/tick; the figures below hold
    bool rolling = false;
    double beatsPerMinute = 0;
    double beatsPerBar = 0;
    double beatType = 0;
    std::uint32_t frameRate = 0;
    std::uint32_t frame = 0;  // the transport's frame at the start of the server's cycle
    int bar = 0, beat = 0, tick = 0;
    double ticksPerBeat = 0;
};

class TransportReader {
  public:
    virtual ~TransportReader() = default;
    // Cheap enough for every few milliseconds on the interface thread. With no server it
    // looks for one again at most once a second.
    virtual TransportReading read() = 0;
    // When a frame of the rolling transport is due on the steady clock (the clock the
    // program's timers and timed MIDI and sound go by); 0 when not known.
    virtual std::int64_t steadyNsOf(double transportFrame) = 0;
    // The same frame on the server's frame time (the count jack_last_frame_time() gives, with
    // the part of a frame after it), which a JACK audio stream places a sound by exactly;
    // nothing when not known.
    virtual std::optional<double> serverFrameOf(double transportFrame) = 0;
};

// The real JACK transport, through the MIDI device module (loaded on the first read).
std::unique_ptr<TransportReader> MakeJackTransportReader();

}  // namespace tempolan
