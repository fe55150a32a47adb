#include "ui/stopwatch/x_frm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "logic/tools/tool_column.h"
#include "model/program_state.h"
#include "platform/hitime.h"
#include "ui/widgets/artwork.h"
#include "ui/widgets/form_widgets.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/status_tips.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

constexpr QEvent::Type kMove = QEvent::MouseMove;
const TipRow kTips[] = {
    {"SSPanel1", kMove, " The Stopwatch can be used for various timing purposes."},
    {"StStpBtn", kMove, " Use this button to start and stop the Stopwatch."},
    {"ResetBtn", kMove, " Use this button to reset the Stopwatch."},
    {"TimeDisp", kMove, " The Stopwatch display shows seconds and hundreths of seconds."},
};

constexpr double kButtonSize = 570;

// The go picture: a green triangle pointing right; the stop picture: a red square.
QPixmap ButtonPicture(bool go, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    const double w = size.width(), h = size.height();
    if (go) {
        p.setBrush(QColor(0, 170, 0));
        const QPointF triangle[] = {{w * 0.3, h * 0.2}, {w * 0.8, h * 0.5}, {w * 0.3, h * 0.8}};
        p.drawPolygon(triangle, 3);
    } else {
        p.setBrush(QColor(210, 0, 0));
        p.drawRect(QRectF(w * 0.25, h * 0.25, w * 0.5, h * 0.5));
    }
    return pixmap;
}

// Every press counts, the second of a double click too (it arrives as a press before the
// double-click event, which is swallowed so the button does nothing more with it).
bool IsMouseDown(QEvent::Type type) {
    return type == QEvent::MouseButtonPress;
}

// A key going down that works the buttons, a held key's repeats included; the focus keys
// still move the focus.
bool IsKeyDown(QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    return key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab;
}

}  // namespace

XFrm::XFrm(AppContext& context) : context_(context) {
    setObjectName(kName);
    // The main window has its place on the screen only once it is shown, so the column is
    // laid out when this window is shown, and again once it is framed.
    PlaceWhenFramed(this,
                    [this] { PlaceToolWindow(this, context_.forms, ToolColumnSlot::Stopwatch); });
    setWindowTitle("Stopwatch");
    setWindowIcon(ProgramIcon());
    // A fixed tool-window border without minimise and maximise buttons, kept out of the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Tw(kToolColumnWidth), Tw(kStopwatchHeight));
    FillBackground(this, FromColourValue(kButtonFace));

    QFrame* panel = MakePanel(this, "SSPanel1", TwRect(0, 0, kToolColumnWidth, kStopwatchHeight),
                              QFrame::Raised);
    FillBackground(panel, FromColourValue(kButtonFace));
    QFrame* picture1 = MakePanel(panel, "Picture1", TwRect(75, 90, 1470, 480), QFrame::Sunken);
    display_ = MakeLabel(picture1, "TimeDisp", kWatchMouseResetText, TwRect(15, 15, 1425, 450),
                         Font("Arial", 15.75, true), Qt::AlignRight | Qt::AlignVCenter);
    MakeLabel(panel, "SLLabel1(1)", "SECONDS   : 1//100", TwRect(75, 600, 1470, 210),
              Font("Arial", 6.75, true), Qt::AlignCenter);

    const QSize pictureSize = TwRect(0, 0, kButtonSize - 90, kButtonSize - 90).size();
    goPicture_ = MakeLabel(panel, "GoIco", "", TwRect(0, 0, kButtonSize, kButtonSize), font());
    goPicture_->setPixmap(ButtonPicture(true, pictureSize));
    goPicture_->hide();
    stopPicture_ = MakeLabel(panel, "StopIco", "", TwRect(0, 0, kButtonSize, kButtonSize), font());
    stopPicture_->setPixmap(ButtonPicture(false, pictureSize));
    stopPicture_->hide();

    startStopButton_ =
        MakeButton(panel, "StStpBtn", "", TwRect(210, 900, kButtonSize, kButtonSize));
    startStopButton_->setIconSize(pictureSize);
    startStopButton_->setIcon(goPicture_->pixmap());
    resetButton_ =
        MakeButton(panel, "ResetBtn", "reset", TwRect(840, 900, kButtonSize, kButtonSize), "reset");
    resetButton_->setFont(Font("Arial", 6.75, true));
    for (QPushButton* b : {startStopButton_, resetButton_}) b->installEventFilter(this);

    timer_ = new HiTime(kWatchTickMs, this);
    timer_->setObjectName("Timer1");
    connect(timer_, &HiTime::timer, this, &XFrm::onTick);

    new StatusTips(this, kTips, context_.control);
}

void XFrm::load() {
    if (context_.state.Requests.StopwatchRequested) show();
    KeepOnTop(this);
    ApplyColours(this, context_.state.Prefs);
    watch_ = Stopwatch{};
}

QString XFrm::shownTime() const {
    return ShownText(display_);
}

ColourTargets XFrm::colourTargets() const {
    ColourTargets t;
    t.back = {"Picture1"};
    t.text = {"TimeDisp"};
    t.label = {"SLLabel1(1)"};
    return t;
}

void XFrm::onTick() {
    watch_.tick();
    showTime(Q(WatchDisplay(watch_.WatchCount)));
}

void XFrm::startOrStop() {
    const bool running = watch_.startStop();
    timer_->setEnabled(running);
    startStopButton_->setIcon((running ? stopPicture_ : goPicture_)->pixmap());
}

void XFrm::resetByMouse() {
    watch_.resetByMouse();
    showTime(kWatchMouseResetText);
}

void XFrm::resetByKey() {
    watch_.resetByKey();
    showTime(kWatchKeyResetText);
}

// The display keeps every digit in view: a count that outgrows it gets a smaller font.
void XFrm::showTime(const QString& text) {
    display_->setText(text);
    QFont font = Font("Arial", 15.75, true);
    while (QFontMetrics(font).horizontalAdvance(text) > display_->width() && font.pointSizeF() > 6)
        font.setPointSizeF(font.pointSizeF() - 0.75);
    display_->setFont(font);
}

bool XFrm::eventFilter(QObject* watched, QEvent* event) {
    const bool mouse = IsMouseDown(event->type());
    const bool key = IsKeyDown(event);
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == startStopButton_ || watched == resetButton_))
        return true;
    if (!mouse && !key) return QWidget::eventFilter(watched, event);
    if (watched == startStopButton_) {
        if (mouse) startStopButton_->setFocus();
        startOrStop();
        return true;
    }
    if (watched == resetButton_) {
        if (mouse) {
            resetButton_->setFocus();
            resetByMouse();
        } else {
            resetByKey();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void XFrm::closeEvent(QCloseEvent* event) {
    timer_->setEnabled(false);
    watch_.WatchCount = 0;
    event->accept();
    // Closing destroys the window: the next opening builds it afresh.
    context_.forms.destroy(kName);
}

TEMPOLAN_REGISTER_WINDOW(XFrm, 6)

}  // namespace tempolan
