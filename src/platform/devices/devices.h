// The device module (libtempolan-devices.so): the part of the program that talks to the MIDI
// and audio systems through RtMidi, JACK, RtAudio and libsndfile. The program loads it with
// dlopen on the first use of a MIDI port or a sound (platform/device_loader.cpp), so none of
// those libraries, nor the ALSA, PulseAudio and codec libraries under them, is loaded while
// the program starts. The module's one exported symbol is tempolan_device_api().
#pragma once

#include "platform/midi_backend.h"
#include "platform/sound_player.h"

namespace tempolan {

// What the module offers. Objects it makes are deleted by the program, with the same
// compiler and the same headers on both sides.
struct DeviceApi {
    int version;
    MidiBackend* (*makeMidi)();
    // beep: the platform's alert, for a sound file that cannot be played.
    SoundPlayer* (*makeSound)(void (*beep)());
    void (*setJackInputHooks)(void (*enter)(), void (*leave)());
};

inline constexpr int kDeviceApiVersion = 1;
inline constexpr const char* kDeviceModuleFile = "libtempolan-devices.so";
inline constexpr const char* kDeviceApiSymbol = "tempolan_device_api";

// Inside the module.
MidiBackend* MakeRealMidiBackend();
SoundPlayer* MakeRealAudioPlayer(void (*beep)());
void SetRealJackInputHooks(void (*enter)(), void (*leave)());

}  // namespace tempolan
