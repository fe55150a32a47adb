/*
 * Routes a window's tips through one event filter. The constructor turns the rows into a map from
 * control to event type to text and installs this object on the controls it finds; eventFilter
 * looks up the arriving event there and shows its text. Mouse moves must also pass holderAt.
 */
#include "core/status_tips.h"

#include <QMouseEvent>

namespace tempolan {

StatusTips::StatusTips(QWidget* window, std::span<const TipRow> rows)
    : QObject(window), window_(window) {
    for (const TipRow& row : rows) {
        QWidget* control = window->objectName() == row.control
                               ? window
                               : window->findChild<QWidget*>(row.control);
        if (!control) continue;
        tips_[control][row.event] = QString::fromUtf8(row.text);
        // Without tracking, Qt sends mouse moves only while a button is held.
        if (row.event == QEvent::MouseMove) control->setMouseTracking(true);
        control->installEventFilter(this);
    }
}

QObject* StatusTips::holderAt(const QPoint& globalPos) const {
    QWidget* w = window_->childAt(window_->mapFromGlobal(globalPos));
    for (; w; w = w->parentWidget()) {
        auto it = tips_.find(w);
        if (it != tips_.end() && it->second.count(QEvent::MouseMove)) return w;
        if (w == window_) break;
    }
    // childAt gives null over the bare background, so the window's own tip is looked up here.
    auto own = tips_.find(window_);
    return own != tips_.end() && own->second.count(QEvent::MouseMove) ? window_ : nullptr;
}

bool StatusTips::eventFilter(QObject* watched, QEvent* event) {
    auto tip = tips_.find(watched);
    if (tip != tips_.end()) {
        auto text = tip->second.find(event->type());
        if (text != tip->second.end() &&
            (event->type() != QEvent::MouseMove ||
             watched == holderAt(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())))
            ShowTip(text->second);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tempolan
