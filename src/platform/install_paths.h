// Where the program finds the files it ships with, in the build tree (everything beside the
// executable) and installed (bin/tempolan with its files under ../share/tempolan/ and its
// device modules under ../lib/tempolan/), without any environment variable.
#pragma once

#include <QString>

namespace tempolan {

// The folder holding the click sounds a.wav and b.wav, with a trailing "/": the program's
// folder when they lie there, else ../share/tempolan/ beside it when they lie there, else the
// program's folder (the sounds are then missing, and the clicks fall back to the beep).
QString SoundFolderFor(const QString& appFolder);

}  // namespace tempolan
