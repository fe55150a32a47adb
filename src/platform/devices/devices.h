// The device modules: the parts of the program that talk to the MIDI system (libtempolan-midi.so:
// RtMidi, the ALSA sequencer, JACK) and to the sound system (libtempolan-sound.so: RtAudio,
// libsndfile). The program loads each with dlopen on the first use of a MIDI port or of a
// sound (platform/device_loader.cpp), so none of those libraries, nor the PulseAudio and codec
// libraries under them, is loaded while the program starts, and a program that uses MIDI but
// no sound files never loads the sound side. Each module's one exported symbol is
// tempolan_device_api(); what a module does not offer is null there.
#pragma once

#include "platform/devices/jack_loss_board.h"
#include "platform/jack_transport.h"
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
    // The process's one loss board, handed over before the module makes anything; and the
    // count of losses as the module sees it.
    void (*useJackLossBoard)(JackLossBoard* board);
    unsigned (*jackLossesHeard)();
    // The JACK transport's reader.
    TransportReader* (*makeTransport)();
};

inline constexpr int kDeviceApiVersion = 5;
inline constexpr const char* kMidiModuleFile = "libtempolan-midi.so";
inline constexpr const char* kSoundModuleFile = "libtempolan-sound.so";
inline constexpr const char* kDeviceApiSymbol = "tempolan_device_api";

// Inside the module.
MidiBackend* MakeRealMidiBackend();
SoundPlayer* MakeRealAudioPlayer(void (*beep)());
void SetRealJackInputHooks(void (*enter)(), void (*leave)());
TransportReader* MakeRealTransportReader();

// In the program: the process's one board of JACK losses, which it hands to each module as
// it loads it, and how many times a JACK client has heard its server go away, as each device
// module counts it (loading the modules); -1 for a module that cannot be loaded.
struct JackLossCounts {
    long long midi = -1;
    long long sound = -1;
};
JackLossBoard& ProgramJackLosses();
JackLossCounts JackLossesSoFar();

}  // namespace tempolan
