// The MIDI system under the program's two ports, behind a narrow interface so that tests can
// put a recording double in its place. The real one (RtMidiBackend) joins the ALSA
// sequencer's ports and, where a JACK server runs, JACK's MIDI ports into one device list.
// Output device -1 is the program's own virtual output port, which synthesizers and patch
// bays connect to. A backend that cannot reach a MIDI system lists no devices and opens
// nothing; nothing here throws.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tempolan {

// One incoming MIDI message, as bytes.
using MidiBytes = std::vector<unsigned char>;

class MidiBackend {
public:
    virtual ~MidiBackend() = default;

    virtual std::vector<std::string> outputNames() = 0;
    virtual std::vector<std::string> inputNames() = 0;

    // device -1: the program's own virtual output port.
    virtual bool openOutput(int device) = 0;
    virtual void closeOutput() = 0;
    // dueNs: the moment on the steady clock the message belongs to, or 0 for "now". A MIDI
    // system that can timestamp (JACK) plays a timed message a fixed latency after that
    // moment, on its own clock, so the time the caller took to get here does not show.
    virtual bool sendOutput(const MidiBytes& message, std::int64_t dueNs) = 0;

    // Incoming messages and errors are reported on the backend's own thread.
    struct InputHandlers {
        std::function<void(MidiBytes)> message;
        std::function<void(int code, std::string text)> error;
    };
    virtual bool openInput(int device, InputHandlers handlers) = 0;
    virtual void closeInput() = 0;
};

// The real MIDI system: the ALSA sequencer and, where a server runs, JACK.
std::unique_ptr<MidiBackend> MakeRtMidiBackend();

// The name shown for output device -1.
inline constexpr const char* kOwnOutputName = "Tempolan Pro MIDI Out";

}  // namespace tempolan
