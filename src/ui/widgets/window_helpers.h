// Placing windows: CentreWindow puts a window a little above the middle of the screen,
// PlaceInColumn puts a small tool window in the column along the main window's left edge,
// KeepOnTop keeps it above every other window, TouchHidden brings a window into being without
// showing it; BusyCursor shows the hourglass for a scope.
#pragma once

#include <QWidget>
#include <functional>

#include "logic/tools/tool_column.h"

namespace tempolan {

class Forms;
struct AppContext;

void CentreWindow(QWidget* window);
// Puts the window's right edge at the main window's left edge (a left edge beyond the
// screen's is set to 0), below the top of the main window's outer frame by the outer heights
// of the windows above its place in the column; without a main window, the window is
// centred. The column's order is in logic/tools/tool_column.h.
struct ToolColumn {
    const QWidget* main = nullptr;
    const QWidget* windows[4] = {};  // by place, top to bottom; null where none is loaded
};
void PlaceInColumn(QWidget* window, const ToolColumn& column, ToolColumnSlot slot);
// A tool window's place in the column among the main window and the column's windows loaded
// now (found by name: Tap Tempo, Song Length, Bars per Minute, the Stopwatch).
void PlaceToolWindow(QWidget* window, const Forms& forms, ToolColumnSlot slot);
// Runs `place` when the window is first shown and again each time the window manager gives it
// another frame (a window is framed only once it is on the screen, and places measured by outer
// frames change with it); a move by the user, which keeps the frame, is left alone.
void PlaceWhenFramed(QWidget* window, std::function<void()> place);
// The window's outer frame as the window system has it now, and a move of that frame.
QRect OuterFrame(const QWidget* window);
void MoveFrameTo(QWidget* window, QPoint topLeft);
void KeepOnTop(QWidget* window);
// The window by name, brought into being hidden when it does not exist: the main window's
// request flags are held back while it loads, so a mere touch (reading a value, painting the
// colours) never shows a window the user has closed. Null for a name no window has.
QWidget* TouchHidden(AppContext& context, const QString& name);
template <class T>
T* TouchHidden(AppContext& context) {
    return static_cast<T*>(TouchHidden(context, QString::fromLatin1(T::kName)));
}

class BusyCursor {
  public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tempolan
