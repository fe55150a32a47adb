/*
 * Finds a tempo from taps made by key or mouse on one button and hands it to the main window. A
 * timer advances the counter's clock; a tap closes an interval on that clock and, once there are
 * enough of them, gives a tempo for the label. load has to follow construction, as it fetches the
 * trim, sets the timer's period from it and clears the counter. The event filter turns raw key and
 * mouse events into taps and brings the focus back to the tap button.
 */
#include "ui/tap_tempo/tap_temp_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "model/program_state.h"
#include "model/settings_store.h"
#include "model/timing_model.h"
#include "platform/hitime.h"
#include "ui/tap_tempo/tap_trim_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/clipboard.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

constexpr QEvent::Type kMove = QEvent::MouseMove;
const TipRow kTips[] = {
    {"TapBtn", QEvent::FocusIn,
     " Press the Spacebar or the &TAP button in time with the beat to find the tempo."},
    {"ResetBtn", kMove, " The &Reset button resets the tempo counter."},
    {"SSCommand1", kMove,
     " The &Copy / Close button closes the Tap Tempo window and copies the tempo for "
     "calculations."},
    {"Label2", kMove,
     " You can calibrate the tap-tempo utility by double-clicking the word 'TRIM'."},
    {"SSPanel2", kMove,
     " Press the Spacebar or the &TAP button in time with the beat at least four times to find the "
     "tempo."},
};

// resetCount writes this text and copyAndClose compares the label with it to learn that no tempo
// has been found, so both must use the same constant.
const QString kDashes = QString::fromLatin1(kNoTapTempo);

}  // namespace

// tools_ refers to the program state, where the calibration window writes the same TapTrim that
// resetCount reads.
TapTempFrm::TapTempFrm(AppContext& context) : context_(context), tools_(context.state.Tools) {
    setObjectName(kName);
    // Created hidden at start-up, before the main window had its place: the window is placed
    // beside the main window as it stands when first shown, and again once it is framed.
    PlaceWhenFramed(this, [this] { place(); });
    setWindowTitle("Tap Tempo ");
    setWindowIcon(ProgramIcon());
    // A fixed tool window without minimise and maximise buttons, out of the task bar, on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(1620), Tw(1890));
    FillBackground(this, FromColourValue(kButtonFace));

    ssPanel1_ = MakePanel(this, "SSPanel1", TwRect(0, 0, 1620, 840), QFrame::Raised);
    FillBackground(ssPanel1_, FromColourValue(kButtonFace));
    QFrame* picture1 = MakePanel(ssPanel1_, "Picture1", TwRect(60, 60, 1500, 480), QFrame::Sunken);
    SetBackColour(picture1, Qt::white);
    // This figure lasts only until load, whose resetCount puts the dashes in its place.
    label1_ = MakeLabel(picture1, "Label1", "120", QRect(QPoint(0, 0), picture1->size()),
                        Font("Arial", 15.75, true), Qt::AlignCenter);
    auto* reset = MakeButton(ssPanel1_, "ResetBtn", "RESET", TwRect(60, 585, 780, 210));
    reset->setFont(Font("Arial", 6.75, true));
    // Without focus of its own, the button leaves the keyboard with the tap button when clicked,
    // so keys go on tapping.
    reset->setFocusPolicy(Qt::NoFocus);
    connect(reset, &QPushButton::clicked, this, &TapTempFrm::resetCount);
    label2_ = MakeLabel(ssPanel1_, "Label2", "TRIM", TwRect(1020, 600, 540, 180),
                        Font("Small Fonts", 5.25, false), Qt::AlignCenter);
    SetTextColour(label2_, FromColourValue(0x008000));
    label2_->setToolTip("double-click to fine-tune");

    ssPanel2_ = MakePanel(this, "SSPanel2", TwRect(0, 840, 1620, 1050), QFrame::Raised);
    FillBackground(ssPanel2_, FromColourValue(kButtonFace));
    // Qt sends mouse moves without a pressed button only to widgets that track the mouse; the
    // filter needs them to bring the focus back as the pointer crosses this panel.
    ssPanel2_->setMouseTracking(true);
    tapBtn_ = MakeButton(ssPanel2_, "TapBtn", "TAP", TwRect(97, 75, 1425, 585));
    tapBtn_->setFont(Font("Arial", 14.25, true));
    tapBtn_->setFocusPolicy(Qt::StrongFocus);
    auto* copyClose = MakeButton(ssPanel2_, "SSCommand1", "COPY / CLOSE",
                                 TwRect(97, 720, 1425, 270), "sets this tempo as the main tempo");
    copyClose->setFont(Font("Arial", 6.75, true));
    copyClose->setFocusPolicy(Qt::NoFocus);
    connect(copyClose, &QPushButton::clicked, this, &TapTempFrm::copyAndClose);

    for (QWidget* w :
         {ssPanel1_, ssPanel2_, static_cast<QWidget*>(label2_), static_cast<QWidget*>(tapBtn_)})
        w->installEventFilter(this);

    // The default trim serves until load brings in the stored one.
    timer1_ = new HiTime(TapTimerIntervalMs(kTapTrimDefault), this);
    timer1_->setObjectName("Timer1");
    connect(timer1_, &HiTime::timer, this, &TapTempFrm::onTimerTick);

    new StatusTips(this, kTips, context_.control);
}

void TapTempFrm::load() {
    place();
    ApplyColours(this, context_.state.Prefs);
    // Read before resetCount, which takes the timer's period from it.
    tools_.TapTrim = context_.settings.loadTapTrim(tools_.TapTrim);
    resetCount();
}

// Puts the window's right edge against the main window's left edge, tops level. A minimised,
// maximised or full-screen main window gives no useful edge, so the present position is kept. With
// the main window at 100 and a frame 120 wide, x would be -20 and becomes 0, so the two overlap
// instead.
void TapTempFrm::place() {
    QWidget* main = context_.forms.get("MainFrm");
    QPoint at = pos();
    if (!(main->windowState() &
          (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))) {
        const QRect mainFrame = OuterFrame(main);
        at = QPoint(mainFrame.left() - OuterFrame(this).width(), mainFrame.top());
    }
    if (at.x() < 0) at.setX(0);
    MoveFrameTo(this, at);
}

ColourTargets TapTempFrm::colourTargets() const {
    ColourTargets t;
    t.back = {"Picture1"};
    t.text = {"Label1"};
    return t;
}

// ---- Tapping -------------------------------------------------------------------------------

void TapTempFrm::onTimerTick() {
    // Ends the ticking once the window is hidden; this last tick is still counted. Activating the
    // window starts the timer again.
    if (!isVisible()) timer1_->setEnabled(false);
    counter_.tick();
}

// The counter returns nothing until its three intervals are filled, and the dashes stay. With a 12
// ms period, taps 500 ms apart span about 41.67 ticks of 0.028, or 1.167 each; three make 3.5, and
// 420 / 3.5 is 120.
void TapTempFrm::tap() {
    if (const std::optional<int> tempo = counter_.tap())
        label1_->setText(QString::fromStdString(TapTempoText(tempo)));
}

void TapTempFrm::resetCount() {
    counter_.reset();
    label1_->setText(kDashes);
    followTrim(tools_.TapTrim);
    timer1_->setEnabled(true);
    focusTapButton();
}

// A longer period means fewer ticks between taps and so a higher tempo: taps that read 120 at trim
// 60 read about 132 at trim 66. The intervals already counted are kept.
void TapTempFrm::followTrim(int tapTrim) {
    timer1_->setInterval(TapTimerIntervalMs(tapTrim));
}

void TapTempFrm::pauseTapTimer() {
    timer1_->setEnabled(false);
}

void TapTempFrm::copyAndClose() {
    const QString shown = label1_->text();
    // The dashes are no tempo, so the main window is asked for nothing.
    if (shown != kDashes) {
        context_.timing.requestTempo(shown);
    }
    // No clipboard to write to leaves the copy out; the tempo is handed over all the same.
    CopyTextToClipboard(shown);
    close();
}

void TapTempFrm::focusTapButton() {
    // Skipped while hidden, as during a load before the first show; showEvent sets the focus
    // itself.
    if (isVisible()) tapBtn_->setFocus();
}

// ---- Events --------------------------------------------------------------------------------

bool TapTempFrm::event(QEvent* e) {
    // Undoes pauseTapTimer and the stop made by a tick while hidden. The counter is not cleared,
    // so its clock goes on from where it stood.
    if (e->type() == QEvent::WindowActivate) timer1_->setEnabled(true);
    return QWidget::event(e);
}

void TapTempFrm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    KeepOnTop(this);
    tapBtn_->setFocus();
}

void TapTempFrm::closeEvent(QCloseEvent* e) {
    // A further close event during the first one does nothing, so the calibration window and the
    // destroy request are dealt with once.
    if (closing_) return;
    closing_ = true;
    timer1_->setEnabled(false);
    if (auto* trim = context_.forms.find<TapTrimFrm>()) trim->close();
    e->accept();
    // Closing destroys the window: the next opening builds and loads it afresh.
    context_.forms.destroy(kName);
}

bool TapTempFrm::eventFilter(QObject* watched, QEvent* e) {
    // Events can still reach the child widgets while the window or the program is ending; they
    // must no longer tap, move the focus or open the calibration window.
    if (closing_ || context_.state.Ended) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
        case QEvent::KeyPress: {
            // Every key taps, each repeat of a key held down included; Tab still moves on.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (watched == tapBtn_ && key != Qt::Key_Tab && key != Qt::Key_Backtab) {
                tap();
                // Consumed, so the button does not also act on the key, as it would on the
                // Spacebar.
                return true;
            }
            break;
        }
        case QEvent::KeyRelease:
            if (watched == tapBtn_) return true;  // the button is never "clicked" by a key
            break;
        case QEvent::MouseButtonPress:
            // The tap counts as the button goes down, in time with the beat; waiting for the
            // release would add the length of the press.
            if (watched == tapBtn_) {
                tap();
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (watched == ssPanel1_) focusTapButton();
            if (watched == tapBtn_) return true;
            break;
        case QEvent::MouseButtonDblClick:
            if (watched == label2_) {
                // Moving the bar in that window calls followTrim here, so a new trim takes effect
                // while this window stays open.
                context_.forms.present<TapTrimFrm>();
            }
            break;
        case QEvent::MouseMove:
            if (watched == ssPanel2_) focusTapButton();
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, e);
}

TEMPOLAN_REGISTER_WINDOW(TapTempFrm, 4)

}  // namespace tempolan
