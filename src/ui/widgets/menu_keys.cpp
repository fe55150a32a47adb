#include "ui/widgets/menu_keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace tempolan {

namespace {

class MenuKeysFirst : public QObject {
  public:
    explicit MenuKeysFirst(QWidget* window) : QObject(window), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box that accepts the override keeps the key; left unaccepted and unseen by the
        // box, the key goes on to the window's shortcuts.
        if (event->type() == QEvent::ShortcutOverride &&
            isWindowShortcut(static_cast<QKeyEvent*>(event)->keyCombination()))
            return true;
        return QObject::eventFilter(watched, event);
    }

  private:
    bool isWindowShortcut(QKeyCombination key) const {
        const QKeySequence pressed(key);
        for (const QAction* action : window_->actions())
            if (action->isEnabled())
                for (const QKeySequence& shortcut : action->shortcuts())
                    if (shortcut.matches(pressed) == QKeySequence::ExactMatch) return true;
        return false;
    }

    QWidget* window_;
};

}  // namespace

void GiveMenuKeysPriority(QWidget* window) {
    auto* filter = new MenuKeysFirst(window);
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) box->installEventFilter(filter);
}

}  // namespace tempolan
