#include "ui/widgets/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "logic/timing/tick_schedule.h"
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

void PlaceInColumn(QWidget* window, const Forms& forms, ToolColumnSlot slot) {
    QWidget* main = forms.find("MainFrm");
    if (!main) return CentreWindow(window);
    const QRect frame = main->frameGeometry();
    // The windows above are laid out by their inner sizes; on a desktop each also has its
    // title bar and border, which a window not yet shown cannot tell, so the main window's
    // stand for them.
    const int decoration = frame.height() - main->height();
    const ColumnPlace p = PlaceInToolColumn(ToTwips(frame.x()), ToTwips(frame.y()),
                                            HeightAbove(slot), ToTwips(window->frameGeometry().width()));
    window->move(Tw(p.left), Tw(p.top) + WindowsAbove(slot) * decoration);
}

void KeepOnTop(QWidget* window) {
    if (!(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // Changing the flags of a shown window hides it; show it again where it was.
        bool shown = window->isVisible();
        QPoint at = window->pos();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (shown) {
            window->move(at);
            window->show();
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

BusyCursor::BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
BusyCursor::~BusyCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace tempolan
