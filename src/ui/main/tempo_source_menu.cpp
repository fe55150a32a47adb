// The Options menu's Tempo Source submenu and its Send MIDI Clock entry, and what the main
// window does for the TempoSource: a followed tempo goes into TempoTxt as the Tap Tempo
// window hands one over, so the whole tempo processing runs; a time signature into TSTtxt and
// TSBtxt; Start and Stop switch the metronome as its menu entry does.
#include <QActionGroup>
#include <QMenu>

#include "model/metronome.h"
#include "model/program_state.h"
#include "model/tempo_source.h"
#include "platform/settings_file.h"
#include "ui/main/main_frm.h"

namespace tempolan {
namespace {

void Keep(TempoSourceSetting setting) {
    // Written at once, through a fresh opening: a settings file that cannot be written leaves
    // the choice for this run.
    OpenSettings();
    WriteRecord(record::kTempoSource, EncodeTempoSource(setting));
    CloseSettings();
}

}  // namespace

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
    TempoSourceSetting& kept = context_.state.TempoSource;
    for (int i = 0; i < 3; ++i) {
        QAction* a = sourceMenu->addAction(kSources[i].second);
        a->setObjectName(kSources[i].first);
        a->setCheckable(true);
        a->setChecked(i == kept.source);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [&source, &kept, i] {
            source.setSource(static_cast<TempoSourceKind>(i));
            kept.source = i;
            Keep(kept);
        });
    }
    auto* sendClock = new QAction("Send MIDI Cloc&k", options);
    sendClock->setObjectName("SendClockMnu");
    sendClock->setCheckable(true);
    sendClock->setChecked(kept.sendClock);
    options->insertAction(before, sendClock);
    connect(sendClock, &QAction::toggled, this, [&source, &kept](bool on) {
        source.setSendClock(on);
        kept.sendClock = on;
        Keep(kept);
    });

    source.setSource(static_cast<TempoSourceKind>(kept.source));
    source.setSendClock(kept.sendClock);

    connect(&source, &TempoSource::tempoWanted, this,
            [this](const QString& text) { tempoTxt_->setText(text); });
    connect(&source, &TempoSource::timeSignatureWanted, this, [this](int top, int bottom) {
        timing_.DelayEditing = false;
        if (top > 0) tstTxt_->setText(QString::number(top));
        if (bottom > 0) tsbTxt_->setText(QString::number(bottom));
    });
    connect(&source, &TempoSource::metronomeWanted, this, [this](bool on) {
        if (metronome_.isRunning() != on) MetroOnOff();
    });
    connect(&source, &TempoSource::statusText, this,
            [this](const QString& text) { context_.control.showTip(text); });
}

}  // namespace tempolan
