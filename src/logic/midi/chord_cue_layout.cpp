/*
 * Places the panels by plain arithmetic: a window 9000 high puts the strip at 7420 and the display
 * at 1687.5.
 */
#include "logic/midi/chord_cue_layout.h"

namespace tempolan {

ChordCueLayout LayOutChordCue(double windowHeight, double windowWidth, double screenWidth) {
    using namespace chord_cue;
    ChordCueLayout l{};
    l.stripTop = windowHeight - (kStripHeight + 350);
    l.displayTop = (windowHeight - kStripHeight) / 2 - kDisplayHeight / 2 - 180;
    l.displayLeft = (windowWidth / 2 + 1) - kDisplayWidth / 2;
    l.stripWidth = windowWidth;
    // Equality fits: a width of 11805 is enough.
    l.logoFits = kLogoLeft + kLogoWidth <= screenWidth;
    return l;
}

}  // namespace tempolan
