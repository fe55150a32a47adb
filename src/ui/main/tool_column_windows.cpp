/*
 * Looks up the main window and the four tool windows and hands them to PlaceInColumn with the slot
 * asked for.
 */
#include "ui/main/tool_column_windows.h"

#include "ui/main/main_frm.h"
#include "ui/song_length/bars_pm_frm.h"
#include "ui/song_length/sng_length_frm.h"
#include "ui/stopwatch/x_frm.h"
#include "ui/tap_tempo/tap_temp_frm.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {

void PlaceToolWindow(QWidget* window, const Forms& forms, ToolColumnSlot slot) {
    // find() creates nothing, so a window that is not loaded goes in as null.
    const ToolColumn column{forms.find<MainFrm>(),
                            {forms.find<TapTempFrm>(), forms.find<SngLengthFrm>(),
                             forms.find<BarsPMfrm>(), forms.find<XFrm>()}};
    PlaceInColumn(window, column, slot);
}

}  // namespace tempolan
