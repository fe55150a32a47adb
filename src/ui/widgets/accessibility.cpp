#include "ui/widgets/accessibility.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QGroupBox>
#include <QMainWindow>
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

constexpr const char* kAlertProperty = "tempolanAlert";

// A window of the program as a screen reader meets it. Qt gives a plain top-level widget the
// role of a client area (a "filler" on the desktop's accessibility bus), so its title is not
// read when it opens. Its name is the window's caption, read when asked (QAccessibleWidget
// does so for a window without an accessible name of its own).
class AccessibleWindow : public QAccessibleWidget {
  public:
    explicit AccessibleWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        return widget()->property(kAlertProperty).toBool() ? QAccessible::AlertMessage
                                                           : QAccessible::Window;
    }
};

class AccessibleStatusLine : public QAccessibleWidget {
  public:
    explicit AccessibleStatusLine(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(StatusLabel::staticMetaObject.className()))
        return new AccessibleStatusLine(static_cast<StatusLabel*>(object));
    auto* window = qobject_cast<QWidget*>(object);
    // Only the program's own window classes, taken by their own class name, so that Qt's
    // interfaces of its menus, popups and main windows stay as they are.
    if (!window || !window->isWindow() || !className.startsWith("tempolan::") ||
        className != QLatin1String(object->metaObject()->className()) ||
        qobject_cast<QMainWindow*>(window) || window->windowType() == Qt::Popup ||
        window->windowType() == Qt::ToolTip)
        return nullptr;
    return new AccessibleWindow(window);
}

}  // namespace

void InstallAccessibleWindows() {
    static const bool installed = [] {
        QAccessible::installFactory(WindowFactory);
        return true;
    }();
    (void)installed;
}

void ReadAsAlert(QWidget* window) {
    window->setProperty(kAlertProperty, true);
}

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
