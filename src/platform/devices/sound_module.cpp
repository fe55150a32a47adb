#include "platform/devices/devices.h"
#include "platform/devices/jack_client.h"

// The sound module's entry: RtAudio, JACK and libsndfile. Its JACK client (the click stream)
// counts its losses on the board the program hands over.
extern "C" __attribute__((visibility("default"))) const tempolan::DeviceApi* tempolan_device_api() {
    static const tempolan::DeviceApi api{tempolan::kDeviceApiVersion,
                                         nullptr,
                                         &tempolan::MakeRealAudioPlayer,
                                         nullptr,
                                         &tempolan::UseJackLossBoard,
                                         &tempolan::JackLossesHeard,
                                         nullptr};
    return &api;
}
