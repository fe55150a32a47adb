// Putting plain text on the desktop's clipboard. Where there is no clipboard to write to,
// nothing happens and the caller carries on.
#pragma once

#include <QString>

namespace tempolan {

// True when the text went onto the clipboard.
bool CopyTextToClipboard(const QString& text);

// Test seam: with the clipboard taken away, every copy is refused as on a desktop without one.
void SetClipboardUnavailableForTest(bool unavailable);

}  // namespace tempolan
