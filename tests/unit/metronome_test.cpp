#include <gtest/gtest.h>

#include "logic/timing/beat_count.h"

using namespace tempolan;

namespace {
// Flash colours of the first bar's ticks, starting from a fresh count of 0.
std::vector<std::int32_t> Flashes(int beatsPerBar, int ticks) {
    std::vector<std::int32_t> out;
    int count = 0;
    for (int i = 0; i < ticks; ++i) {
        count = NextBeat(count, beatsPerBar);
        out.push_back(LightsFor(count, beatsPerBar).flash.value_or(-1));
    }
    return out;
}
}  // namespace

TEST(Metronome, beatStripColoursPerBar) {
    EXPECT_EQ(Flashes(3, 4),
              (std::vector<std::int32_t>{kLedBeat, kFlashBlue, kFlashGreen, kLedBeat}));
    EXPECT_EQ(Flashes(5, 5), (std::vector<std::int32_t>{kLedBeat, kFlashBlack, kFlashGreen,
                                                        kFlashBlue, kFlashGreen}));
    EXPECT_EQ(Flashes(4, 4),
              (std::vector<std::int32_t>{kLedBeat, kFlashBlack, kFlashGreen, kFlashBlack}));
}

TEST(Metronome, oneBeatBarsAreAllDownbeats) {
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        count = NextBeat(count, 1);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(LightsFor(count, 1).led, kLedBeat);
    }
}

TEST(Metronome, countAfterANumeratorChangeLandsOnTheDownbeatNext) {
    // A numerator change sets the count to BeatsPerBar - 1: the next tick ends the bar.
    EXPECT_EQ(NextBeat(6, 7), 7);
    EXPECT_EQ(NextBeat(7, 7), 1);
    EXPECT_EQ(LightsFor(2, 4).led, kLedRest);
}
