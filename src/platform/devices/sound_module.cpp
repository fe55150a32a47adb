#include "platform/devices/devices.h"

// The sound module's entry: RtAudio and libsndfile.
extern "C" __attribute__((visibility("default"))) const tempolan::DeviceApi* tempolan_device_api() {
    static const tempolan::DeviceApi api{tempolan::kDeviceApiVersion, nullptr,
                                         &tempolan::MakeRealAudioPlayer, nullptr, nullptr};
    return &api;
}
