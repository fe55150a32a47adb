/*
 * Lets the user pick the caption colour, the display colour scheme and whether help tips show, and
 * puts each choice into effect as it is made. A choice is written into the shared DisplayPrefs
 * first and then applied to the program's windows, so the other windows act as the preview.
 * Swatches and tip options arrive through button signals, while the scheme panels are plain labels
 * whose mouse events come through the event filter. Only the save button writes the preferences to
 * the settings store; closing the window any other way keeps the choices in memory without saving
 * them.
 */
#include "ui/prefs/colour_frm.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <memory>

#include "model/program_state.h"
#include "model/settings_store.h"
#include "ui/main/main_frm.h"
#include "ui/message_box/cmbox.h"
#include "ui/splash/splash_frm.h"
#include "ui/tap_tempo/tap_trim_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

// Twips, stacked from the top down: the strip ends at 600, the scheme area at 3000, the note at
// 3330 and the bottom panel at 3990, which is the window's height. Changing one height moves
// everything below it.
constexpr double kWidth = 6000;
constexpr double kStripHeight = 600;
constexpr double kAreaTop = kStripHeight;
constexpr double kAreaHeight = 2400;
constexpr double kNoteTop = kAreaTop + kAreaHeight;
constexpr double kNoteHeight = 330;
constexpr double kBottomTop = kNoteTop + kNoteHeight;
constexpr double kBottomHeight = 660;

const char* const kFirstNote = "Note: Some computers may not display certain colours correctly.";
const char* const kTipsNote = "Help tips are shown in the lower left of the main window.";

// Where each scheme's panel stands: two columns, four rows.
struct PanelPlace {
    const char* panel;
    int column, row;
};
constexpr PanelPlace kPlaces[] = {
    {"SSPanel1", 0, 0}, {"SSPanel3", 1, 0},  {"SSPanel2", 0, 1},  {"SSPanel4", 1, 1},
    {"SSPanel9", 0, 2}, {"SSPanel10", 1, 2}, {"SSPanel12", 0, 3}, {"SSPanel11", 1, 3},
};

// Gives a panel's place inside the scheme area, in pixels. SSPanel4 at column 1, row 1 starts at
// 300 + 2790 = 3090 and 420 + 480 = 900 twips; its right edge at 5700 leaves the same 300 margin
// as on the left. A name not in kPlaces gets an empty rectangle, so a new scheme needs an entry
// there too.
QRect PanelRect(const char* panel) {
    for (const PanelPlace& p : kPlaces)
        if (QLatin1String(p.panel) == QLatin1String(panel))
            return TwRect(300 + p.column * 2790, 420 + p.row * 480, 2610, 405);
    return {};
}

// Matched to kCaptionSwatches by position, so both tables must keep the same order and this one
// needs an entry for every swatch.
const char* const kSwatchTips[] = {"navy", "white", "light grey", "black", "dark red"};

}  // namespace

// Builds the controls with fixed defaults and reads nothing from the preferences; load() brings
// the tip options in line with them afterwards.
ColourFrm::ColourFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    setWindowTitle("Tempolan Pro Display Preferences");
    setWindowIcon(ProgramIcon());
    // A fixed frame without minimise and maximise boxes, out of the task bar, kept on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(kWidth), Tw(kBottomTop + kBottomHeight));
    FillBackground(this, FromColourValue(kButtonFace));
    const QFont caption = Font("Arial", 8.25, true);

    // The caption colours.
    QFrame* strip = MakePanel(this, "SSPanel5", TwRect(0, 0, kWidth, kStripHeight), QFrame::Raised);
    MakeLabel(strip, "Label1", "    Select caption colour ...", TwRect(0, 165, 3000, 270), caption);
    for (std::size_t i = 0; i < kCaptionSwatches.size(); ++i) {
        const CaptionSwatch& swatch = kCaptionSwatches[i];
        QPushButton* b = MakeButton(strip, swatch.button, "",
                                    TwRect(3120 + 540.0 * static_cast<double>(i), 120, 450, 360),
                                    kSwatchTips[i]);
        const QColor colour = FromColourValue(swatch.colour);
        SetBackColour(b, colour);
        // The colour itself, flat: the style's shaded button face would lighten navy to a
        // middle blue.
        b->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                 "QPushButton:pressed { border: 2px inset #808080; }"
                                 "QPushButton:focus { border: 1px dotted #000000; }")
                             .arg(colour.name()));
        // The captured swatch is a reference to the table's own entry, not to a loop copy, so it
        // stays valid after the loop ends.
        connect(b, &QPushButton::clicked, this, [this, &swatch] { chooseCaptionColour(swatch); });
    }

    // The colour schemes, each panel showing its caption in its colours.
    QFrame* area =
        MakePanel(this, "SSPanel6", TwRect(0, kAreaTop, kWidth, kAreaHeight), QFrame::Raised);
    MakeLabel(area, "Label2", "    Select display colour scheme ...", TwRect(0, 90, 4000, 270),
              caption);
    for (const ColourScheme& scheme : kColourSchemes) {
        QLabel* panel = MakeLabel(area, scheme.panel, scheme.caption, PanelRect(scheme.panel),
                                  Font("Arial", 9.75, true), Qt::AlignCenter);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
        panel->setLineWidth(2);
        SetBackColour(panel, FromColourValue(scheme.back));
        SetTextColour(panel, FromColourValue(scheme.text));
        panel->setCursor(Qt::PointingHandCursor);
        // A label has no clicked signal, so the window watches its mouse events in eventFilter,
        // which finds the scheme again by the label's object name.
        panel->installEventFilter(this);
    }

    ssPanel7_ = MakeLabel(this, "SSPanel7", kFirstNote, TwRect(0, kNoteTop, kWidth, kNoteHeight),
                          Font("Arial", 8.25, false), Qt::AlignCenter);
    ssPanel7_->setFrameShape(QFrame::Panel);
    ssPanel7_->setFrameShadow(QFrame::Sunken);

    QFrame* bottom =
        MakePanel(this, "SSPanel8", TwRect(0, kBottomTop, kWidth, kBottomHeight), QFrame::Raised);
    tipsOptn_ = new QRadioButton("Show help tips", bottom);
    tipsOptn_->setObjectName("TipsOptn");
    tipsOptn_->setGeometry(TwRect(240, 60, 3000, 270));
    // Checked before onChosen connects the signals; the other way round, building the window would
    // already run showTips and switch the tips on.
    tipsOptn_->setChecked(true);
    noTipsOptn_ = new QRadioButton("Don't show help tips", bottom);
    noTipsOptn_->setObjectName("NoTipsOptn");
    noTipsOptn_->setGeometry(TwRect(240, 330, 3000, 270));
    onChosen(tipsOptn_, &ColourFrm::showTips);
    onChosen(noTipsOptn_, &ColourFrm::hideTips);
    QPushButton* ok = MakeButton(bottom, "OKBtn", "&SAVE SETTINGS", TwRect(3780, 120, 2040, 420));
    connect(ok, &QPushButton::clicked, this, &ColourFrm::saveAndClose);
}

void ColourFrm::load() {
    CentreWindow(this);
    selectTipsOption();
}

void ColourFrm::selectTipsOption() {
    // Selected to show the settings, not chosen: the option's own work does not run.
    QRadioButton* option = context_.state.Prefs.TipsOn != 0 ? tipsOptn_ : noTipsOptn_;
    // Only this option is silenced. The other one still reports that it was deselected, which the
    // toggled handler in onChosen ignores.
    const QSignalBlocker quiet(option);
    option->setChecked(true);
}

void ColourFrm::onChosen(QRadioButton* option, void (ColourFrm::*chosen)()) {
    // Once for each choice: when the option becomes selected, by a click or through a screen
    // reader's toggle (which clicks nothing), and on a click on the option already selected,
    // which selects nothing anew.
    auto selectedBefore = std::make_shared<bool>(false);
    // The state has to be taken at the press, because by the time clicked arrives the option is
    // selected in either case. Clicking an unselected option stores false, so toggled does the
    // work and clicked skips it; clicking a selected one stores true, toggled stays silent and
    // clicked does the work.
    connect(option, &QRadioButton::pressed, this,
            [option, selectedBefore] { *selectedBefore = option->isChecked(); });
    connect(option, &QRadioButton::toggled, this, [this, chosen](bool selected) {
        if (selected) (this->*chosen)();
    });
    connect(option, &QRadioButton::clicked, this, [this, chosen, selectedBefore] {
        if (*selectedBefore) (this->*chosen)();
        *selectedBefore = false;
    });
}

const ColourScheme* ColourFrm::schemeOf(QObject* panel) const {
    for (const ColourScheme& scheme : kColourSchemes)
        if (panel->objectName() == QLatin1String(scheme.panel)) return &scheme;
    return nullptr;
}

// Runs the steps in the order the scheme itself lists. Each colour is stored before its Apply
// call, which receives only the context and no colour.
void ColourFrm::applyScheme(const ColourScheme& scheme) {
    DisplayPrefs& prefs = context_.state.Prefs;
    for (SchemeStep step : scheme.order) {
        switch (step) {
            case SchemeStep::Text:
                prefs.DisplayTextColour = scheme.text;
                ApplyTextColour(context_);
                break;
            case SchemeStep::Back:
                prefs.DisplayBackColour = scheme.back;
                ApplyBackColour(context_);
                break;
            case SchemeStep::Grid: {
                auto* main = context_.forms.get<MainFrm>();
                scheme.gridLines == 0 ? main->useBlackGridLines() : main->useRedGridLines();
                break;
            }
        }
    }
    // A negative backdrop means the scheme leaves the echo grid's backdrop as it is; 0 is still a
    // colour and is applied.
    if (scheme.backdrop >= 0)
        context_.forms.get<MainFrm>()->fillBackdrop(FromColourValue(scheme.backdrop));
}

void ColourFrm::chooseCaptionColour(const CaptionSwatch& swatch) {
    context_.state.Prefs.LabelColour = swatch.colour;
    ApplyLabelColour(context_);
}

void ColourFrm::showTips() {
    context_.state.Prefs.TipsOn = 1;
    if (!tipsOptn_->isChecked()) return;
    context_.forms.get<MainFrm>()->setStatusLineVisible(true);
    ssPanel7_->setText(kTipsNote);
}

// Blanks the note under the schemes as well, since it would otherwise go on pointing to a status
// line that is now hidden.
void ColourFrm::hideTips() {
    context_.state.Prefs.TipsOn = 0;
    if (!noTipsOptn_->isChecked()) return;
    context_.forms.get<MainFrm>()->setStatusLineVisible(false);
    ssPanel7_->setText("");
}

// Closes whether or not the save worked. ShowMessage does not wait for an answer, so the message
// box is still open when this window goes.
void ColourFrm::saveAndClose() {
    if (!savePrefs())
        ShowMessage(context_,
                    "The display preferences could not be saved. They stay in use until "
                    "Tempolan Pro is closed.",
                    IconKind::Exclaim, "Tempolan Pro");
    close();
}

bool ColourFrm::savePrefs() {
    if (auto* splash = context_.forms.find<SplashFrm>()) splash->close();
    if (auto* trim = context_.forms.find<TapTrimFrm>()) trim->close();
    // The five records reach the file together or not at all; a failed save leaves the file
    // as it was.
    return context_.settings.savePrefs(context_.state.Prefs);
}

// The first three panels react as soon as any mouse button goes down on them, the others to
// a click of the left button (down and up on the same panel).
bool ColourFrm::eventFilter(QObject* watched, QEvent* event) {
    const ColourScheme* scheme = schemeOf(watched);
    if (!scheme) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (scheme->onMouseDown) {
            applyScheme(*scheme);
        } else if (mouse->button() == Qt::LeftButton) {
            // Remembers where the left button went down; the scheme is applied only if the release
            // completes the click.
            pressed_ = watched;
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* panel = static_cast<QWidget*>(watched);
        // Qt sends the release to the label that got the press, even when the pointer has since
        // left it, so the position must be tested too. Dragging off a panel before letting go
        // therefore cancels the click.
        const bool click = !scheme->onMouseDown && mouse->button() == Qt::LeftButton &&
                           pressed_ == watched &&
                           panel->rect().contains(mouse->position().toPoint());
        // Cleared on every left release over a panel, completed click or not, so an abandoned
        // press cannot pair with a later release.
        if (mouse->button() == Qt::LeftButton) pressed_ = nullptr;
        if (click) applyScheme(*scheme);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ColourFrm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    KeepOnTop(this);
}

// The next opening builds a new window, with the first note showing again and the tip option set
// from TipsOn.
void ColourFrm::closeEvent(QCloseEvent* event) {
    event->accept();
    // Closing destroys the window; the choices stay in DisplayPrefs.
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(ColourFrm, 0)

}  // namespace tempolan
