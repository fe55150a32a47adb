// The help topic library of this run, its texts read from the help files compiled into the
// program (resources/help, under :/help/). Built on first use; constant after that.
#pragma once

#include "logic/help/help_topics.h"

namespace tempolan {

const HelpTopicLibrary& HelpLibrary();

}  // namespace tempolan
