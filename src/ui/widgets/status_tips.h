// Status tips: a window names its controls, the event that shows each one's tip (mouse move,
// focus, mouse down) and the tip; StatusTips puts the tip into the main window's status line
// when that event reaches the control. For a mouse move, the innermost control under the
// pointer that has a tip wins over the panels around it, wherever the move is delivered: the
// inner parts of a control (a list's scrolling area, an editable list's text box) count as
// the control itself.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <map>
#include <span>

namespace tempolan {

class ProgramControl;

struct TipRow {
    const char* control;  // objectName; the window's own name stands for its background
    QEvent::Type event;   // QEvent::MouseMove, QEvent::FocusIn or QEvent::MouseButtonPress
    const char* text;
};

class StatusTips : public QObject {
  public:
    StatusTips(QWidget* window, std::span<const TipRow> rows, ProgramControl& control);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QObject* holderAt(const QPoint& globalPos) const;
    void watchMoves(QWidget* control);

    QWidget* window_;
    ProgramControl& control_;
    std::map<QObject*, std::map<int, QString>> tips_;  // control -> event type -> tip
};

}  // namespace tempolan
