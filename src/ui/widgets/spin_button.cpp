/*
 * Joins two auto-repeating arrow buttons in one widget and passes their clicks on as its own
 * spinUp and spinDown signals.
 */
#include "ui/widgets/spin_button.h"

namespace tempolan {

SpinButton::SpinButton(const QString& name, int repeatMs, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    auto make = [this, repeatMs](const char* part, Qt::ArrowType arrow) {
        auto* b = new QToolButton(this);
        b->setObjectName(part);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // The first repeat waits twice the interval: with 100, it comes after 200 ms and the next
        // ones 100 ms apart.
        b->setAutoRepeatDelay(repeatMs * 2);
        b->setAutoRepeatInterval(repeatMs);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleName(arrow == Qt::UpArrow ? "Up" : "Down");
        return b;
    };
    up_ = make("up", Qt::UpArrow);
    down_ = make("down", Qt::DownArrow);
    connect(up_, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(down_, &QToolButton::clicked, this, &SpinButton::spinDown);
}

void SpinButton::resizeEvent(QResizeEvent*) {
    int h = height() / 2;
    up_->setGeometry(0, 0, width(), h);
    // The lower button takes the odd pixel: a height of 25 gives 12 and 13.
    down_->setGeometry(0, h, width(), height() - h);
}

}  // namespace tempolan
