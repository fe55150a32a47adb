// Two small JACK clients the end-to-end tests and benchmarks play the session with: a clock
// source that writes MIDI clock on the exact frames of a tempo (with optional jitter), and a
// timebase master that publishes bar/beat/tick with JACK's timebase API.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>

#include "platform/devices/jack_client.h"

namespace tempolan::test {

class ClockSource {
  public:
    ~ClockSource() { client_.close(); }
    bool open(const char* name);
    // Connects the clock output to an input port by its full name.
    bool connectTo(const std::string& port);
    std::string outName() const;
    // Clock at this tempo from the next cycle on (0: none); each clock moved by up to
    // ±jitterMs, uniformly.
    void play(double quarterBpm, double jitterMs = 0);
    // Clocks written so far.
    std::uint64_t clocks() const { return written_.load(); }

  private:
    static int process(jack_nframes_t frames, void* self);
    JackClientHandle client_;
    jack_port_t* out_ = nullptr;
    std::atomic<double> bpm_{0};
    std::atomic<double> jitterMs_{0};
    double nextFrame_ = -1;  // the next clock's ideal frame (process thread only)
    double sampleRate_ = 48000;
    std::mt19937 random_{11};
    std::atomic<std::uint64_t> written_{0};
};

class TimebaseMaster {
  public:
    ~TimebaseMaster() { close(); }
    // Becomes the timebase master and starts the transport rolling from frame 0.
    bool open(const char* name, double bpm, double beatsPerBar, double beatType);
    void set(double bpm, double beatsPerBar, double beatType);
    // Goes away, as a sequencer that quits does.
    void close();

  private:
    static void timebase(jack_transport_state_t state, jack_nframes_t frames, jack_position_t* pos,
                         int newPosition, void* self);
    JackClientHandle client_;
    std::atomic<double> bpm_{120}, beatsPerBar_{4}, beatType_{4};
};

}  // namespace tempolan::test
