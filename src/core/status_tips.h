// Status tips: a window names its controls, the event that shows each one's tip (mouse move,
// focus, mouse down) and the tip; StatusTips puts the tip into the main window's status line
// when that event reaches the control. A mouse move that a control leaves unhandled travels on
// to the panel around it, so only the innermost control under the pointer shows its tip.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <map>
#include <span>

namespace tempolan {

struct TipRow {
    const char* control;  // objectName; the window's own name stands for its background
    QEvent::Type event;   // QEvent::MouseMove, QEvent::FocusIn or QEvent::MouseButtonPress
    const char* text;
};

class StatusTips : public QObject {
public:
    StatusTips(QWidget* window, std::span<const TipRow> rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QObject* holderAt(const QPoint& globalPos) const;

    QWidget* window_;
    std::map<QObject*, std::map<int, QString>> tips_;  // control -> event type -> tip
};

// Writes the main window's status line (whether or not the line is shown).
void ShowTip(const QString& text);

}  // namespace tempolan
