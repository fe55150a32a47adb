// Starting the desktop calculator: the first of the usual calculators found on the PATH,
// started detached and without a shell.
#pragma once

namespace tempolan {

// False when none was found or none could be started.
bool StartDesktopCalculator();

}  // namespace tempolan
