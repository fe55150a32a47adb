#include "ui/song_length/bars_pm_frm.h"

#include <QCloseEvent>
#include <QEvent>

#include "logic/timing/numbers.h"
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
    {"SSPanel6", QEvent::MouseMove,
     " Bars/minute display shows the number of bars in one minute with the current tempo and time "
     "signature (automatic only)."},
};

}  // namespace

BarsPMfrm::BarsPMfrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    // The main window has its place on the screen only once it is shown, so the column is
    // laid out when this window is shown, and again once it is framed.
    PlaceWhenFramed(
        this, [this] { PlaceToolWindow(this, context_.forms, ToolColumnSlot::BarsPerMinute); });
    setWindowTitle("Bars/Min");
    setWindowIcon(ProgramIcon());
    // A fixed tool-window border without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kToolColumnWidth), Tw(kBarsPMHeight));
    FillBackground(this, FromColourValue(kButtonFace));

    QFrame* panel =
        MakePanel(this, "SSPanel6", TwRect(0, 0, kToolColumnWidth, kBarsPMHeight), QFrame::Raised);
    FillBackground(panel, FromColourValue(kButtonFace));
    QFrame* picture4 = MakePanel(panel, "Picture4", TwRect(120, 105, 1380, 390), QFrame::Sunken);
    display_ = MakeLabel(picture4, "BarsPMtxt", "30.00", TwRect(0, 0, 1380, 390),
                         Font("Arial", 12, true), Qt::AlignCenter);
    MakeLabel(panel, "Label5(0)", "BARS / MIN.", TwRect(120, 540, 1380, 210),
              Font("Arial", 6.75, true), Qt::AlignCenter);

    new StatusTips(this, kTips, context_.control);

    connect(&context_.timing, &TimingModel::barsPerMinuteChanged, display_, &QLabel::setText);
}

void BarsPMfrm::load() {
    if (context_.state.Requests.BarsPMRequested) show();
    KeepOnTop(this);
    ApplyColours(this, context_.state.Prefs);
    // A window built after the tempo changed shows the current value at once.
    display_->setText(Q(Format00(context_.timing.state.BarsPerMinute)));
}

QString BarsPMfrm::shownBarsPerMinute() const {
    return ShownText(display_);
}

ColourTargets BarsPMfrm::colourTargets() const {
    ColourTargets t;
    t.back = {"Picture4"};
    t.text = {"Picture4", "BarsPMtxt"};
    t.label = {"Label5(0)"};
    return t;
}

// Closing destroys the window: the next opening builds it afresh.
void BarsPMfrm::closeEvent(QCloseEvent* event) {
    event->accept();
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(BarsPMfrm, 2)

}  // namespace tempolan
