/*
 * Lets a window's shortcuts win over the editing keys of its text boxes. Qt sends a
 * ShortcutOverride event to the focused widget before it tries any shortcut; a filter on each box
 * catches it and compares the key with the window's enabled actions. On a match the accepted flag
 * decides who gets the key.
 */
#include "ui/widgets/menu_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

namespace tempolan {

namespace {

class MenuKeysFirst : public QObject {
  public:
    MenuKeysFirst(QWidget* window, BoxKeepsKey boxKeeps)
        : QObject(window), window_(window), boxKeeps_(std::move(boxKeeps)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box that accepts the override keeps the key; left unaccepted and unseen by the
        // box, the key goes on to the window's shortcuts.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isWindowShortcut(key->keyCombination())) {
                // Accepted, the key reaches the box as an ordinary key press. Without a callback
                // this is false and the shortcut runs.
                event->setAccepted(boxKeeps_ && boxKeeps_(static_cast<QWidget*>(watched), *key));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    // Reads the actions on every call, so enabling one or changing its shortcut takes effect at
    // the next key.
    bool isWindowShortcut(QKeyCombination key) const {
        const QKeySequence pressed(key);
        for (const QAction* action : window_->actions())
            if (action->isEnabled())
                for (const QKeySequence& shortcut : action->shortcuts())
                    if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return true;
        return false;
    }

    QWidget* window_;
    BoxKeepsKey boxKeeps_;
};

}  // namespace

void GiveMenuKeysPriority(QWidget* window, BoxKeepsKey boxKeeps) {
    // The window is the filter's parent and deletes it.
    auto* filter = new MenuKeysFirst(window, std::move(boxKeeps));
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(filter);
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        box->installEventFilter(filter);
}

}  // namespace tempolan
