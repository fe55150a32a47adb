#include "platform/devices/devices.h"

// The MIDI module's entry: RtMidi, the ALSA sequencer and JACK.
extern "C" __attribute__((visibility("default"))) const tempolan::DeviceApi* tempolan_device_api() {
    static const tempolan::DeviceApi api{
        tempolan::kDeviceApiVersion, &tempolan::MakeRealMidiBackend, nullptr,
        &tempolan::SetRealJackInputHooks, &tempolan::MakeRealTransportReader};
    return &api;
}
