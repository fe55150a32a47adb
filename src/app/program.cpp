#include "app/program.h"

#include <QCoreApplication>
#include <QFile>

#include "logic/messages.h"
#include "platform/calculator.h"
#include "platform/hitime.h"
#include "platform/install_paths.h"
#include "platform/settings_file.h"
#include "ui/chord_cue/cq1_frm.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/midi_setup/set_midi_frm.h"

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
      metronome(timing, *sound_, SoundFolderFor(FolderOf(options.appFolder))),
      midiSession(*midi_),
      context_{forms, timing, metronome, midiSession, state, *midi_, *sound_, *print_, *this},
      forms(context_) {
    state.AppFolder = FolderOf(options.appFolder);
    state.SoundFolder = SoundFolderFor(state.AppFolder);
    if (!QFile::exists(state.SoundFolder + "a.wav") || !QFile::exists(state.SoundFolder + "b.wav"))
        qWarning(
            "tempolan: the click sounds a.wav and b.wav are not in %s; the audio click "
            "will beep instead",
            qPrintable(state.SoundFolder));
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
}

Program::~Program() {
    // The windows go before the models and services they were built with.
    forms.deleteAllNow();
}

void Program::start() {
    QWidget* splash = forms.get("SplashFrm");
    splash->show();
    splash->activateWindow();
    splash->setFocus();
}

void Program::showTip(const QString& text) {
    if (state.Ended) return;
    forms.get<MainFrm>()->setStatusText(text);
}

void Program::showAbout() {
    state.AboutMode = true;
    start();
}

void Program::confirmExit(bool withGuitar) {
    if (withGuitar) {
        if (QWidget* guitar = forms.find("TuneFrm")) guitar->close();
    }
    ShowMessage(context_, msg::kConfirmExit, Buttons::YesNo);
}

void Program::endProgram() {
    if (state.Ended) return;
    state.Ended = true;
    HiTime::stopAll();
    CloseSettings();
    midiSession.closePorts();
    forms.destroyAll();
    QCoreApplication::exit(0);
}

bool Program::startCalculator() {
    return StartDesktopCalculator();
}

}  // namespace tempolan
