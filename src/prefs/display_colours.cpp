/*
 * Paints the colours held in the program's display preferences onto the controls that each
 * coloured window names as its targets. A change of one colour goes through all coloured windows,
 * while ApplyColours gives a single window all three; both read the preferences at the moment of
 * the call.
 */
#include "prefs/display_colours.h"

#include "core/program.h"
#include "core/ui_units.h"

namespace tempolan {
namespace {

enum class Which { Back, Text, Label };

void ApplyTo(QWidget* window, Which which) {
    auto* coloured = dynamic_cast<ColouredWindow*>(window);
    if (!coloured) return;
    const DisplayPrefs& p = App().Prefs;
    ColourTargets t = coloured->colourTargets();
    const QStringList& names = which == Which::Back ? t.back : which == Which::Text ? t.text : t.label;
    for (const QString& name : names) {
        // The window can list its own object name, which findChild would miss because it searches
        // only descendants.
        QWidget* control = window->objectName() == name ? window : window->findChild<QWidget*>(name);
        if (!control) continue;
        switch (which) {
            case Which::Back: SetBackColour(control, FromColourValue(p.DisplayBackColour)); break;
            case Which::Text: SetTextColour(control, FromColourValue(p.DisplayTextColour)); break;
            case Which::Label: SetTextColour(control, FromColourValue(p.LabelColour)); break;
        }
    }
}

void ApplyEverywhere(Which which) {
    for (QWidget* w : App().forms.colouredWindows()) ApplyTo(w, which);
}

}  // namespace

void SetBackColour(QWidget* control, const QColor& colour) {
    QPalette pal = control->palette();
    // Widgets differ in the role they paint their background from, so all three are set.
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(role, colour);
    control->setPalette(pal);
    // Without this a plain child widget leaves its background unpainted and the Window colour
    // would not show.
    control->setAutoFillBackground(true);
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette pal = control->palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(role, colour);
    control->setPalette(pal);
}

void ApplyBackColour() { ApplyEverywhere(Which::Back); }
void ApplyTextColour() { ApplyEverywhere(Which::Text); }
void ApplyLabelColour() { ApplyEverywhere(Which::Label); }

// Text and label colours set the same palette roles, so a control listed under both ends up with
// the label colour, applied last.
void ApplyColours(QWidget* window) {
    ApplyTo(window, Which::Back);
    ApplyTo(window, Which::Text);
    ApplyTo(window, Which::Label);
}

}  // namespace tempolan
