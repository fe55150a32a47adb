// What a screen reader says of each control: its name (its caption, or its tip where it has no
// caption) and a description (its tip, or its caption). Every window gets these when it comes
// into being; captions that change later are read live from the control.
//
// The program's own windows are windows to a screen reader, named by their caption as it is at
// the moment, and the message box is an alert (AccessibleWindows, installed once at start-up).
#pragma once

#include <QLabel>

namespace tempolan {

// Names and describes every named control of window (and the window itself) that has no
// accessible name or description of its own yet.
void DescribeControls(QWidget* window);

// Makes every window of the program a window to a screen reader (the main windows already are
// one), and a window marked with ReadAsAlert an alert. Further calls change nothing.
void InstallAccessibleWindows();

// The window is read as an alert: a message the user has to answer.
void ReadAsAlert(QWidget* window);

// A label that a screen reader meets as a status bar: its text is its name, and each new text
// is announced (a name changed).
class StatusLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;
};

}  // namespace tempolan
