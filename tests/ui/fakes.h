// Test doubles for the MIDI system, the sound player and the JACK transport: they record what
// the program sends and plays, let a test play messages into the input as a keyboard would,
// and give the transport readings a test sets.
#pragma once

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/hitime.h"
#include "platform/jack_transport.h"
#include "platform/midi_backend.h"
#include "platform/sound_player.h"

namespace tempolan::test {

// A message's bytes: B({144, 60, 100}).
inline MidiBytes B(std::initializer_list<int> v) {
    MidiBytes b;
    for (int x : v) b.push_back(static_cast<unsigned char>(x));
    return b;
}

class FakeMidi : public MidiBackend {
  public:
    std::vector<std::string> outputs{"Synth A", "Synth B"};
    std::vector<std::string> inputs{"Keyboard", "Pad"};
    int openOutputDevice = -2;  // -2: closed
    int openInputDevice = -2;
    std::vector<MidiBytes> sent;
    std::vector<std::int64_t> sentDue;  // the due time each message was sent with
    MidiInputQueue* input = nullptr;    // while an input is open

    void clearSent() {
        sent.clear();
        sentDue.clear();
    }

    // The output's clock: the (test's) steady clock 7 ms ahead, as a device's clock may be.
    class PortClock : public TimerClock {
      public:
        static constexpr std::int64_t kAheadNs = 7'000'000;
        std::int64_t nowNs() override { return HiTime::nowNs() + kAheadNs; }
        std::int64_t toSteadyNs(std::int64_t ns) override { return ns - kAheadNs; }
        std::int64_t fromSteadyNs(std::int64_t steadyNs) override { return steadyNs + kAheadNs; }
    } clock;
    TimerClock* outputClock() override { return &clock; }

    std::vector<std::string> outputNames() override { return outputs; }
    std::vector<std::string> inputNames() override { return inputs; }
    bool openOutput(int device) override {
        if (device < -1 || device >= static_cast<int>(outputs.size())) return false;
        openOutputDevice = device;
        return true;
    }
    void closeOutput() override { openOutputDevice = -2; }
    bool sendOutput(const MidiBytes& message, std::int64_t dueNs) override {
        if (openOutputDevice == -2) return false;
        sent.push_back(message);
        sentDue.push_back(dueNs);
        return true;
    }
    bool openInput(int device, MidiInputQueue& queue) override {
        if (device < 0 || device >= static_cast<int>(inputs.size())) return false;
        openInputDevice = device;
        input = &queue;
        return true;
    }
    void closeInput() override {
        openInputDevice = -2;
        input = nullptr;
    }
    // A message arriving from the device, as the backend's thread puts it into the queue;
    // timeNs: when it arrived (steady clock), 0 for now.
    void play(const MidiBytes& bytes, std::int64_t timeNs = 0) {
        if (input) input->push(bytes.data(), bytes.size(), timeNs);
    }
    // An error of the device, as the backend reports it.
    void fail(int code, const char* text) {
        if (input) input->fail(code, text);
    }
};

class FakeSound : public SoundPlayer {
  public:
    std::vector<std::pair<std::string, std::int64_t>> played;
    std::vector<std::vector<std::string>> prepared;  // the paths of each prepare()
    int beeps = 0;
    bool noDevice = false;  // no sound device: nothing played can be heard
    void prepare(const std::vector<std::string>& paths) override { prepared.push_back(paths); }
    bool canSound() override { return !noDevice; }
    void play(const std::string& path, std::int64_t dueNs) override {
        played.emplace_back(path, dueNs);
    }
    // With onJack, an output stream on a JACK server: what was played on its frames.
    bool onJack = false;
    std::vector<std::pair<std::string, std::uint32_t>> playedOnJack;
    bool playOnJackFrame(const std::string& path, std::uint32_t frame) override {
        if (onJack) playedOnJack.emplace_back(path, frame);
        return onJack;
    }
    void beep() override { ++beeps; }
};

// In place of the JACK transport: what a test sets; until then no JACK server answers.
class StandInTransport : public TransportReader {
  public:
    TransportReading now;
    std::int64_t frameZeroNs = 0;  // when the transport's frame 0 was, 0: not known
    double serverAhead = 0;        // the server's frame time less the transport's frame
    int reads = 0;
    TransportReading read() override {
        ++reads;
        return now;
    }
    std::int64_t steadyNsOf(double frame) override {
        return frameZeroNs ? frameZeroNs + std::llround(frame / now.frameRate * 1e9) : 0;
    }
    std::optional<double> serverFrameOf(double frame) override {
        if (!frameZeroNs) return std::nullopt;
        return std::fmod(frame + serverAhead, 4294967296.0);
    }
};

}  // namespace tempolan::test
