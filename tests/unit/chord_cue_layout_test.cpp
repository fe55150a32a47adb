/*
 * Checks the layout computed for a window 5310 high and 7800 wide, and the screen width from which
 * the logo panel fits.
 */
#include "logic/midi/chord_cue_layout.h"

#include <gtest/gtest.h>

using namespace tempolan;

TEST(ChordCueLayout, designSize_stripAtTheBottomDisplayCentred) {
    const ChordCueLayout l = LayOutChordCue(5310, 7800, 12000);
    EXPECT_DOUBLE_EQ(l.stripTop, 3730);
    EXPECT_DOUBLE_EQ(l.stripWidth, 7800);
    // This comes to 2040 - 2017.5 - 180 = -157.5, so a negative top is expected.
    EXPECT_DOUBLE_EQ(l.displayTop, (5310 - 1230) / 2.0 - 4035 / 2.0 - 180);
    EXPECT_DOUBLE_EQ(l.displayLeft, 3901 - 3885);
}

TEST(ChordCueLayout, theLogoPanelFitsOnlyAScreenAsWideAsItsRightEdge) {
    struct Case {
        double screen;
        bool fits;
    };
    for (Case c : {Case{11805, true}, Case{11804, false}, Case{9600, false}, Case{28800, true}})
        EXPECT_EQ(LayOutChordCue(5310, 7800, c.screen).logoFits, c.fits) << c.screen;
}
