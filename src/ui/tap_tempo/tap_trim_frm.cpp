#include "ui/tap_tempo/tap_trim_frm.h"

#include <QCloseEvent>

#include "model/program_state.h"
#include "model/settings_store.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

const TipRow kTips[] = {
    {"Label1", QEvent::MouseMove, " Set tempo calibration so results match known time sources."},
};

}  // namespace

TapTrimFrm::TapTrimFrm(AppContext& context) : context_(context), tools_(context.state.Tools) {
    setObjectName(kName);
    setWindowTitle("Tap Tempo Calibration");
    setWindowIcon(ProgramIcon());
    // A fixed dialog frame without minimise and maximise buttons, out of the task bar, on top.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setFixedSize(Tw(2850), Tw(840));
    FillBackground(this, FromColourValue(kButtonFace));

    auto* text = MakeLabel(
        this, "Label1",
        "Use this facility to calibrate the Tap Tempo timing if necessary. The default is 60.",
        TwRect(90, 45, 2670, 390), Font("Arial Narrow", 6.75, false));
    // Narrow type keeps the explanation to the two lines its box has.
    text->setWordWrap(true);
    text->setMouseTracking(true);
    hScroll1_ = new QScrollBar(Qt::Horizontal, this);
    hScroll1_->setObjectName("HScroll1");
    hScroll1_->setAccessibleName("Tap tempo calibration");
    hScroll1_->setGeometry(TwRect(90, 480, 2040, 255));
    hScroll1_->setRange(kTapTrimMin, kTapTrimMax);
    hScroll1_->setSingleStep(1);
    hScroll1_->setPageStep(1);
    // The arrow keys go the way they point: Right and Up raise the trim.
    hScroll1_->setInvertedControls(false);
    hScroll1_->setValue(kTapTrimDefault);
    trimValueLbl_ =
        MakeLabel(this, "TrimValueLbl", QString::number(kTapTrimDefault),
                  TwRect(2220, 465, 540, 285), Font("Arial", 9.75, true), Qt::AlignCenter);
    trimValueLbl_->setFrameShape(QFrame::Box);
    SetBackColour(trimValueLbl_, Qt::black);
    SetTextColour(trimValueLbl_, FromColourValue(0x0000FF));
    connect(hScroll1_, &QScrollBar::valueChanged, this, &TapTrimFrm::onTrimMoved);

    new StatusTips(this, kTips, context_.control);
}

void TapTrimFrm::load() {
    CentreWindow(this);
    tools_.TapTrim = context_.settings.loadTapTrim(tools_.TapTrim);
    // Moves the bar only when the trim is not the 60 it starts at, and then runs its change.
    hScroll1_->setValue(tools_.TapTrim);
}

void TapTrimFrm::onTrimMoved(int value) {
    tools_.TapTrim = static_cast<std::int16_t>(value);
    trimValueLbl_->setText(QString::number(value));
    if (auto* tap = context_.forms.find<TapTempFrm>()) tap->followTrim(value);
    // Saved at once: a settings file that cannot be written leaves the trim for this run.
    context_.settings.saveTapTrim(tools_.TapTrim);
}

void TapTrimFrm::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    KeepOnTop(this);
}

void TapTrimFrm::closeEvent(QCloseEvent* e) {
    e->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(TapTrimFrm, 0)

}  // namespace tempolan
