// Placing windows: CentreWindow puts a window a little above the middle of the screen,
// KeepOnTop keeps it above every other window; BusyCursor shows the hourglass for a scope.
#pragma once

#include <QWidget>

namespace tempolan {

void CentreWindow(QWidget* window);
void KeepOnTop(QWidget* window);

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace tempolan
