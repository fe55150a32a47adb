/*
 * Copies text to the system clipboard, returning false when no application object exists, Qt
 * offers no clipboard, or the test switch is on.
 */
#include "ui/widgets/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tempolan {
namespace {
bool g_unavailable = false;
}  // namespace

bool CopyTextToClipboard(const QString& text) {
    QClipboard* clipboard = g_unavailable || !qApp ? nullptr : QGuiApplication::clipboard();
    if (!clipboard) return false;
    clipboard->setText(text, QClipboard::Clipboard);
    return true;
}

void SetClipboardUnavailableForTest(bool unavailable) {
    g_unavailable = unavailable;
}

}  // namespace tempolan
