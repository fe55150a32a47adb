/*
 * Exports, under an unmangled name, one table that gives the caller the MIDI backend, audio player
 * and input hooks.
 */
#include "platform/devices/devices.h"

extern "C" __attribute__((visibility("default"))) const tempolan::DeviceApi* tempolan_device_api() {
    static const tempolan::DeviceApi api{tempolan::kDeviceApiVersion, &tempolan::MakeRealMidiBackend,
                                         &tempolan::MakeRealAudioPlayer,
                                         &tempolan::SetRealJackInputHooks};
    return &api;
}
