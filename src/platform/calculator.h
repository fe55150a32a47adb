// Starting the desktop calculator: the first of the usual calculators found on the PATH,
// started detached and without a shell.
#pragma once

#include <QString>
#include <QStringList>

namespace tempolan {

// The usual desktop calculators' program names, in the order they are looked for.
QStringList DesktopCalculators();

// Starts the first of names found on the PATH (a name with a folder is taken as it is),
// detached. It inherits standard input, output and error only: every other descriptor of the
// program (the MIDI and sound libraries' connections to a JACK server among them) is closed
// as it starts, so that a calculator left running never keeps them open after the program
// ends. False when none was found or none could be started.
bool StartDesktopCalculator(const QStringList& names = DesktopCalculators());

// The system folder the calculator is started from, with a trailing "/": the folder of the
// first calculator found, or "/usr/bin/" when there is none.
QString SystemFolder();

}  // namespace tempolan
