// Placing windows: CentreWindow puts a window a little above the middle of the screen,
// PlaceInColumn puts a small tool window in the column along the main window's left edge,
// KeepOnTop keeps it above every other window, TouchHidden brings a window into being without
// showing it; BusyCursor shows the hourglass for a scope.
#pragma once

#include <QWidget>

#include "logic/tools/tool_column.h"

namespace tempolan {

class Forms;
struct AppContext;

void CentreWindow(QWidget* window);
// Puts the window's right edge at the main window's left edge (a left edge beyond the
// screen's is set to 0), below the main window's top by the heights of the windows above its
// place in the column: their inner heights, and a title bar and border each, as tall as the
// main window's; without a main window, the window is centred. The column's order is in
// logic/tools/tool_column.h.
void PlaceInColumn(QWidget* window, const Forms& forms, ToolColumnSlot slot);
void KeepOnTop(QWidget* window);
// The window by name, brought into being hidden when it does not exist: the main window's
// request flags are held back while it loads, so a mere touch (reading a value, painting the
// colours) never shows a window the user has closed. Null for a name no window has.
QWidget* TouchHidden(AppContext& context, const QString& name);

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tempolan
