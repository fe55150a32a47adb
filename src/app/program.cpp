#include "app/program.h"

#include <QCoreApplication>
#include <QFile>

#include "logic/messages.h"
#include "platform/calculator.h"
#include "platform/hitime.h"
#include "platform/install_paths.h"
#include "platform/settings_file.h"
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
      tempoSource(timing, metronome),
      context_{forms, timing, metronome, state, *midi_, *sound_, *print_, *this, tempoSource},
      forms(context_) {
    state.AppFolder = FolderOf(options.appFolder);
    state.SoundFolder = SoundFolderFor(state.AppFolder);
    if (!QFile::exists(state.SoundFolder + "a.wav") || !QFile::exists(state.SoundFolder + "b.wav"))
        qWarning(
            "tempolan: the click sounds a.wav and b.wav are not in %s; the audio click "
            "will beep instead",
            qPrintable(state.SoundFolder));
    // The metronome's MIDI clicks are played by the MIDI setup window, which owns the ports and
    // comes into being, hidden, on the first click. The click belongs to its tick's due time,
    // which a timestamping MIDI system keeps.
    QObject::connect(&metronome, &Metronome::midiClick, &metronome,
                     [this](bool downbeat, std::int64_t dueNs) {
                         auto* midi = forms.get<SetMIDIfrm>();
                         midi->output()->setDueTime(dueNs);
                         downbeat ? midi->MBtTop() : midi->MBtBtm();
                         midi->output()->setDueTime(0);
                     });
    // MIDI clock leaves by the MIDI setup window's output port, at its due time.
    tempoSource.setClockOutput([this](const MidiBytes& message, std::int64_t dueNs) {
        auto* midi = forms.find<SetMIDIfrm>();
        if (midi && midi->output()->isOpen()) midi_->sendOutput(message, dueNs);
    });
    metronome.setMidiOutputCheck(
        [this] { return forms.get<SetMIDIfrm>()->output()->isOpen() != 0; });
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
    if (auto* midi = forms.find<SetMIDIfrm>()) {
        midi->input()->stop();
        midi->input()->close();
        midi->output()->close();
    }
    forms.destroyAll();
    QCoreApplication::exit(0);
}

bool Program::startCalculator() {
    return StartDesktopCalculator();
}

}  // namespace tempolan
