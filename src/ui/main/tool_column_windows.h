// The small tool windows that stand in the column along the main window's left edge find
// their place among the ones loaded now.
#pragma once

#include "logic/tools/tool_column.h"

class QWidget;

namespace tempolan {

class Forms;

void PlaceToolWindow(QWidget* window, const Forms& forms, ToolColumnSlot slot);

}  // namespace tempolan
