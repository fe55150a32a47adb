// The Options menu's Tempo Source submenu and its Send MIDI Clock entry, and what the main
// window does for the TempoSource: a followed tempo goes into TempoTxt as the Tap Tempo
// window hands one over, so the whole tempo processing runs; a time signature into TSTtxt and
// TSBtxt; Start and Stop switch the metronome as its menu entry does. Each choice is kept in
// the settings file at once; one that cannot be written holds for this run.
#include <QActionGroup>
#include <QMenu>

#include "model/metronome.h"
#include "model/settings_store.h"
#include "model/tempo_source.h"
#include "model/timing_model.h"
#include "ui/main/main_frm.h"
#include "ui/widgets/form_widgets.h"

namespace tempolan {

void MainFrm::buildTempoSourceMenu() {
    auto* options = findChild<QMenu*>("OptionsMnu");
    auto* midiSetup = findChild<QAction*>("MidiSetupMnu");
    const QList<QAction*> entries = options->actions();
    const qsizetype at = entries.indexOf(midiSetup);
    QAction* before = at + 1 < entries.size() ? entries[at + 1] : nullptr;

    auto* sourceMenu = new QMenu("Tempo &Source", options);
    sourceMenu->setObjectName("TempoSourceMnu");
    options->insertMenu(before, sourceMenu);
    auto* group = new QActionGroup(sourceMenu);
    group->setExclusive(true);
    static const std::pair<const char*, const char*> kSources[] = {
        {"OwnTempoMnu", "&Own Tempo"},
        {"FollowJackMnu", "Follow &JACK Transport"},
        {"FollowClockMnu", "Follow MIDI C&lock"}};
    TempoSource& source = context_.tempoSource;
    SettingsStore& settings = context_.settings;
    QAction* sourceEntries[3];
    for (int i = 0; i < 3; ++i) {
        QAction* a = sourceMenu->addAction(kSources[i].second);
        a->setObjectName(kSources[i].first);
        a->setCheckable(true);
        a->setChecked(i == static_cast<int>(source.source()));
        group->addAction(a);
        sourceEntries[i] = a;
        connect(a, &QAction::triggered, this, [&source, &settings, i] {
            source.setSource(static_cast<TempoSourceKind>(i));
            settings.saveTempoSource(source.setting());
        });
    }
    auto* sendClock = new QAction("Send MIDI Cloc&k", options);
    sendClock->setObjectName("SendClockMnu");
    sendClock->setCheckable(true);
    sendClock->setChecked(source.sendClock());
    options->insertAction(before, sendClock);
    connect(sendClock, &QAction::triggered, this, [&source, &settings](bool on) {
        source.setSendClock(on);
        settings.saveTempoSource(source.setting());
    });
    // The entries show the source's state, also when the settings set it.
    connect(&source, &TempoSource::sourceChanged, this, [sourceEntries](TempoSourceKind kind) {
        sourceEntries[static_cast<int>(kind)]->setChecked(true);
    });
    connect(&source, &TempoSource::sendClockChanged, sendClock, &QAction::setChecked);

    connect(&source, &TempoSource::tempoWanted, &context_.timing, &TimingModel::requestTempo);
    connect(&source, &TempoSource::timeSignatureWanted, &context_.timing,
            &TimingModel::requestTimeSignature);
    connect(&source, &TempoSource::metronomeWanted, this, [this](bool on) {
        if (metronome_.isRunning() != on) metronome_.toggle();
    });
    connect(&source, &TempoSource::statusText, this,
            [this](const QString& text) { context_.control.showTip(text); });
}

}  // namespace tempolan
