// Starting the desktop calculator: the first of the usual calculators found on the PATH,
// started detached and without a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace tempolan {

// The usual desktop calculators' program names, in the order they are looked for.
QStringList DesktopCalculators();

// Starts the first of names found on the PATH (a name with a folder is taken as it is),
// detached, with /dev/null for its standard input, output and error and none of the program's
// other descriptors (the MIDI and sound libraries' connections to a JACK server among them),
// so that a calculator left running never holds the program's terminal, a pipe it writes to
// or its connections after the program ends. False when none was found or none could be
// started.
bool StartDesktopCalculator(const QStringList& names = DesktopCalculators());

// The system folder the calculator is started from, with a trailing "/": the folder of the
// first calculator found, or "/usr/bin/" when there is none.
QString SystemFolder();

}  // namespace tempolan
