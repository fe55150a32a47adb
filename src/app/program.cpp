#include "app/program.h"

#include <QCoreApplication>
#include <QFile>

#include "logic/messages.h"
#include "platform/calculator.h"
#include "platform/hitime.h"
#include "platform/install_paths.h"
#include "platform/settings_file.h"
#include "ui/chord_cue/cq1_frm.h"
#include "ui/guitar/tune_frm.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/midi_setup/set_midi_frm.h"
#include "ui/splash/splash_frm.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/display_colours.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

QString FolderOf(const QString& requested) {
    QString folder = requested.isEmpty() ? QCoreApplication::applicationDirPath() : requested;
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}

}  // namespace

Program::Program(StartOptions options)
    : midi_(options.midi ? std::move(options.midi) : MakeRtMidiBackend()),
      sound_(options.sound ? std::move(options.sound) : MakeAudioPlayer()),
      print_(options.print ? std::move(options.print) : MakeSystemPrintService()),
      settings_(options.settings
                    ? std::move(options.settings)
                    : MakeFileSettingsStore(FolderOf(options.appFolder),
                                            QString::fromStdString(UserConfigFolder()))),
      metronome(timing, *sound_, SoundFolderFor(FolderOf(options.appFolder))),
      midiSession(*midi_),
      tempoSource(timing, metronome),
      context_{forms,   timing,  metronome,  midiSession, state,      *midi_,
               *sound_, *print_, *settings_, *this,       tempoSource},
      forms(context_) {
    InstallAccessibleWindows();
    tempoSource.setTransportReader(options.transport ? std::move(options.transport)
                                                     : MakeJackTransportReader());
    state.Folders.AppFolder = FolderOf(options.appFolder);
    state.Folders.SoundFolder = SoundFolderFor(state.Folders.AppFolder);
    if (!QFile::exists(state.Folders.SoundFolder + "a.wav") ||
        !QFile::exists(state.Folders.SoundFolder + "b.wav"))
        qWarning(
            "tempolan: the click sounds a.wav and b.wav are not in %s; the audio click "
            "will beep instead",
            qPrintable(state.Folders.SoundFolder));
    // The MIDI setup window edits the session and comes into being, hidden, on the first use
    // of the ports: its load lists the devices and opens the ports on its defaults.
    midiSession.setFirstUseHook([this] { forms.get<SetMIDIfrm>(); });
    // An input error turns Chord Cue to its no-input warning, and a device chosen once input
    // has been seen brings its chord display back; both bring Chord Cue back when closed.
    QObject::connect(&midiSession, &MidiSession::inputFailed, &midiSession,
                     [this] { forms.get<CQ1Frm>()->showNoMidiInput(); });
    QObject::connect(&midiSession, &MidiSession::inputDeviceChosen, &midiSession, [this] {
        if (midiSession.lastReceived().status != 0) forms.get<CQ1Frm>()->restoreChordDisplay();
    });
    // The click belongs to its tick's due time, which a timestamping MIDI system keeps.
    QObject::connect(&metronome, &Metronome::midiClick, &midiSession, &MidiSession::playClick);
    metronome.setMidiOutputCheck([this] { return midiSession.outputOpen(); });
    metronome.setMidiLatency([this] { return midi_->outputLatencyNs(); });
    // The MIDI clock, and the metronome while it plays through MIDI, run on the MIDI output's
    // clock: on a JACK port, its frames, so clicks and clocks keep to the frames of their tempo.
    metronome.setMidiOutputClock(midi_->outputClock());
    tempoSource.clockOutTimer()->setClock(midi_->outputClock());
    // MIDI clock in and out: the real-time bytes at the input go to the tempo source, which
    // also decides whether THRU passes them; the clocks it sends leave by the session's
    // output at their due times.
    QObject::connect(&midiSession, &MidiSession::realtimeMessage, &tempoSource,
                     &TempoSource::midiIn);
    midiSession.setRealtimeThru([this](int status) { return tempoSource.passesThru(status); });
    tempoSource.setClockOutput([this](unsigned char status, std::int64_t dueNs) {
        midiSession.sendRealtime(status, dueNs);
    });
}

Program::~Program() {
    // The windows go before the models and services they were built with.
    forms.deleteAllNow();
}

void Program::start() {
    SplashFrm* splash = forms.find<SplashFrm>();
    if (!splash) {
        BusyCursor busy;
        splash = forms.get<SplashFrm>();  // on screen at once, while the rest loads
        loadSettings();
        splash->startShowing(state.Startup.AboutMode);
        applyDisplayPrefs();
    }
    splash->show();
    splash->activateWindow();
    splash->setFocus();
}

void Program::loadSettings() {
    const StoredSettings stored = settings_->load();
    state.Tools.TapTrim = stored.TapTrim;
    // Values outside the schemes' sets are replaced for the run; the file keeps them.
    state.Prefs = Checked(stored.Prefs);
    // The first touch of each window that takes the colours creates it, hidden.
    applyDisplayPrefs();
    tempoSource.apply(stored.TempoSource);
    const QString notice = settings_->notice();
    if (!notice.isEmpty() && !settingsNoticeSaid_) {
        settingsNoticeSaid_ = true;
        showTip(notice);
    }
}

void Program::applyDisplayPrefs() {
    ApplyBackColour(context_);
    ApplyTextColour(context_);
    ApplyLabelColour(context_);
    for (QWidget* w : forms.loaded())
        if (auto* coloured = dynamic_cast<ColouredWindow*>(w)) coloured->applyDisplayOptions();
}

void Program::showTip(const QString& text) {
    if (state.Ended) return;
    forms.get<MainFrm>()->setStatusText(text);
}

void Program::showAbout() {
    state.Startup.AboutMode = true;
    start();
}

void Program::confirmExit(bool withGuitar) {
    if (withGuitar) {
        if (auto* guitar = forms.find<TuneFrm>()) guitar->close();
    }
    ShowMessage(context_, msg::kConfirmExit, Buttons::YesNo);
}

void Program::endProgram() {
    if (state.Ended) return;
    state.Ended = true;
    HiTime::stopAll();
    midiSession.closePorts();
    forms.destroyAll();
    QCoreApplication::exit(0);
}

bool Program::startCalculator() {
    return StartDesktopCalculator();
}

}  // namespace tempolan
