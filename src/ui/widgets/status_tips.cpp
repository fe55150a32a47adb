#include "ui/widgets/status_tips.h"

#include <QMouseEvent>

#include "ui/widgets/app_context.h"

namespace tempolan {

StatusTips::StatusTips(QWidget* window, std::span<const TipRow> rows, ProgramControl& control)
    : QObject(window), window_(window), control_(control) {
    for (const TipRow& row : rows) {
        QWidget* target =
            window->objectName() == row.control ? window : window->findChild<QWidget*>(row.control);
        if (!target) continue;
        tips_[target][row.event] = QString::fromUtf8(row.text);
        // A screen reader describes the control by its first tip.
        if (target->accessibleDescription().isEmpty())
            target->setAccessibleDescription(QString::fromUtf8(row.text));
        target->installEventFilter(this);
        if (row.event == QEvent::MouseMove) watchMoves(target);
    }
}

// Mouse moves over a control's inner parts are delivered to those parts, not to the control
// (a list's scrolling area takes them, and so does the text box of an editable list), so
// every widget inside a control with a mouse-move tip is watched too.
void StatusTips::watchMoves(QWidget* control) {
    control->setMouseTracking(true);
    for (QWidget* inner : control->findChildren<QWidget*>()) {
        if (inner->isWindow()) continue;
        inner->setMouseTracking(true);
        inner->installEventFilter(this);
    }
}

QObject* StatusTips::holderAt(const QPoint& globalPos) const {
    QWidget* w = window_->childAt(window_->mapFromGlobal(globalPos));
    for (; w; w = w->parentWidget()) {
        auto it = tips_.find(w);
        if (it != tips_.end() && it->second.count(QEvent::MouseMove)) return w;
        if (w == window_) break;
    }
    auto own = tips_.find(window_);
    return own != tips_.end() && own->second.count(QEvent::MouseMove) ? window_ : nullptr;
}

bool StatusTips::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        // The control a watched inner part belongs to speaks for it; a move that travels on
        // to the panels around the control shows nothing more.
        QObject* owner = watched;
        for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            auto it = tips_.find(w);
            if (it != tips_.end() && it->second.count(QEvent::MouseMove)) {
                owner = w;
                break;
            }
        }
        const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        if (tips_.count(owner) && owner == holderAt(at))
            control_.showTip(tips_.at(owner).at(QEvent::MouseMove));
    } else if (auto tip = tips_.find(watched); tip != tips_.end()) {
        auto text = tip->second.find(event->type());
        if (text != tip->second.end()) control_.showTip(text->second);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tempolan
