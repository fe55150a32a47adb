// The keys of a window's menus come first: a text box of the window takes a key such as Ctrl+X
// (cut) or Ctrl+A (select all) for itself before the window's shortcuts see it, so a menu whose
// key is one of those would never answer while the box has the focus. GiveMenuKeysPriority lets
// every shortcut of the window's own actions through from each of its text boxes (one-line and
// multi-line); what the box loses (cut, copy, paste, select all) stays on its context menu.
#pragma once

#include <functional>

class QKeyEvent;
class QWidget;

namespace tempolan {

// Says when a box keeps one of the window's keys after all, for as long as the box's state
// makes the box's own meaning of the key the better one.
using BoxKeepsKey = std::function<bool(QWidget* box, const QKeyEvent& key)>;

// For the text boxes the window holds when it is called.
void GiveMenuKeysPriority(QWidget* window, BoxKeepsKey boxKeeps = {});

}  // namespace tempolan
