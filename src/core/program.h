// The running program: its shared state, its windows, start-up and the end.
//
// StartProgram() is what main() calls and what the window tests call: it creates the
// program state and shows the start-up window, whose loading reads the settings file and
// brings the main window and the accessory windows into being, hidden. Every window is
// reached through Forms, which creates a window when it is first touched and forgets it when
// it is destroyed. The program ends only through EndProgram() (the "&Yes" answer to the exit
// question), which stops every timer, closes the settings file, releases the MIDI ports and
// removes the windows without running any closing code of theirs.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

#include "core/timing_state.h"
#include "midi/midi_lists.h"
#include "prefs/display_prefs.h"

namespace tempolan {

class CMBox;
class MainFrm;
class SplashFrm;
class SetMIDIfrm;

class Forms {
public:
    SplashFrm* splashFrm();
    MainFrm* mainFrm();
    CMBox* cmBox();
    SetMIDIfrm* setMIDIfrm();

    // Asks about a window by its name without creating it.
    bool isLoaded(const QString& name) const;
    QWidget* ifLoaded(const QString& name) const;

    // The windows that take the display colours, created where needed (start-up's first
    // touch of each of them).
    QList<QWidget*> colouredWindows();

    void destroyAll();
    // Removes one window at once, without its closing code (a total MIDI reset).
    void destroy(const QString& name);

private:
    template <class T>
    T* get();

    std::map<QString, QPointer<QWidget>> windows_;
};

struct StartOptions {
    QString appFolder;  // empty: the folder of the executable
};

// The metronome's counters and voices.
struct MetronomeState {
    int BeatCount = 0;
    bool MidiClick = false;
    bool AudioClick = false;
};

// The last MIDI message received.
struct MidiInMessage {
    std::int16_t Status = 0;
    std::int16_t Data1 = 0;
    std::int16_t Data2 = 0;
};

struct Program {
    TimingState Timing;
    MetronomeState Metronome;
    MidiSetup Midi;
    MidiInMessage MidiIn;
    double SamplePitch = 440;  // the Sample Calculator's pitch in Hz
    double SampleRate = 44.1;  // the Sample Calculator's sample rate in kHz
    DisplayPrefs Prefs;
    std::int16_t TapTrim = 60;
    int StartupTicks = 0;
    int SplashAnimTicks = 0;
    bool AboutMode = false;
    QString AppFolder;  // with a trailing "/"
    bool Ended = false;
    Forms forms;
};

// The running program. Valid from StartProgram() on.
Program& App();
bool ProgramStarted();

void StartProgram(const StartOptions& options = {});
void EndProgram();

// Hooks that later parts of the program fill in: releasing the MIDI ports at the end, and
// closing the Virtual Guitar before the exit question.
void SetEndHook(std::function<void()> hook);

void ShowAbout();
void ConfirmExit(bool withGuitar);

}  // namespace tempolan
