#include <jack/jack.h>
#include <jack/midiport.h>
#include <rtmidi/RtMidi.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"
#include "platform/devices/jack_midi_out.h"

namespace tempolan {
namespace {

// RtMidi reports problems through this callback instead of printing or throwing.
void Quiet(RtMidiError::Type, const std::string&, void*) {}

template <class Port>
std::unique_ptr<Port> MakePort(RtMidi::Api api, const char* client) {
    try {
        auto port = std::make_unique<Port>(api, client);
        port->setErrorCallback(&Quiet);
        return port;
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

std::atomic<void (*)()> jackInputEnter{nullptr};
std::atomic<void (*)()> jackInputLeave{nullptr};

// The program's MIDI input from a JACK port: a client of its own whose input port is
// connected to the chosen device's port. Its process callback runs on the server's real-time
// thread, so it only copies each cycle's events into the input queue's fixed ring and writes
// the queue's wake-up: no lock, no allocation, nothing that waits for the interface thread
// (RtMidi's JACK input allocates a message per event there). JACK hands over whole messages,
// running status already expanded.
class JackMidiIn {
  public:
    ~JackMidiIn() { close(); }

    bool open(const std::string& connectFrom, MidiInputQueue& queue) {
        queue_ = &queue;
        // A name of its own beside the output's client: given the same name, jackd would call
        // it "Tempolan Pro-01" and PipeWire's JACK library "Tempolan Pro-<node number>", while
        // PipeWire's own graph keeps "Tempolan Pro".
        if (!client_.open("Tempolan Pro In", &JackMidiIn::lost, this)) return false;
        jack_client_t* client = client_.raw();
        port_ = jack_port_register(client, "MIDI In", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client, &JackMidiIn::process, this);
        if (!port_ || jack_activate(client) != 0 ||
            jack_connect(client, connectFrom.c_str(), jack_port_name(port_)) != 0) {
            close();
            return false;
        }
        return true;
    }

    // Once it returns the process callback has run for the last time.
    void close() { client_.close(); }

  private:
    static int process(jack_nframes_t frames, void* arg) {
        if (auto enter = jackInputEnter.load(std::memory_order_relaxed)) enter();
        auto* self = static_cast<JackMidiIn*>(arg);
        void* in = jack_port_get_buffer(self->port_, frames);
        const std::uint32_t count = jack_midi_get_event_count(in);
        // Each event's time from its frame: JACK's clock, moved onto the steady clock; and
        // the frame itself, on the input's own clock.
        jack_client_t* client = self->client_.raw();
        const jack_nframes_t cycleStart = jack_last_frame_time(client);
        self->frames_.cycle(client);
        const std::int64_t steadyMinusJackNs = SteadyMinusJackNs();
        for (std::uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) == 0) {
                const auto atUs =
                    static_cast<std::int64_t>(jack_frames_to_time(client, cycleStart + event.time));
                self->queue_->push(event.buffer, event.size, atUs * 1000 + steadyMinusJackNs,
                                   self->frames_.ns(event.time));
            }
        }
        if (auto leave = jackInputLeave.load(std::memory_order_relaxed)) leave();
        return 0;
    }

    // Runs on one of the library's threads like a signal handler: the queue's error slot
    // takes it without locking.
    static void lost(void* arg) {
        static_cast<JackMidiIn*>(arg)->queue_->fail(kMidiInputLost, "the JACK server stopped");
    }

    JackClientHandle client_;
    jack_port_t* port_ = nullptr;
    MidiInputQueue* queue_ = nullptr;
    JackFrameClock frames_;
};

// Whether a JACK server answers, asked without starting one and without a word on stderr.
bool JackServerRunning() {
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
    jack_client_t* probe = jack_client_open("Tempolan Pro probe", JackNoStartServer, nullptr);
    if (!probe) return false;
    jack_client_close(probe);
    return true;
}

// The MIDI systems to use: the ALSA sequencer where the machine has one, and JACK where a
// server runs.
std::vector<RtMidi::Api> Apis(bool jackRunning) {
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    std::vector<RtMidi::Api> apis;
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (api == RtMidi::LINUX_ALSA && access("/dev/snd/seq", R_OK | W_OK) != 0) continue;
        if (api == RtMidi::UNIX_JACK && !jackRunning) continue;
        for (RtMidi::Api c : compiled)
            if (c == api) apis.push_back(api);
    }
    return apis;
}

class RtMidiBackend : public MidiBackend {
  public:
    std::vector<std::string> outputNames() override {
        outNames_ = list<RtMidiOut>(outCounts_);
        return outNames_;
    }
    std::vector<std::string> inputNames() override {
        inNames_ = list<RtMidiIn>(inCounts_);
        return inNames_;
    }

    bool openOutput(int device) override {
        closeOutput();
        if (device == -1) {
            // The program's own port, offered on every MIDI system that is there.
            for (RtMidi::Api api : apis()) {
                if (api == RtMidi::UNIX_JACK) {
                    auto jack = std::make_unique<JackMidiOut>(outClock_);
                    if (jack->open(kOwnOutputName, "")) jackOut_ = std::move(jack);
                    continue;
                }
                auto port = MakePort<RtMidiOut>(api, "Tempolan Pro");
                if (!port) continue;
                // A virtual port does not count as "open" to RtMidi; no exception means it is
                // there.
                try {
                    port->openVirtualPort(kOwnOutputName);
                    outputs_.push_back(std::move(port));
                } catch (const RtMidiError&) {
                }
            }
            return !outputs_.empty() || jackOut_;
        }
        auto [api, index] = locate(outCounts_, device);
        if (index < 0) return false;
        if (api == RtMidi::UNIX_JACK) {
            auto jack = std::make_unique<JackMidiOut>(outClock_);
            if (!jack->open("MIDI Out", outNames_[static_cast<std::size_t>(device)])) return false;
            jackOut_ = std::move(jack);
            return true;
        }
        auto port = MakePort<RtMidiOut>(api, "Tempolan Pro");
        if (!port) return false;
        try {
            port->openPort(static_cast<unsigned>(index), "MIDI Out");
        } catch (const RtMidiError&) {
        }
        if (!port->isPortOpen()) return false;
        outputs_.push_back(std::move(port));
        return true;
    }

    void closeOutput() override {
        outputs_.clear();
        jackOut_.reset();
    }

    bool sendOutput(const MidiBytes& message, std::int64_t dueNs) override {
        bool sent = jackOut_ && jackOut_->send(message, dueNs);
        for (auto& port : outputs_) {
            try {
                port->sendMessage(&message);
                sent = true;
            } catch (const RtMidiError&) {
            }
        }
        return sent;
    }

    std::int64_t outputLatencyNs() override { return jackOut_ ? jackOut_->latencyNs() : 0; }
    TimerClock* outputClock() override { return &outClock_; }

    bool openInput(int device, MidiInputQueue& queue) override {
        closeInput();
        auto [api, index] = locate(inCounts_, device);
        if (index < 0) return false;
        if (api == RtMidi::UNIX_JACK) {
            auto jack = std::make_unique<JackMidiIn>();
            if (!jack->open(inNames_[static_cast<std::size_t>(device)], queue)) return false;
            jackIn_ = std::move(jack);
            return true;
        }
        // The ALSA sequencer's messages come on RtMidi's own thread, which is no real-time
        // one; they take the same way through the queue.
        auto port = MakePort<RtMidiIn>(api, "Tempolan Pro");
        if (!port) return false;
        queue_ = &queue;
        port->setCallback(&RtMidiBackend::onMessage, this);
        port->setErrorCallback(&RtMidiBackend::onError, this);
        // MIDI clock and the other timing messages come in too (RtMidi leaves them out unless
        // told), as they do from a JACK port; system exclusive and active sensing stay out.
        port->ignoreTypes(true, false, true);
        try {
            port->openPort(static_cast<unsigned>(index), "MIDI In");
        } catch (const RtMidiError&) {
        }
        if (!port->isPortOpen()) return false;
        input_ = std::move(port);
        return true;
    }

    void closeInput() override {
        input_.reset();
        jackIn_.reset();
    }

  private:
    using Counts = std::vector<std::pair<RtMidi::Api, int>>;
    using Clock = std::chrono::steady_clock;

    // Asking JACK for a server that is not there costs its library some milliseconds, and one
    // listing of the devices asks three times in a row (outputs, the program's own port,
    // inputs), so an answer is kept for a moment: a server started since is seen at the next
    // listing after that, one that went away as soon as one of the program's clients has
    // heard of it. (RtMidi's JACK output loses a buffer each time it finds no server.)
    static constexpr Clock::duration kJackAnswerKept = std::chrono::milliseconds(250);
    std::vector<RtMidi::Api> apis() {
        const Clock::time_point now = Clock::now();
        const unsigned losses = JackLossesHeard();
        if (!jackAskedAt_ || now - *jackAskedAt_ >= kJackAnswerKept || losses != jackLossesAtAsk_) {
            jackRunning_ = JackServerRunning();
            jackAskedAt_ = now;
            jackLossesAtAsk_ = losses;
        }
        return Apis(jackRunning_);
    }

    // Lists the ports of every MIDI system with a short-lived client each, so a JACK server
    // started after the program is found and no idle client stays behind.
    template <class Port>
    std::vector<std::string> list(Counts& counts) {
        counts.clear();
        std::vector<std::string> all;
        for (RtMidi::Api api : apis()) {
            auto probe = MakePort<Port>(api, "Tempolan Pro");
            if (!probe) continue;
            int n = static_cast<int>(probe->getPortCount());
            for (int i = 0; i < n; ++i) all.push_back(probe->getPortName(static_cast<unsigned>(i)));
            counts.emplace_back(api, n);
        }
        return all;
    }

    // Which system and port a device number of the last listing stands for.
    static std::pair<RtMidi::Api, int> locate(const Counts& counts, int device) {
        int rest = device;
        for (auto [api, n] : counts) {
            if (rest >= 0 && rest < n) return {api, rest};
            rest -= n;
        }
        return {RtMidi::UNSPECIFIED, -1};
    }

    static void onMessage(double, std::vector<unsigned char>* message, void* self) {
        auto* backend = static_cast<RtMidiBackend*>(self);
        if (message) backend->queue_->push(message->data(), message->size());
    }

    static void onError(RtMidiError::Type type, const std::string& text, void* self) {
        auto* backend = static_cast<RtMidiBackend*>(self);
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
        backend->queue_->fail(kMidiInputFailed, text.c_str());
    }

    Counts outCounts_;
    Counts inCounts_;
    std::vector<std::string> outNames_;
    std::vector<std::unique_ptr<RtMidiOut>> outputs_;
    JackOutputClock outClock_;  // before the port that counts its frames, which goes first
    std::unique_ptr<JackMidiOut> jackOut_;
    std::vector<std::string> inNames_;
    std::unique_ptr<RtMidiIn> input_;
    std::unique_ptr<JackMidiIn> jackIn_;
    MidiInputQueue* queue_ = nullptr;  // the RtMidi input's
    std::optional<Clock::time_point> jackAskedAt_;
    bool jackRunning_ = false;
    unsigned jackLossesAtAsk_ = 0;
};

}  // namespace

MidiBackend* MakeRealMidiBackend() {
    return new RtMidiBackend();
}

void SetRealJackInputHooks(void (*enter)(), void (*leave)()) {
    jackInputEnter.store(enter);
    jackInputLeave.store(leave);
}

}  // namespace tempolan
