// Painting the display colours onto the windows. Each window that takes them names its
// controls in three lists (ColourTargets); ApplyBackColour, ApplyTextColour and
// ApplyLabelColour paint the current DisplayPrefs onto those controls in every such window,
// and a window that opens later paints itself with ApplyColours as it loads.
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace tempolan {

struct ColourTargets {
    QStringList back;   // background: DisplayBackColour
    QStringList text;   // text: DisplayTextColour
    QStringList label;  // text: LabelColour
};

// Implemented by every window that takes the display colours.
class ColouredWindow {
  public:
    virtual ~ColouredWindow() = default;
    virtual ColourTargets colourTargets() const = 0;
    // The display preferences besides the colours (grid lines, the tips option), applied by
    // start-up after the colours.
    virtual void applyDisplayOptions() {}
};

struct AppContext;
struct DisplayPrefs;

// Paint the current display preferences onto every window that takes them; the windows that
// start-up touches come into being, hidden.
void ApplyBackColour(AppContext& context);
void ApplyTextColour(AppContext& context);
void ApplyLabelColour(AppContext& context);

// All three colours onto one window (a window opening).
void ApplyColours(QWidget* window, const DisplayPrefs& prefs);

void SetBackColour(QWidget* control, const QColor& colour);
void SetTextColour(QWidget* control, const QColor& colour);
// The green-on-black look of the MIDI windows' lists and value boxes.
void GreenOnBlack(QWidget* control);

}  // namespace tempolan
