/*
 * Checks a stopwatch that counts hundredths of a second, and the functions that place the tool
 * windows. startStop and tick change WatchCount, which WatchDisplay then turns into text. The
 * placing tests work on plain numbers and need no window.
 */
#include "logic/tools/stopwatch.h"

#include <gtest/gtest.h>

#include "logic/tools/centring.h"
#include "logic/tools/tool_column.h"

using namespace tempolan;

// Halves round up, so 0.5 shows as 01, and 999999.5 carries into a fifth digit before the colon.
TEST(Stopwatch, displayForm) {
    struct Case {
        double count;
        const char* text;
    } cases[] = {
        {0, "0000:00 "},        {12.9, "0000:13 "},         {1234.6, "0012:35 "},
        {0.5, "0000:01 "},      {999999.4, "9999:99 "},     {999999.5, "10000:00 "},
        {1000000, "10000:00 "}, {123456789, "1234567:89 "},
    };
    for (const Case& c : cases) EXPECT_EQ(WatchDisplay(c.count), c.text) << c.count;
}

// Counting by adding 10.9 many times still shows the decimal sum.
TEST(Stopwatch, ticksAddUp) {
    Stopwatch w;
    w.startStop();
    for (int i = 0; i < 5; ++i) w.tick();
    EXPECT_EQ(WatchDisplay(w.WatchCount), "0000:57 ");   // 2 + 54.5
    for (int i = 0; i < 91743; ++i) w.tick();            // past 1 000 000 hundredths
    EXPECT_EQ(WatchDisplay(w.WatchCount), "10000:55 ");  // 2 + 91748 x 10.9 = 1000055.2
}

TEST(Stopwatch, startsStopsAndResets) {
    Stopwatch w;
    EXPECT_TRUE(w.startStop());
    w.tick();
    EXPECT_FALSE(w.startStop());
    EXPECT_DOUBLE_EQ(w.WatchCount, 12.9);  // stopping keeps the count
    EXPECT_TRUE(w.startStop());
    EXPECT_DOUBLE_EQ(w.WatchCount, 14.9);  // plus the offset at every start
    // While the watch runs, a key reset returns to the start offset of 2, but a mouse reset goes
    // to 0.
    w.resetByKey();
    EXPECT_DOUBLE_EQ(w.WatchCount, 2);
    w.resetByMouse();
    EXPECT_DOUBLE_EQ(w.WatchCount, 0);
    EXPECT_TRUE(w.Running);  // resets do not stop the watch
    w.startStop();
    w.resetByKey();
    EXPECT_DOUBLE_EQ(w.WatchCount, 0);
}

TEST(ToolColumn, placesLeftOfTheMainWindowNeverOffTheLeftEdge) {
    ColumnPlace p = PlaceInToolColumn(6000, 750, kTapTempoHeight, kToolColumnWidth);
    EXPECT_EQ(p.left, 4380);
    EXPECT_EQ(p.top, 2640);
    // 1000 less the 1620 taken off above would be negative, so left stops at 0.
    EXPECT_EQ(PlaceInToolColumn(1000, 0, 0, kToolColumnWidth).left, 0);
}

TEST(CentrePosition, placesTheWindowAboveTheMiddle) {
    CentrePos p = CentrePosition(15360, 11520, 4440, 1515);
    EXPECT_FLOAT_EQ(p.left, 5460);
    // Half the free height is 5002.5; the window sits 960 above that.
    EXPECT_FLOAT_EQ(p.top, 4042.5);
}
