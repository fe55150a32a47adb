/*
 * Checks the geometry of the delay grid: where a sound's two echo blocks land, where a dropped
 * block may start, and how the grid's lines and labels follow the number of beats in a bar. Block
 * placement is computed from its arguments alone, while GridLayout rewrites a GridLabels object in
 * place, so what an earlier layout left in it matters to the next one.
 */
#include "logic/timing/echo_blocks.h"

#include <gtest/gtest.h>

#include "logic/timing/grid_layout.h"

using namespace tempolan;

// One delay is 1000 units times the factor with 4 beats, but 500 with 9: a start of 450 gives
// echoes at 1450 and 2450, or at 950 and 1450. The length can be cut near the right edge: 8450 +
// 580 = 9030 leaves 170, while a block whose end reaches 9200 or more keeps its length.
TEST(EchoBlocks, placesEchoAndFedBackEchoOneAndTwoDelaysOn) {
    struct Case {
        const char* what;
        double start, length, factor;
        int beats;
        double echoLeft, echoWidth, fbLeft, fbWidth;
    } cases[] = {
        {"start-up", 450, 580, 1, 4, 1450, 580, 2450, 580},
        {"4/4 Bar", 450, 580, 4, 4, 4450, 580, 8450, 170},
        {"4/4 2 Bar", 450, 580, 8, 4, 8450, 170, 16450, 580},
        {"9/8 Beat", 450, 580, 1, 9, 950, 580, 1450, 580},
        {"start 7425, x1/2 dotted", 7425, 100, 0.75, 4, 8175, 100, 8925, 100},
        {"start 7425, Beat dotted", 7425, 100, 1.5, 4, 8925, 100, 10425, 100},
        {"short sound not shortened", 8590, 40, 0.05, 4, 8640, 40, 8690, 40},
        {"end reaching 9200 keeps length", 8000, 1200, 0, 4, 8000, 1200, 8000, 1200},
    };
    for (const auto& c : cases) {
        EchoBlocks b = PlaceEchoBlocks(c.start, c.length, c.factor, c.beats);
        EXPECT_DOUBLE_EQ(b.echo.left, c.echoLeft) << c.what;
        EXPECT_DOUBLE_EQ(b.echo.width, c.echoWidth) << c.what;
        EXPECT_DOUBLE_EQ(b.fbecho.left, c.fbLeft) << c.what;
        EXPECT_DOUBLE_EQ(b.fbecho.width, c.fbWidth) << c.what;
    }
}

// Halves round to the even neighbour, so 3000.5 gives 3000 and 3001.5 gives 3002. The result can
// be empty, as for exactly 7424, and callers have to allow for that.
TEST(EchoBlocks, dropRules) {
    EXPECT_EQ(DropStart(300), 450);
    EXPECT_EQ(DropStart(450), 450);
    EXPECT_EQ(DropStart(451), 451);
    EXPECT_EQ(DropStart(3000.5), 3000);
    EXPECT_EQ(DropStart(3001.5), 3002);
    EXPECT_EQ(DropStart(7423), 7423);
    EXPECT_EQ(DropStart(7424), std::nullopt);
    EXPECT_EQ(DropStart(8000), 7425);
}

TEST(EchoBlocks, lineKinds) {
    EXPECT_EQ(KindOfLine(0), LineKind::Column);
    EXPECT_EQ(KindOfLine(18), LineKind::HalfColumn);
    EXPECT_EQ(KindOfLine(31), LineKind::Quarter);
    EXPECT_EQ(kLineX[32], 8460);
}

TEST(GridLayout, labelsAndLineWidthsForEachBarLength) {
    struct Case {
        int beats;
        const char* captions;  // Label1(0..12), "_" for empty
        int wideLines[4];      // lines made 4 wide (0 ends), besides those noted
    } cases[] = {
        {1, "&0 _ +&1 +&2 +&3 +&4 +&5 +&6 +&7 +&8 _ _ _", {0}},
        {2, "&0 _ 2 +&1 2 +&2 2 +&3 2 +&4 _ _ _", {8, 16, 24, 32}},
        {3, "&0 _ 2 3 +&1 2 3 +&2 2 3 _ _ _", {12, 24}},
        {4, "&0 _ 2 3 4 +&1 2 3 4 +&2 _ _ _", {16, 32}},
        {7, "&0 _ 2 3 4 5 6 7 +&1 2 _ _ _", {28}},
        {8, "&0 _ 2 3 4 5 6 7 8 +&1 _ _ _", {32}},
        {9, "&0 +&1 3 5 7 9 _ _ _ _ 3 5 7", {18}},
        {10, "&0 _ 3 5 7 9 +&1 _ _ _ 2 4 6", {20}},
        {12, "&0 _ 3 5 7 9 11 +&1 _ _ _ 2 4", {24}},
        {16, "&0 _ 3 5 7 9 11 13 15 +&1 _ _ _", {32}},
        {17, "&0 _ 3 5 7 9 11 13 15 17 _ _ _", {0}},
    };
    for (const auto& c : cases) {
        GridLabels g = InitialGrid();
        GridLayout(g, c.beats);
        std::string joined;
        for (const auto& cap : g.caption)
            joined += (joined.empty() ? "" : " ") + (cap.empty() ? "_" : cap);
        EXPECT_EQ(joined, c.captions) << c.beats;
        for (int line : c.wideLines) {
            if (line) {
                EXPECT_EQ(g.lineWidth[static_cast<std::size_t>(line)], 4)
                    << c.beats << " line " << line;
            }
        }
    }
    GridLabels g = InitialGrid();
    GridLayout(g, 9);
    EXPECT_TRUE(g.visible[1] && g.visible[10] && g.visible[12]);
    GridLayout(g, 4);  // shown labels stay shown, with empty captions
    EXPECT_TRUE(g.visible[1] && g.visible[10]);
    EXPECT_EQ(g.caption[1], "");
    EXPECT_EQ(g.lineWidth[18], 1);
    EXPECT_EQ(g.lineWidth[8], 2);
    EXPECT_EQ(g.lineWidth[0], 4);
    GridLayout(g, 8);
    EXPECT_EQ(g.lineWidth[8], 2);
    EXPECT_EQ(g.lineWidth[16], 2);
}
