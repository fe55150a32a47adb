/*
 * Checks that display settings read back at start-up are kept when known and replaced otherwise,
 * with a default for each kind of colour. The last test runs the scheme and swatch tables through
 * the same checks, so tables and checks have to change together.
 */
#include "logic/settings/display_prefs.h"

#include <gtest/gtest.h>

using namespace tempolan;

TEST(DisplayPrefs, startUpChecksReplaceUnknownValues) {
    EXPECT_EQ(CheckedBackColour(49344), 49344);
    EXPECT_EQ(CheckedBackColour(1193046), kWhite);
    EXPECT_EQ(CheckedBackColour(0), kWhite);
    EXPECT_EQ(CheckedTextColour(64), 64);
    EXPECT_EQ(CheckedTextColour(65280), kBlack);
    EXPECT_EQ(CheckedLabelColour(0), 0);  // an empty record stays black
    EXPECT_EQ(CheckedLabelColour(8388608), 8388608);
    // An unknown label colour falls to 128, not to white or black.
    EXPECT_EQ(CheckedLabelColour(5), 128);
}

// 55 is the limit and 60 the substitute, so 54 comes out higher than 55 does.
TEST(DisplayPrefs, tapTrimBelow55BecomesSixty) {
    EXPECT_EQ(CheckedTapTrim(0), 60);
    EXPECT_EQ(CheckedTapTrim(54), 60);
    EXPECT_EQ(CheckedTapTrim(55), 55);
    EXPECT_EQ(CheckedTapTrim(65), 65);
    EXPECT_EQ(CheckedTapTrim(-32768), 60);
}

// What a scheme or swatch saves must come back unchanged at the next start.
TEST(DisplayPrefs, everySchemeAndSwatchSurvivesTheStartUpChecks) {
    for (const ColourScheme& s : kColourSchemes) {
        EXPECT_EQ(CheckedBackColour(s.back), s.back) << s.caption;
        EXPECT_EQ(CheckedTextColour(s.text), s.text) << s.caption;
    }
    for (const CaptionSwatch& s : kCaptionSwatches)
        EXPECT_EQ(CheckedLabelColour(s.colour), s.colour) << s.button;
}
