// The MIDI system under the program's two ports, behind a narrow interface so that tests can
// put a recording double in its place. The real one (RtMidiBackend) joins the ALSA
// sequencer's ports and, where a JACK server runs, JACK's MIDI ports into one device list.
// Output device -1 is the program's own virtual output port, which synthesizers and patch
// bays connect to. A backend that cannot reach a MIDI system lists no devices and opens
// nothing; nothing here throws.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tempolan {

class TimerClock;

// One MIDI message, as bytes.
using MidiBytes = std::vector<unsigned char>;

// How many bytes the short message a status byte begins has, the status included: 1 to 3; 0
// for a byte that begins none (a data byte, SysEx and its end, the undefined F4, F5, F9, FD).
constexpr std::size_t ShortMessageLength(int status) {
    if (status < 0x80 || status > 0xFF) return 0;
    if (status < 0xC0 || (status >= 0xE0 && status < 0xF0) || status == 0xF2) return 3;
    if (status < 0xE0 || status == 0xF1 || status == 0xF3) return 2;
    switch (status) {
        case 0xF6:
        case 0xF8:
        case 0xFA:
        case 0xFB:
        case 0xFC:
        case 0xFE:
        case 0xFF:
            return 1;
        default:
            return 0;
    }
}

// What arrives at the program's MIDI input on its way from the backend's thread to the
// interface thread: a ring of a fixed number of short messages that one thread fills and one
// thread empties, and a wake-up the interface thread watches (an eventfd, readable while
// something waits). Filling the ring and waking the interface thread neither lock nor
// allocate, so a backend does both straight from a real-time thread (JACK's process
// callback). Only whole short messages are taken: one longer than three bytes (SysEx), one
// shorter than its status calls for (a bare Note On), one with no status byte first and one of
// an undefined status are skipped, and bytes beyond the message's own length are left out. One
// that arrives while the ring is full or while the input is stopped is dropped.
class MidiInputQueue {
  public:
    struct Message {
        unsigned char status = 0, data1 = 0, data2 = 0;  // 0 for a byte the message lacks
        std::int64_t timeNs = 0;                         // when it arrived, on the steady clock
        // Where it lies on the input's own clock, in ns: a JACK input's frame at the server's
        // nominal rate, which a sender on that server times its messages by (its late cycles
        // and its drift against the steady clock do not move it); the arrival time elsewhere.
        std::int64_t clockNs = 0;
    };
    // A burst of 10 000 messages fits while the interface thread is busy elsewhere.
    static constexpr std::size_t kCapacity = 16384;

    MidiInputQueue();
    ~MidiInputQueue();
    MidiInputQueue(const MidiInputQueue&) = delete;
    MidiInputQueue& operator=(const MidiInputQueue&) = delete;

    // The backend's input thread, one at a time. timeNs: when the message arrived on the
    // steady clock (a JACK input knows its frame's time), 0 for "now"; clockNs: its place on
    // the input's own clock, 0 for the arrival time.
    void push(const unsigned char* bytes, std::size_t size, std::int64_t timeNs = 0,
              std::int64_t clockNs = 0);
    // Any thread, also a real-time one. One error waits at a time; others meanwhile are
    // dropped.
    void fail(int code, const char* text);

    // The interface thread.
    int wakeFd() const { return wakeFd_; }
    void setAccepting(bool on) { accepting_.store(on); }
    // After the wake-up fd turned readable: rearms the wake-up. Messages that arrive from now
    // on wake the interface thread again.
    void rearm();
    std::size_t size() const { return write_.load() - read_.load(std::memory_order_relaxed); }
    Message front() const;  // all zero when none waits
    void pop();
    void clear();
    // The error that waits, if one does.
    bool takeError(int& code, std::string& text);

  private:
    void wake();

    std::array<Message, kCapacity> ring_{};
    std::atomic<std::size_t> write_{0};  // messages pushed so far
    std::atomic<std::size_t> read_{0};   // messages taken so far
    std::atomic<bool> accepting_{false};
    std::atomic<bool> woken_{false};  // the wake-up was written and not yet rearmed
    int wakeFd_ = -1;

    enum ErrorState : int { kNoError, kWriting, kWaiting };
    std::atomic<int> errorState_{kNoError};
    int errorCode_ = 0;
    std::array<char, 256> errorText_{};
};

class MidiBackend {
  public:
    virtual ~MidiBackend() = default;

    virtual std::vector<std::string> outputNames() = 0;
    virtual std::vector<std::string> inputNames() = 0;

    // device -1: the program's own virtual output port.
    virtual bool openOutput(int device) = 0;
    virtual void closeOutput() = 0;
    // dueNs: the moment on the output's clock (outputClock()) the message belongs to, or 0 for
    // "now". A MIDI system that can timestamp (JACK) plays a timed message a fixed latency
    // after that moment, on its own clock, so the time the caller took to get here does not
    // show.
    virtual bool sendOutput(const MidiBytes& message, std::int64_t dueNs) = 0;
    // The clock due times are on, which the timers that send timed messages run on; it lives
    // as long as the backend. Null: the steady clock.
    virtual TimerClock* outputClock() { return nullptr; }
    // That latency: how long after its due time a timed message leaves (0 where messages
    // leave as they are sent).
    virtual std::int64_t outputLatencyNs() { return 0; }

    // Incoming messages and errors go into the queue from the backend's own thread until
    // closeInput() returns.
    virtual bool openInput(int device, MidiInputQueue& queue) = 0;
    virtual void closeInput() = 0;
};

// Codes of the input port's errors. Chord Cue shows its no-input warning for every code but
// 0 and 8, which stay free for notices.
inline constexpr int kMidiInputLost = 1;    // the device, or the server it was on, went away
inline constexpr int kMidiInputFailed = 2;  // the MIDI system reported a failure

// The real MIDI system: the ALSA sequencer and, where a server runs, JACK. The device module
// that reaches them is loaded on the first call that needs it.
std::unique_ptr<MidiBackend> MakeRtMidiBackend();

// For tests: functions the real backend's JACK input calls on JACK's process thread as its
// callback begins and as it ends, so a test can watch what that thread does in between. None
// in the program.
void SetJackInputHooks(void (*enter)(), void (*leave)());

// The name shown for output device -1.
inline constexpr const char* kOwnOutputName = "Tempolan Pro MIDI Out";

}  // namespace tempolan
