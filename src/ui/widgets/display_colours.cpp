/*
 * Paints three preference colours onto named controls by rewriting each control's palette. A
 * change for the whole program goes through ApplyEverywhere, which touches the start-up windows
 * and then visits the other loaded ones; a single window goes through ApplyColours. Both paths end
 * in ApplyTo, which asks the window for its control names and picks the colour to use.
 */
#include "ui/widgets/display_colours.h"

#include "logic/settings/display_prefs.h"
#include "model/program_state.h"
#include "ui/widgets/app_context.h"
#include "ui/widgets/forms.h"
#include "ui/widgets/ui_units.h"
#include "ui/widgets/window_helpers.h"

namespace tempolan {
namespace {

enum class Which { Back, Text, Label };

void ApplyTo(QWidget* window, Which which, const DisplayPrefs& p) {
    // A window that does not implement ColouredWindow gives null here and is left as it is.
    auto* coloured = dynamic_cast<ColouredWindow*>(window);
    if (!coloured) return;
    // Kept in a local because the reference below points into it for the whole loop.
    ColourTargets t = coloured->colourTargets();
    const QStringList& names = which == Which::Back   ? t.back
                               : which == Which::Text ? t.text
                                                      : t.label;
    for (const QString& name : names) {
        // findChild searches descendants only, so the window's own name has to be tested
        // separately.
        QWidget* control =
            window->objectName() == name ? window : window->findChild<QWidget*>(name);
        if (!control) continue;
        switch (which) {
            case Which::Back:
                SetBackColour(control, FromColourValue(p.DisplayBackColour));
                break;
            case Which::Text:
                SetTextColour(control, FromColourValue(p.DisplayTextColour));
                break;
            case Which::Label:
                SetTextColour(control, FromColourValue(p.LabelColour));
                break;
        }
    }
}

// The windows start-up touches come into being here, hidden, in their order (one the user
// closed comes back hidden too); any other window that is open takes the colours too.
void ApplyEverywhere(AppContext& context, Which which) {
    const QStringList touched = Forms::StartupWindows();
    for (const QString& name : touched)
        if (QWidget* w = TouchHidden(context, name)) ApplyTo(w, which, context.state.Prefs);
    // This list is taken after the loop above, so it also holds the windows created there; the
    // name test keeps those from being painted twice.
    for (QWidget* w : context.forms.loaded())
        if (!touched.contains(w->objectName())) ApplyTo(w, which, context.state.Prefs);
}

}  // namespace

void SetBackColour(QWidget* control, const QColor& colour) {
    QPalette pal = control->palette();
    // Widgets draw their background from different roles (a text box from Base, a plain widget
    // from Window, a button from Button), so one colour goes into all three.
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(role, colour);
    control->setPalette(pal);
    // A plain child widget does not fill itself with its Window colour unless this is on.
    control->setAutoFillBackground(true);
}

void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette pal = control->palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(role, colour);
    control->setPalette(pal);
}

void GreenOnBlack(QWidget* control) {
    SetBackColour(control, Qt::black);
    SetTextColour(control, QColor(0, 255, 0));
    // Fetched again after the two calls above so that it carries their colours; setting a copy
    // taken earlier would undo them.
    QPalette pal = control->palette();
    pal.setColor(QPalette::Highlight, QColor(0, 128, 0));
    // A prompt (a list's placeholder) in the same green: the style's grey would be lost on
    // the black.
    pal.setColor(QPalette::PlaceholderText, QColor(0, 255, 0));
    control->setPalette(pal);
}

void ApplyBackColour(AppContext& context) {
    ApplyEverywhere(context, Which::Back);
}
void ApplyTextColour(AppContext& context) {
    ApplyEverywhere(context, Which::Text);
}
void ApplyLabelColour(AppContext& context) {
    ApplyEverywhere(context, Which::Label);
}

void ApplyColours(QWidget* window, const DisplayPrefs& prefs) {
    ApplyTo(window, Which::Back, prefs);
    ApplyTo(window, Which::Text, prefs);
    ApplyTo(window, Which::Label, prefs);
}

}  // namespace tempolan
