// The keys of a window's menus come first: a text box of the window takes a key such as Ctrl+X
// (cut) or Ctrl+A (select all) for itself before the window's shortcuts see it, so a menu whose
// key is one of those would never answer while the box has the focus. GiveMenuKeysPriority lets
// every shortcut of the window's own actions through from each of its text boxes; what the box
// loses (cut, copy, paste, select all) stays on its context menu.
#pragma once

class QWidget;

namespace tempolan {

// For the text boxes the window holds when it is called.
void GiveMenuKeysPriority(QWidget* window);

}  // namespace tempolan
