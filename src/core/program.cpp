/*
 * Holds the one running program and its window registry. StartProgram sets up the state and then
 * asks for the start-up window, whose loading reaches back through App() for that state and for
 * further windows. The registry creates a window on first request and keeps a guarded pointer to
 * it, so a window that deletes itself counts as not loaded and is built afresh next time.
 * EndProgram takes things down in a fixed order, once per run.
 */
#include "core/program.h"

#include <QCoreApplication>
#include <QDir>

#include <memory>

#include "core/cmbox.h"
#include "core/hitime.h"
#include "core/settings_file.h"
#include "core/splash_frm.h"
#include "midi/set_midi_frm.h"
#include "ui/main/main_frm.h"

namespace tempolan {
namespace {

std::unique_ptr<Program> g_program;
std::function<void()> g_endHook;

}  // namespace

// The name is the registry key, so two window types must not share a kName.
template <class T>
T* Forms::get() {
    const QString name = T::kName;
    if (auto* existing = qobject_cast<T*>(ifLoaded(name))) return existing;
    auto* window = new T();
    // Registered before loading, so a window touched again by its own loading is found.
    windows_[name] = window;
    window->load();
    return window;
}

SplashFrm* Forms::splashFrm() { return get<SplashFrm>(); }
MainFrm* Forms::mainFrm() { return get<MainFrm>(); }
CMBox* Forms::cmBox() { return get<CMBox>(); }
SetMIDIfrm* Forms::setMIDIfrm() { return get<SetMIDIfrm>(); }

void Forms::destroy(const QString& name) {
    auto it = windows_.find(name);
    if (it == windows_.end()) return;
    if (QWidget* w = it->second) {
        w->hide();
        // Deletion waits for the event loop, so a window may ask for its own removal from one of
        // its handlers.
        w->deleteLater();
    }
    windows_.erase(it);
}

QWidget* Forms::ifLoaded(const QString& name) const {
    auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.data();
}

bool Forms::isLoaded(const QString& name) const { return ifLoaded(name) != nullptr; }

QList<QWidget*> Forms::colouredWindows() { return {mainFrm()}; }

void Forms::destroyAll() {
    for (auto& [name, window] : windows_) {
        if (!window) continue;
        window->hide();
        window->deleteLater();
    }
    windows_.clear();
}

Program& App() { return *g_program; }
bool ProgramStarted() { return g_program != nullptr; }

void StartProgram(const StartOptions& options) {
    if (g_program) {
        // A previous run in the same process (tests): let its windows go first.
        g_program->forms.destroyAll();
        // Runs the pending deletions now, while App() still returns the old program for any
        // destructor that uses it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    g_program = std::make_unique<Program>();
    QString folder = options.appFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                 : options.appFolder;
    if (!folder.endsWith('/')) folder += '/';
    // Must be set before the start-up window is requested, because its loading takes the settings
    // folder from here.
    g_program->AppFolder = folder;

    SplashFrm* splash = g_program->forms.splashFrm();
    splash->show();
    splash->activateWindow();
    splash->setFocus();
}

void EndProgram() {
    if (!g_program || g_program->Ended) return;
    // Set before the teardown, so a second call returns at the check above.
    g_program->Ended = true;
    HiTime::stopAll();
    CloseSettings();
    // Looks the window up without creating it, as get() would, just to close its ports.
    if (auto* midi = qobject_cast<SetMIDIfrm*>(g_program->forms.ifLoaded(SetMIDIfrm::kName))) {
        midi->input()->stop();
        midi->input()->close();
        midi->output()->close();
    }
    if (g_endHook) g_endHook();
    g_program->forms.destroyAll();
    QCoreApplication::exit(0);
}

void SetEndHook(std::function<void()> hook) { g_endHook = std::move(hook); }

void ShowAbout() {
    // Comes before the window is requested: a newly loaded one reads this flag to decide whether
    // to close by itself.
    App().AboutMode = true;
    SplashFrm* splash = App().forms.splashFrm();
    splash->show();
    splash->activateWindow();
    splash->setFocus();
}

void ConfirmExit(bool withGuitar) {
    if (withGuitar) {
        if (QWidget* guitar = App().forms.ifLoaded("TuneFrm")) guitar->close();
    }
    ShowMessage(msg::kConfirmExit, Buttons::YesNo);
}

}  // namespace tempolan
