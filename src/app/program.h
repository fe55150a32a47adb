// Program: the composition root. It builds the platform services (the MIDI system, the sound
// player), the shared models (the timing model, the metronome engine, the MIDI session, the
// settings store, the program state) and the window registry, hands them to every window
// through one AppContext, and wires the few connections between them that no single window owns.
// main() and the window tests start the program the same way: construct a Program, call start().
//
// start() shows the start-up window, reads the settings through the settings store and
// applies the display preferences, which brings the main window and the accessory windows into
// being, hidden. The program ends only through endProgram() (the "&Yes" answer to the exit
// question), which stops every timer, releases the MIDI ports and removes the windows without
// running any closing code of theirs.
#pragma once

#include <QString>
#include <memory>

#include "model/metronome.h"
#include "model/midi_session.h"
#include "model/program_state.h"
#include "model/settings_store.h"
#include "model/tempo_source.h"
#include "model/timing_model.h"
#include "platform/jack_transport.h"
#include "platform/midi_backend.h"
#include "platform/printer.h"
#include "platform/sound_player.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/forms.h"

namespace tempolan {

struct StartOptions {
    QString appFolder;                    // empty: the folder of the executable
    std::unique_ptr<MidiBackend> midi;    // empty: the real MIDI system
    std::unique_ptr<SoundPlayer> sound;   // empty: the real sound player
    std::unique_ptr<PrintService> print;  // empty: the default printer, or a PDF file
    // empty: the settings file in the program's folder, or the user's configuration folder
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<TransportReader> transport;  // empty: the real JACK transport

    static StartOptions InFolder(const QString& folder) {
        StartOptions options;
        options.appFolder = folder;
        return options;
    }
};

class Program : public ProgramControl {
  public:
    explicit Program(StartOptions options = {});
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Shows the start-up window. A new start-up window (the program starting, the About window
    // after it was closed) reads the settings and applies the display preferences first.
    void start();

    void showTip(const QString& text) override;
    void showAbout() override;
    void confirmExit(bool withGuitar) override;
    void endProgram() override;
    bool startCalculator() override;

    AppContext& context() { return context_; }
    SettingsStore& settings() { return *settings_; }

  private:
    std::unique_ptr<MidiBackend> midi_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<PrintService> print_;
    std::unique_ptr<SettingsStore> settings_;

  public:
    ProgramState state;
    TimingModel timing;
    Metronome metronome;
    MidiSession midiSession;
    TempoSource tempoSource;

  private:
    // Reads the settings file and paints its display preferences on every window; says once
    // in the status line why the settings cannot be kept, when they cannot.
    void loadSettings();
    void applyDisplayPrefs();

    AppContext context_;
    bool settingsNoticeSaid_ = false;

  public:
    Forms forms;
};

}  // namespace tempolan
