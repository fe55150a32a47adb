// The plain values several windows share besides the timing record, by subject: the display
// preferences, the main window's request flags, the start-up counters, the tool windows'
// values, the help viewer's navigation, the program's folders, and the MIDI setup's patch
// list. The composition root owns one ProgramState and hands it to every window, which takes
// the parts it uses.
#pragma once

#include <QString>
#include <cstdint>

#include "logic/help/help_topics.h"
#include "logic/midi/chord_recognition.h"
#include "logic/midi/midi_lists.h"
#include "logic/settings/display_prefs.h"
#include "logic/tools/song_length.h"

namespace tempolan {

// Set by the main window's menus: an accessory window that is merely touched stays hidden
// unless its flag is set.
struct RequestFlags {
    bool BarsPMRequested = false;
    bool SongLengthRequested = false;
    bool StopwatchRequested = false;
    bool HelpRequested = false;
    bool PrintRequested = false;
};

// The start-up counters: the counter the start-up window's auto-close timer and the main
// window's status timer share, the start-up window's picture steps, and whether the start-up
// window is being shown as the About window (never cleared during the run).
struct StartupCounters {
    int StartupTicks = 0;
    int SplashAnimTicks = 0;
    bool AboutMode = false;
};

// The tool windows' values, kept while their windows come and go.
struct ToolValues {
    std::int16_t TapTrim = 60;   // the tap clock's calibration, 55 to 65
    SongLengthState SongLength;  // Song Length's seconds, bars and driving box
};

// Where the program's files lie.
struct ProgramFolders {
    QString AppFolder;    // with a trailing "/"
    QString SoundFolder;  // where a.wav and b.wav lie: AppFolder, or share/tempolan installed
};

// The parts, by subject; a window takes the parts it uses.
struct ProgramState {
    DisplayPrefs Prefs;
    RequestFlags Requests;
    StartupCounters Startup;
    ToolValues Tools;
    // Where the help viewer stands: the topic shown, its one step of history and the shown
    // topic's related titles, kept while the help windows come and go.
    HelpNavigation Help;
    ProgramFolders Folders;
    bool Ended = false;

    // The MIDI setup's patch list, Chord Cue's note memory (kept while its
    // window comes and goes) and the Virtual Guitar's channel, 0 to 15 (kept when its window
    // closes).
    MidiSetup Midi;
    ChordMemory Chords;
    std::int16_t GuitarChannel = 0;
};

}  // namespace tempolan
