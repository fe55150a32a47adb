#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"

// The MIDI module's entry: RtMidi, the ALSA sequencer and JACK. Its JACK clients count their
// losses on the board the program hands over.
extern "C" __attribute__((visibility("default"))) const tempolan::DeviceApi* tempolan_device_api() {
    static const tempolan::DeviceApi api{tempolan::kDeviceApiVersion,
                                         &tempolan::MakeRealMidiBackend,
                                         nullptr,
                                         &tempolan::SetRealJackInputHooks,
                                         &tempolan::UseJackLossBoard,
                                         &tempolan::JackLossesHeard,
                                         &tempolan::MakeRealTransportReader};
    return &api;
}
