#include "logic/timing/transport_beats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "logic/timing/tick_schedule.h"

using namespace tempolan;

namespace {

// A timebase master rolling from frame 0 at a steady tempo, as JACK hands its position over:
// whole ticks, read at the start of 256-frame cycles at 48 kHz.
struct RollingMaster {
    double bpm;
    double beatsPerBar;
    double ticksPerBeat = 1920;
    double beatFrames() const { return 48000 * 60 / bpm; }
    TransportPosition at(std::int64_t cycle) const {
        const double frame = static_cast<double>(cycle) * 256;
        const double beats = frame / 48000 * bpm / 60;
        const double bars = std::floor(beats / beatsPerBar);
        const double inBar = beats - bars * beatsPerBar;
        TransportPosition p;
        p.frame = frame;
        p.frameRate = 48000;
        p.bar = static_cast<int>(bars) + 1;
        p.beat = static_cast<int>(inBar) + 1;
        p.tick = static_cast<int>((inBar - std::floor(inBar)) * ticksPerBeat);
        p.ticksPerBeat = ticksPerBeat;
        p.beatsPerBar = beatsPerBar;
        p.beatsPerMinute = bpm;
        return p;
    }
};

}  // namespace

// One reading places the beats only to within a tick (a dozen frames); readings every 20 ms
// or so narrow that to within a frame in a second, and the beats' places in the bar come
// out right, downbeats on bar starts.
TEST(TransportBeatGrid, narrowsToWithinAFrameAndCountsTheBar) {
    for (const RollingMaster master : {RollingMaster{97.5, 7}, RollingMaster{120, 4},
                                       RollingMaster{61.3, 3}, RollingMaster{240, 5}}) {
        TransportBeatGrid grid;
        std::mt19937 random(5);
        std::int64_t cycle = 1000;
        ASSERT_TRUE(grid.read(master.at(cycle)));
        EXPECT_GT(grid.uncertaintyFrames(), 5) << master.bpm;  // a tick: many frames
        for (int i = 0; i < 50; ++i) {
            cycle += 3 + static_cast<std::int64_t>(random() % 3);  // 16 to 27 ms apart
            ASSERT_TRUE(grid.read(master.at(cycle)));
        }
        // Positions are read at whole frames, so the bounds close in to about a frame, and
        // their middle lies within half of one.
        EXPECT_LT(grid.uncertaintyFrames(), 2) << master.bpm;
        const double now = master.at(cycle).frame;
        const std::optional<BeatFrame> beat = grid.beatAfter(now);
        ASSERT_TRUE(beat);
        const double index = std::ceil(now / master.beatFrames());
        EXPECT_LT(std::abs(beat->frame - index * master.beatFrames()), 1) << master.bpm;
        EXPECT_EQ(beat->beatInBar, static_cast<int>(std::fmod(index, master.beatsPerBar)) + 1)
            << master.bpm;
    }
}

// A new tempo or a transport moved elsewhere starts the grid afresh; a position that makes no
// grid is refused.
TEST(TransportBeatGrid, startsAfreshWhenTheTransportMovesOrTheTempoChanges) {
    RollingMaster master{120, 4};
    TransportBeatGrid grid;
    for (std::int64_t c = 0; c < 60; c += 4) grid.read(master.at(c));
    ASSERT_LT(grid.uncertaintyFrames(), 2);

    TransportPosition moved = master.at(64);
    moved.frame += 12345;  // located elsewhere: the same bar and beat on another frame
    grid.read(moved);
    EXPECT_GT(grid.uncertaintyFrames(), 5);

    for (std::int64_t c = 0; c < 60; c += 4) grid.read(master.at(c));
    RollingMaster faster{121, 4};
    grid.read(faster.at(80));
    EXPECT_GT(grid.uncertaintyFrames(), 5);

    TransportPosition none = master.at(10);
    none.beatsPerMinute = 0;
    EXPECT_FALSE(grid.read(none));
    TransportBeatGrid empty;
    EXPECT_FALSE(empty.beatAfter(0));
}

// A periodic tick moves onto the beat's grid by less than half a period, never by more, so no
// click is doubled or dropped.
TEST(TransportBeatGrid, tickMovesOntoTheBeatByLessThanHalfAPeriod) {
    struct Case {
        std::int64_t next;
        double period;
        std::int64_t beat;
        std::optional<std::int64_t> moved;
    } cases[] = {
        {1000, 500, 1000, 1000},          // already on it
        {1100, 500, 1000, 1000},          // a little late: earlier
        {900, 500, 1000, 1000},           // a little early: later
        {1200, 500, 3000, 1000},          // the beat further on: the tick on its grid nearest
        {2490, 500, 3000, 2500},          // a subdivision of the beat: the nearest tick of the grid
        {1250, 500, 1000, std::nullopt},  // half a period off: left alone
        {1000, 0, 1000, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TickOntoBeat(c.next, c.period, c.beat), c.moved) << c.next;
}

TEST(TickSchedule, movedTickThenFollowsOnePeriodApart) {
    TickSchedule s;
    s.start(0, 10);
    EXPECT_EQ(s.deliver(), 10'000'000);
    s.moveNextTo(23'000'000);
    EXPECT_EQ(s.dueCount(22'999'999), 0);
    EXPECT_EQ(s.dueCount(23'000'000), 1);
    EXPECT_EQ(s.deliver(), 23'000'000);
    EXPECT_EQ(s.deliver(), 33'000'000);
}
