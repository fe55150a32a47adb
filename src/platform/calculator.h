// Starting the desktop calculator: the first of the usual calculators found on the PATH,
// started detached and without a shell.
#pragma once

#include <QString>

namespace tempolan {

// False when none was found or none could be started.
bool StartDesktopCalculator();

// The system folder the calculator is started from, with a trailing "/": the folder of the
// first calculator found, or "/usr/bin/" when there is none.
QString SystemFolder();

}  // namespace tempolan
