#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <unistd.h>

#include <mutex>

#include "midi/midi_backend.h"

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
std::vector<RtMidi::Api> Apis() {
    std::vector<RtMidi::Api> compiled;
    RtMidi::getCompiledApi(compiled);
    std::vector<RtMidi::Api> apis;
    for (RtMidi::Api api : {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK}) {
        if (api == RtMidi::LINUX_ALSA && access("/dev/snd/seq", R_OK | W_OK) != 0) continue;
        if (api == RtMidi::UNIX_JACK && !JackServerRunning()) continue;
        for (RtMidi::Api c : compiled)
            if (c == api) apis.push_back(api);
    }
    return apis;
}

class RtMidiBackend : public MidiBackend {
public:
    std::vector<std::string> outputNames() override { return list<RtMidiOut>(outCounts_); }
    std::vector<std::string> inputNames() override { return list<RtMidiIn>(inCounts_); }

    bool openOutput(int device) override {
        closeOutput();
        if (device == -1) {
            // The program's own port, offered on every MIDI system that is there.
            for (RtMidi::Api api : Apis()) {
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
            return !outputs_.empty();
        }
        auto [api, index] = locate(outCounts_, device);
        if (index < 0) return false;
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

    void closeOutput() override { outputs_.clear(); }

    bool sendOutput(const MidiBytes& message) override {
        bool sent = false;
        for (auto& port : outputs_) {
            try {
                port->sendMessage(&message);
                sent = true;
            } catch (const RtMidiError&) {
            }
        }
        return sent;
    }

    bool openInput(int device, InputHandlers handlers) override {
        closeInput();
        auto [api, index] = locate(inCounts_, device);
        if (index < 0) return false;
        auto port = MakePort<RtMidiIn>(api, "Tempolan Pro");
        if (!port) return false;
        {
            std::lock_guard lock(handlersMutex_);
            handlers_ = std::move(handlers);
        }
        port->setCallback(&RtMidiBackend::onMessage, this);
        port->setErrorCallback(&RtMidiBackend::onError, this);
        try {
            port->openPort(static_cast<unsigned>(index), "MIDI In");
        } catch (const RtMidiError&) {
        }
        if (!port->isPortOpen()) return false;
        input_ = std::move(port);
        return true;
    }

    void closeInput() override { input_.reset(); }

private:
    using Counts = std::vector<std::pair<RtMidi::Api, int>>;

    // Lists the ports of every MIDI system with a short-lived client each, so a JACK server
    // started after the program is found and no idle client stays behind.
    template <class Port>
    std::vector<std::string> list(Counts& counts) {
        counts.clear();
        std::vector<std::string> all;
        for (RtMidi::Api api : Apis()) {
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
        std::lock_guard lock(backend->handlersMutex_);
        if (message && backend->handlers_.message) backend->handlers_.message(*message);
    }

    static void onError(RtMidiError::Type type, const std::string& text, void* self) {
        auto* backend = static_cast<RtMidiBackend*>(self);
        if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
        std::lock_guard lock(backend->handlersMutex_);
        if (backend->handlers_.error) backend->handlers_.error(static_cast<int>(type), text);
    }

    Counts outCounts_;
    Counts inCounts_;
    std::vector<std::unique_ptr<RtMidiOut>> outputs_;
    std::unique_ptr<RtMidiIn> input_;
    std::mutex handlersMutex_;
    InputHandlers handlers_;
};

std::unique_ptr<MidiBackend>& Installed() {
    static std::unique_ptr<MidiBackend> backend;
    return backend;
}

}  // namespace

std::unique_ptr<MidiBackend> MakeRtMidiBackend() { return std::make_unique<RtMidiBackend>(); }

MidiBackend& MidiSystem() {
    if (!Installed()) Installed() = MakeRtMidiBackend();
    return *Installed();
}

void SetMidiBackend(std::unique_ptr<MidiBackend> backend) { Installed() = std::move(backend); }

}  // namespace tempolan
