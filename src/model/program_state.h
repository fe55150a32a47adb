// The plain values several windows share besides the timing record: the display preferences,
// the MIDI setup, the last MIDI message received, the start-up counters, the main window's
// request flags and the help viewer's navigation. The composition root owns one ProgramState
// and hands it to every window.
#pragma once

#include <QString>
#include <cstdint>

#include "logic/help/help_topics.h"
#include "logic/midi/chord_recognition.h"
#include "logic/midi/midi_lists.h"
#include "logic/settings/display_prefs.h"
#include "logic/settings/settings_records.h"
#include "logic/tools/song_length.h"

namespace tempolan {

// The last MIDI message received.
struct MidiInMessage {
    std::int16_t Status = 0;
    std::int16_t Data1 = 0;
    std::int16_t Data2 = 0;
};

// Set by the main window's menus: an accessory window that is merely touched stays hidden
// unless its flag is set.
struct RequestFlags {
    bool BarsPMRequested = false;
    bool SongLengthRequested = false;
    bool StopwatchRequested = false;
    bool HelpRequested = false;
    bool PrintRequested = false;
};

struct ProgramState {
    DisplayPrefs Prefs;
    MidiSetup Midi;
    MidiInMessage MidiIn;
    ChordMemory Chords;  // Chord Cue's note memory, kept while its window comes and goes
    RequestFlags Requests;
    std::int16_t TapTrim = 60;
    TempoSourceSetting TempoSource;  // record 8, read at start-up
    // Start-up: the counter the start-up window and the main window's status timer share,
    // and the start-up window's picture steps.
    int StartupTicks = 0;
    int SplashAnimTicks = 0;
    bool AboutMode = false;
    QString AppFolder;    // with a trailing "/"
    QString SoundFolder;  // where a.wav and b.wav lie: AppFolder, or share/tempolan installed
    bool Ended = false;
    // Song Length's seconds, bars and driving box, kept while its window comes and goes.
    SongLengthState SongLength;
    // The Virtual Guitar's MIDI channel, 0 to 15: kept when its window closes.
    std::int16_t GuitarChannel = 0;
    // Where the help viewer stands: the topic shown, its one step of history and the shown
    // topic's related titles, kept while the help windows come and go.
    HelpNavigation Help;
};

}  // namespace tempolan
