#include "logic/tools/tap_tempo.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tempolan;

namespace {

// Taps every `beatMs` from a reset, the timer ticking every 0.2 × trim ms as a steady
// timer does (a tick for every period elapsed); returns what each tap shows.
std::vector<std::optional<int>> TapSteadily(int trim, double beatMs, int taps) {
    TapCounter counter;
    const double period = TapTimerIntervalMs(trim);
    long ticked = 0;
    std::vector<std::optional<int>> shown;
    for (int tap = 1; tap <= taps; ++tap) {
        const long due = static_cast<long>(std::floor(tap * beatMs / period));
        for (; ticked < due; ++ticked) counter.tick();
        shown.push_back(counter.tap());
    }
    return shown;
}

}  // namespace

// The trim scales the figure by trim / 60; the first figure, at the third tap, still holds
// the time from the reset to the first tap.
TEST(TapTempo, steadyTapsShowTheTempoScaledByTheTrim) {
    struct Case {
        int trim;
        double beatMs;
        int fourthTap;
    } cases[] = {
        {60, 500, 120}, {55, 500, 110}, {65, 500, 130},
        {60, 1000, 60}, {60, 250, 238},  // one tick of resolution: three 250 ms beats span 63
                                         // ticks, not 62.5
    };
    for (const Case& c : cases) {
        const auto shown = TapSteadily(c.trim, c.beatMs, 4);
        EXPECT_EQ(shown[0], std::nullopt) << c.trim << " " << c.beatMs;
        EXPECT_EQ(shown[1], std::nullopt) << c.trim << " " << c.beatMs;
        EXPECT_TRUE(shown[2].has_value()) << c.trim << " " << c.beatMs;
        EXPECT_EQ(shown[3], c.fourthTap) << c.trim << " " << c.beatMs;
    }
}

// At the default trim a steady 120 shows 120 on every tap from the fourth, whatever the
// timer's phase against the taps: the single-precision sum never drops it to 119.
TEST(TapTempo, defaultTrimHoldsSteadyOverManyTaps) {
    for (double offset = 0; offset < 12; offset += 0.37) {
        TapCounter counter;
        long ticked = 0;
        for (int tap = 1; tap <= 40; ++tap) {
            const long due = static_cast<long>(std::floor((offset + tap * 500.0) / 12.0));
            for (; ticked < due; ++ticked) counter.tick();
            const auto shown = counter.tap();
            if (tap >= 4) {
                EXPECT_EQ(shown, 120) << offset << " tap " << tap;
            }
        }
    }
}

TEST(TapTempo, intervalsFillInTurnAndResetEmptiesOnlyI3) {
    TapCounter counter;
    for (int tap = 0; tap < 4; ++tap) {
        for (int t = 0; t <= tap; ++t) counter.tick();
        counter.tap();
    }
    // Ticks 1, 2, 3 into I1, I2, I3, then 4 into I1 again.
    EXPECT_FLOAT_EQ(counter.intervals()[0], 4 * 0.028f);
    EXPECT_FLOAT_EQ(counter.intervals()[1], 2 * 0.028f);
    EXPECT_FLOAT_EQ(counter.intervals()[2], 3 * 0.028f);
    EXPECT_EQ(counter.slot(), 1);
    counter.tick();
    counter.reset();
    EXPECT_EQ(counter.clock(), 0);
    EXPECT_EQ(counter.slot(), 0);
    EXPECT_EQ(counter.intervals()[2], 0);
    EXPECT_FLOAT_EQ(counter.intervals()[1], 2 * 0.028f);
    // After a reset nothing shows until the third tap.
    counter.tick();
    EXPECT_EQ(counter.tap(), std::nullopt);
    counter.tick();
    EXPECT_EQ(counter.tap(), std::nullopt);
    counter.tick();
    const auto shown = counter.tap();
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(*shown, 5000, 1);  // 420 / (3 × 0.028), rounded down in single precision
}

// Two taps within one tick measure 0: as I3 that leaves the display as it was; as I1 or I2
// it only shortens the sum.
TEST(TapTempo, aZeroIntervalInI3LeavesTheDisplay) {
    EXPECT_EQ(TapTempoFrom(1.176f, 1.176f, 0.0f), std::nullopt);
    EXPECT_EQ(TapTempoFrom(0.0f, 1.75f, 1.75f), 120);
    EXPECT_EQ(TapTempoFrom(1.0f, 1.0f, -1.0f), std::nullopt);
    EXPECT_EQ(TapTempoFrom(1.4f, 1.4f, 1.4f), 100);
    EXPECT_EQ(TapTempoFrom(1.5f, 1.5f, 1.5f), 93);  // 93.33 rounds down
}

TEST(TapTempo, textTimerPeriodAndTrimFromTheRecord) {
    EXPECT_EQ(TapTempoText(128), "128");
    EXPECT_EQ(TapTempoText(std::nullopt), "- - -");
    EXPECT_DOUBLE_EQ(TapTimerIntervalMs(60), 12.0);
    EXPECT_DOUBLE_EQ(TapTimerIntervalMs(57), 11.4);
    struct Case {
        std::int32_t stored;
        std::int16_t used;
    } cases[] = {{0, 60}, {54, 60}, {-3, 60}, {55, 55}, {62, 62}, {65, 65}, {66, 60}, {32767, 60}};
    for (const Case& c : cases) EXPECT_EQ(TapTrimFromRecord(c.stored), c.used) << c.stored;
}
