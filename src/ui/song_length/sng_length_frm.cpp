/*
 * Keeps a song's length in seconds and in bars in step across two boxes. Keyboard focus picks the
 * driving box through a flag in the program state. A valid edit of that box, or a new rate from
 * the timing model, leads to recalculate, which asks CalcLength for a text and the box to put it
 * in. Writing the other box sets off its own change handler, whose check of the flag ends the
 * chain.
 */
#include "ui/song_length/sng_length_frm.h"

#include <QCloseEvent>
#include <QEvent>

#include "logic/tools/tool_column.h"
#include "model/program_state.h"
#include "model/timing_model.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

const TipRow kTips[] = {
    {"SSPanel1", QEvent::MouseMove,
     " The Song Length panel calculates song lengths in bars or seconds based on the current tempo "
     "and time signature."},
};

}  // namespace

// length_ refers to the program state, so what is written through it outlasts the window, unlike
// the boxes' texts.
SngLengthFrm::SngLengthFrm(AppContext& context)
    : context_(context), length_(context.state.Tools.SongLength) {
    setObjectName(kName);
    // The main window has its place on the screen only once it is shown, so the column is
    // laid out when this window is shown, and again once it is framed.
    PlaceWhenFramed(this,
                    [this] { PlaceToolWindow(this, context_.forms, ToolColumnSlot::SongLength); });
    setWindowTitle("Song Length");
    setWindowIcon(ProgramIcon());
    // A fixed tool-window border without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kToolColumnWidth), Tw(kSongLengthHeight));
    FillBackground(this, FromColourValue(kButtonFace));

    QFrame* panel = MakePanel(this, "SSPanel1", TwRect(0, 0, kToolColumnWidth, kSongLengthHeight),
                              QFrame::Raised);
    FillBackground(panel, FromColourValue(kButtonFace));
    const QFont value = Font("Arial", 12, true);
    const QFont caption = Font("Arial", 6.75, true);
    NumberBox* seconds = MakeTextBox(panel, "SecsTxt", "180.00", TwRect(120, 120, 1380, 390), value,
                                     Qt::AlignCenter);
    seconds->setTwoDecimals(true);
    secondsBox_ = seconds;
    MakeLabel(panel, "SLLabel1(0)", "SECONDS", TwRect(120, 525, 1380, 210), caption,
              Qt::AlignCenter)
        ->setBuddy(secondsBox_);  // a screen reader names the box by its caption
    NumberBox* bars =
        MakeTextBox(panel, "BarsTxt", "90.00", TwRect(120, 795, 1380, 390), value, Qt::AlignCenter);
    bars->setTwoDecimals(true);
    barsBox_ = bars;
    MakeLabel(panel, "SLLabel1(1)", "BARS", TwRect(120, 1200, 1380, 210), caption, Qt::AlignCenter)
        ->setBuddy(barsBox_);
    secondsBox_->setAccessibleDescription("The song's length in seconds");
    barsBox_->setAccessibleDescription("The song's length in bars");

    secondsBox_->installEventFilter(this);
    barsBox_->installEventFilter(this);
    // Connected only now that both boxes exist and hold their first texts: recalculate reads both,
    // and a handler run any earlier could meet a null pointer.
    connect(secondsBox_, &QLineEdit::textChanged, this, &SngLengthFrm::onSecondsEdited);
    connect(barsBox_, &QLineEdit::textChanged, this, &SngLengthFrm::onBarsEdited);

    new StatusTips(this, kTips, context_.control);

    connect(&context_.timing, &TimingModel::lengthRecalculationDue, this,
            &SngLengthFrm::recalculate);
}

void SngLengthFrm::load() {
    if (context_.state.Requests.SongLengthRequested) show();
    KeepOnTop(this);
    ApplyColours(this, context_.state.Prefs);
    // Set after show(), since a focus change there could alter the flag through eventFilter, and
    // the first calculation has to start from the seconds.
    length_.BarsDrive = false;
    recalculate();
}

QString SngLengthFrm::shownSeconds() const {
    return secondsBox_->text();
}

QString SngLengthFrm::shownBars() const {
    return barsBox_->text();
}

const SongLengthState& SngLengthFrm::length() const {
    return length_;
}

ColourTargets SngLengthFrm::colourTargets() const {
    ColourTargets t;
    t.back = {"SecsTxt", "BarsTxt"};
    t.text = {"SecsTxt", "BarsTxt"};
    t.label = {"SLLabel1(0)", "SLLabel1(1)"};
    return t;
}

// At 30 bars per minute 180 seconds make 90 bars, the two starting texts. Should the rate go to
// 60, the same 180 seconds make 180 bars; writing that runs onBarsEdited, which stops because
// BarsDrive is false.
void SngLengthFrm::recalculate() {
    const LengthUpdate u = tempolan::CalcLength(length_, context_.timing.state.BarsPerMinute,
                                                S(secondsBox_->text()), S(barsBox_->text()));
    QLineEdit* box = u.box == LengthBox::Seconds ? secondsBox_ : barsBox_;
    const QString text = Q(u.text);
    if (box->text() != text) {
        box->setText(text);  // its change handler runs
    } else if (box == secondsBox_) {
        // An unchanged text gives no textChanged signal, so the handler is called by hand; it does
        // nothing while the bars drive.
        onSecondsEdited();
    }
}

// Text that IsBoxNumber refuses, such as a half-typed entry, leaves the other box as it was.
void SngLengthFrm::onSecondsEdited() {
    if (IsBoxNumber(S(secondsBox_->text())) && !length_.BarsDrive) recalculate();
}

void SngLengthFrm::onBarsEdited() {
    if (IsBoxNumber(S(barsBox_->text())) && length_.BarsDrive) recalculate();
}

// Only watches, so the box still gets its event. Moving the focus changes the flag but recomputes
// nothing by itself.
bool SngLengthFrm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == secondsBox_) length_.BarsDrive = false;
        if (watched == barsBox_) length_.BarsDrive = true;
    }
    return QWidget::eventFilter(watched, event);
}

// Closing destroys the window: the next opening builds it afresh.
void SngLengthFrm::closeEvent(QCloseEvent* event) {
    // The destroy request comes last, so neither the event nor a member is used after it.
    event->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(SngLengthFrm, 3)

}  // namespace tempolan
