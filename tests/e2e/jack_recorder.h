// A small JACK client for the end-to-end tests and benchmarks: it records the MIDI events that
// reach its input port, each with its JACK frame time, plays MIDI into its output port (noting
// the frame each message was written at), and can record audio from an input port.
#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devices/jack_client.h"

namespace tempolan::test {

class JackRecorder {
  public:
    struct Event {
        std::uint32_t frame;   // JACK frame time of the event
        std::uint64_t timeUs;  // the same moment on the server's microsecond clock (timeUs())
        std::int32_t lateUs;   // how long after that moment the cycle that carried it really ran
                               // (the server's estimate of the moment can be off either way)
        std::vector<unsigned char> bytes;
    };

    JackRecorder() = default;
    ~JackRecorder();
    JackRecorder(const JackRecorder&) = delete;
    JackRecorder& operator=(const JackRecorder&) = delete;

    // Opens the client on the running server; false when no server answers.
    bool open(const char* name, bool withAudio = false);
    bool isOpen() const { return client_.raw() != nullptr; }
    // Whether the server went away under the open client.
    bool lost() const { return client_.lost(); }

    // Connects the first output port whose name contains the pattern to our MIDI (or audio)
    // input.
    bool connectFrom(const char* pattern, bool audio = false);
    std::string midiOutName() const;

    // One process cycle's audio, with the cycle's place on both clocks.
    struct AudioChunk {
        std::uint32_t frame;   // JACK frame time of the first sample
        std::uint64_t timeUs;  // the server's estimate of that moment on the system clock
        float periodUs;        // the server's estimate of the cycle's length
        unsigned xruns;        // late cycles reported so far (the report comes a little after)
        std::vector<float> samples;
    };

    void send(std::vector<unsigned char> bytes);
    std::vector<Event> take();
    // The messages sent since the last call, in order, each with the frame it was written at
    // (the start of the cycle that took it) and that frame's moment on the server's clock.
    // A message finds no room here only after some 50000 untaken ones, and is then left out.
    std::vector<Event> takeSent();
    // Audio recorded since the last call, cycle by cycle (cycles this client missed are absent).
    std::vector<AudioChunk> takeAudio();
    // Cycles the server reported as late since the client opened.
    unsigned xruns() const { return xruns_; }
    std::uint32_t sampleRate() const;
    // The JACK transport's frame less the frame time, as last seen while it rolled: a frame
    // time plus this is the transport's frame.
    std::int64_t transportAhead() const { return transportAhead_.load(); }
    std::uint32_t bufferSize() const;
    std::uint32_t frameTime() const;
    // Now on the server's microsecond clock, which need not be the steady clock (it may run
    // unadjusted by time synchronisation).
    std::uint64_t timeUs() const;

    // Each sound's first sample (the first one louder than the threshold after a stretch of
    // quiet frames), as a moment on the system clock: the server's estimate of its cycle's
    // start plus the sample's place in the cycle. A cycle the client missed breaks the quiet
    // stretch, so a sound cut into is skipped. Each onset says whether a server xrun was
    // reported within a second of it.
    struct Onset {
        double us;
        bool clear;
        std::uint32_t frame = 0;  // the first frame above the threshold
    };
    static std::vector<Onset> onsets(const std::vector<AudioChunk>& chunks, std::size_t quietFrames,
                                     float threshold = 0.02f);
    // How many frames of a click sound (16-bit PCM WAV, as the program's own) come before its
    // first sample louder than the threshold: an onset found in a recording lies that much
    // after the frame the sound starts on.
    static std::uint32_t leadFrames(const std::string& wavPath, float threshold = 0.02f);

  private:
    static int process(jack_nframes_t frames, void* self);
    static int xrun(void* self);
    static std::vector<Event> drain(jack_ringbuffer_t* rb);

    JackClientHandle client_;
    jack_port_t* midiIn_ = nullptr;
    jack_port_t* midiOut_ = nullptr;
    jack_port_t* audioIn_ = nullptr;
    jack_ringbuffer_t* received_ = nullptr;
    jack_ringbuffer_t* toSend_ = nullptr;
    jack_ringbuffer_t* sent_ = nullptr;
    jack_ringbuffer_t* audio_ = nullptr;
    std::atomic<unsigned> xruns_{0};
    std::atomic<std::int64_t> transportAhead_{0};
};

}  // namespace tempolan::test
