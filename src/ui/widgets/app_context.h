// What every window is built with: the registry of windows, the shared models and the
// platform services, handed down by the composition root (app/program.h). Windows reach each
// other only through `forms`, the settings file only through `settings`, and the program's own
// state only through these references.
#pragma once

#include <QString>

namespace tempolan {

class Forms;
class TimingModel;
class Metronome;
class MidiSession;
struct ProgramState;
class MidiBackend;
class SoundPlayer;
class PrintService;
class SettingsStore;
class TempoSource;

// The program-wide actions a window may ask for.
class ProgramControl {
  public:
    virtual ~ProgramControl() = default;
    // Writes the main window's status line (whether or not the line is shown).
    virtual void showTip(const QString& text) = 0;
    // Shows the start-up window as the About window.
    virtual void showAbout() = 0;
    // Asks "Have you finished using Tempolan Pro?"; the Virtual Guitar closes first when
    // withGuitar is set.
    virtual void confirmExit(bool withGuitar) = 0;
    // Ends the program at once, without any window's closing code.
    virtual void endProgram() = 0;
    // Starts the desktop calculator; false when none could be started.
    virtual bool startCalculator() = 0;
};

struct AppContext {
    Forms& forms;
    TimingModel& timing;
    Metronome& metronome;
    MidiSession& midiSession;
    ProgramState& state;
    MidiBackend& midi;
    SoundPlayer& sound;
    PrintService& print;
    SettingsStore& settings;
    ProgramControl& control;
    TempoSource& tempoSource;
};

}  // namespace tempolan
