// What a screen reader says of each control: its name (its caption, or its tip where it has no
// caption) and a description (its tip, or its caption). Every window gets these when it comes
// into being; captions that change later are read live from the control.
#pragma once

class QWidget;

namespace tempolan {

// Names and describes every named control of window (and the window itself) that has no
// accessible name or description of its own yet.
void DescribeControls(QWidget* window);

}  // namespace tempolan
