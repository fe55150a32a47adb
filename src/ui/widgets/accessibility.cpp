/*
 * Fills in missing accessible names and descriptions for a window and its named child controls.
 * DescribeControls() walks the widgets and Describe() derives the texts from caption and tip,
 * writing only where a property is empty, so texts set elsewhere are kept.
 */
#include "ui/widgets/accessibility.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QWidget>

namespace tempolan {
namespace {

// A caption as read aloud: without the access-key marks, on one line.
QString Spoken(QString text) {
    // A doubled mark stands for a real ampersand, so it is parked as a control character while
    // single marks are removed: "Save && E&xit" becomes "Save & Exit".
    text.replace("&&", QChar(0x1));
    text.remove('&');
    text.replace(QChar(0x1), '&');
    return text.simplified();
}

QString CaptionOf(QWidget* w) {
    if (w->isWindow()) return Spoken(w->windowTitle());
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return Spoken(button->text());
    if (auto* label = qobject_cast<QLabel*>(w)) return Spoken(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(w)) return Spoken(group->title());
    return {};
}

// Qt reads a button's or a label's caption itself, so only other controls need a name.
bool SpeaksItsCaption(QWidget* w) {
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || w->isWindow();
}

void Describe(QWidget* w) {
    const QString caption = CaptionOf(w);
    const QString tip =
        !w->accessibleDescription().isEmpty() ? w->accessibleDescription() : Spoken(w->toolTip());
    if (w->accessibleName().isEmpty() && !(SpeaksItsCaption(w) && !caption.isEmpty()))
        w->setAccessibleName(qobject_cast<QMenuBar*>(w) ? QString("Menu") : tip);
    // Has to follow the naming step, since the name is the last resort here: a menu bar without
    // tip or name ends up described as "Menu".
    if (w->accessibleDescription().isEmpty())
        w->setAccessibleDescription(!tip.isEmpty()       ? tip
                                    : !caption.isEmpty() ? caption
                                                         : w->accessibleName());
}

}  // namespace

void DescribeControls(QWidget* window) {
    Describe(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // The search is recursive, so it also meets Qt's internal parts, named "qt_...", and child
        // windows, which are described on their own.
        if (w->objectName().isEmpty() || w->objectName().startsWith("qt_") || w->isWindow())
            continue;
        Describe(w);
    }
}

}  // namespace tempolan
