#include "ui/widgets/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWindow>

#include "logic/tools/centring.h"
#include "logic/tools/tool_column.h"
#include "model/program_state.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"

namespace tempolan {

void CentreWindow(QWidget* window) {
    BusyCursor busy;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QSize s = screen->size();
    CentrePos pos = CentrePosition(static_cast<float>(ToTwips(s.width())),
                                   static_cast<float>(ToTwips(s.height())),
                                   static_cast<float>(ToTwips(window->width())),
                                   static_cast<float>(ToTwips(window->height())));
    window->move(Tw(pos.left), Tw(pos.top));
}

namespace {

constexpr double kColumnHeights[] = {kTapTempoHeight, kSongLengthHeight, kBarsPMHeight,
                                     kStopwatchHeight};

// The window manager's frame as the window system tells it now (a widget's own frame geometry
// is refreshed only when the window moves, and a window framed in place does not move).
QMargins FrameMargins(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible())
        return handle->frameMargins();
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

bool IsFramed(const QWidget* window) {
    return !FrameMargins(window).isNull();
}

// Places a window when it is shown and again each time the window manager gives it another
// frame: a window is framed only after it is shown, and the frame's size moves the places
// computed from it. A move by the user leaves the frame as it is, and the window where the user
// puts it.
class FramePlacement : public QObject {
  public:
    FramePlacement(QWidget* window, std::function<void()> place)
        : QObject(window), window_(window), place_(std::move(place)) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_ && watched != window_->windowHandle()) return false;
        switch (event->type()) {
            case QEvent::Show:
                // Placed at the first showing; shown again later, the window stays where it was.
                if (watched == window_ && !shown_) {
                    shown_ = true;
                    // A window covered by its controls gets no paint of its own: the window
                    // system's expose tells when it is on the screen.
                    if (QWindow* handle = window_->windowHandle()) handle->installEventFilter(this);
                    placeWith(FrameMargins(window_));
                }
                break;
            case QEvent::Expose:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Paint:
            case QEvent::WindowActivate:
            case QEvent::WindowStateChange:
                // Placed again whenever the window manager has given the window another frame
                // than the one it was placed by: the frame is known only some time after the
                // window is shown, and a window manager may change it once more (frame in steps,
                // or redecorate) after the first frame was seen. A move by the user keeps the
                // frame and is left alone.
                if (window_->isVisible()) {
                    const QMargins frame = FrameMargins(window_);
                    if (!frame.isNull() && frame != margins_) placeWith(frame);
                }
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void placeWith(QMargins margins) {
        margins_ = margins;
        place_();
    }

    QWidget* window_;
    std::function<void()> place_;
    QMargins margins_;
    bool shown_ = false;
};

}  // namespace

QRect OuterFrame(const QWidget* window) {
    if (const QWindow* handle = window->windowHandle(); handle && window->isVisible())
        return handle->frameGeometry();
    return window->frameGeometry();
}

void MoveFrameTo(QWidget* window, QPoint topLeft) {
    // The window system is given the inner corner, which every window manager takes as it is.
    // A widget's own idea of its frame is refreshed only when the window moves; while it lags
    // behind the window system's, the inner corner is set directly.
    QWindow* handle = window->windowHandle();
    const QRect known = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins widgetFrame(inner.left() - known.left(), inner.top() - known.top(),
                               known.right() - inner.right(), known.bottom() - inner.bottom());
    if (handle && window->isVisible() && handle->frameMargins() != widgetFrame) {
        const QMargins frame = handle->frameMargins();
        handle->setPosition(topLeft + QPoint(frame.left(), frame.top()));
    } else {
        window->move(topLeft);
    }
}

void PlaceWhenFramed(QWidget* window, std::function<void()> place) {
    new FramePlacement(window, std::move(place));
}

void PlaceInColumn(QWidget* window, const ToolColumn& column, ToolColumnSlot slot) {
    const QWidget* main = column.main;
    if (!main) return CentreWindow(window);
    const QRect frame = OuterFrame(main);
    // The title bar and border of a tool window: its own once the window manager has framed
    // it; before that the main window's stand for them.
    const int decoration = IsFramed(window) ? OuterFrame(window).height() - window->height()
                                            : frame.height() - main->height();
    // Each window above counts with its outer height: the real one when it is on the screen
    // and framed, otherwise its inner height and the decoration.
    int top = frame.y();
    for (int i = 0; i < WindowsAbove(slot); ++i) {
        const QWidget* above = column.windows[i];
        if (above && above->isVisible() && IsFramed(above))
            top += OuterFrame(above).height();
        else
            top += Tw(kColumnHeights[i]) + decoration;
    }
    const ColumnPlace p =
        PlaceInToolColumn(ToTwips(frame.x()), ToTwips(top), 0, ToTwips(OuterFrame(window).width()));
    MoveFrameTo(window, QPoint(Tw(p.left), Tw(p.top)));
}

void PlaceToolWindow(QWidget* window, const Forms& forms, ToolColumnSlot slot) {
    const ToolColumn column{forms.find("MainFrm"),
                            {forms.find("TapTempFrm"), forms.find("SngLengthFrm"),
                             forms.find("BarsPMfrm"), forms.find("XFrm")}};
    PlaceInColumn(window, column, slot);
}

void KeepOnTop(QWidget* window) {
    if (!(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        const Qt::WindowFlags flags = window->windowFlags() | Qt::WindowStaysOnTopHint;
        if (window->isVisible() && window->windowHandle()) {
            // QWidget::setWindowFlags would hide a shown window and show it again, which on a
            // desktop takes the focus away and back; the window system is told in place.
            window->overrideWindowFlags(flags);
            window->windowHandle()->setFlags(flags);
        } else {
            window->setWindowFlags(flags);
        }
    }
    if (window->isVisible()) window->raise();
}

QWidget* TouchHidden(AppContext& context, const QString& name) {
    if (QWidget* existing = context.forms.find(name)) return existing;
    const RequestFlags requested = context.state.Requests;
    context.state.Requests = RequestFlags{};
    QWidget* window = context.forms.get(name);
    context.state.Requests = requested;
    return window;
}

BusyCursor::BusyCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
BusyCursor::~BusyCursor() {
    QApplication::restoreOverrideCursor();
}

}  // namespace tempolan
