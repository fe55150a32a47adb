#include "logic/midi/clock_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace tempolan;

// Clocks follow one another at a 24th of a quarter note, from the start time on.
TEST(ClockSchedule, clocksAtTheTempo) {
    struct Case {
        double bpm;
        std::int64_t periodNs;  // exact in whole nanoseconds at these tempos
    } cases[] = {
        {120, 20'833'333}, {60, 41'666'667}, {250, 10'000'000}, {6, 416'666'667}, {600, 4'166'667}};
    for (const Case& c : cases) {
        ClockSchedule schedule;
        ASSERT_TRUE(schedule.start(5'000'000'000, c.bpm));
        EXPECT_EQ(schedule.next(), 0);
        EXPECT_EQ(schedule.dueNs(), 5'000'000'000) << c.bpm;
        schedule.advance();
        EXPECT_EQ(schedule.dueNs() - 5'000'000'000, c.periodNs) << c.bpm;
        // A quarter note after the start comes clock 24, to the nanosecond.
        EXPECT_EQ(schedule.dueNs(24) - 5'000'000'000, std::llround(60e9 / c.bpm)) << c.bpm;
    }
}

// A minute of clock at a tempo whose period is no whole number of nanoseconds does not drift:
// every clock is its ideal time rounded to the nanosecond (adding up rounded periods would be
// off by more than half a microsecond after the minute), and each period is within a
// nanosecond of the exact one.
TEST(ClockSchedule, noDriftOverAMinute) {
    const double bpm = 123.45;
    const double periodNs = 60e9 / (bpm * 24);
    ClockSchedule schedule;
    ASSERT_TRUE(schedule.start(0, bpm));
    std::int64_t before = schedule.dueNs();
    double worst = 0;
    for (int k = 1; k <= 124 * 24; ++k) {
        schedule.advance();
        const std::int64_t due = schedule.dueNs();
        worst = std::max(worst, std::abs(static_cast<double>(due) - k * periodNs));
        EXPECT_LE(std::abs(static_cast<double>(due - before) - periodNs), 1.0) << k;
        before = due;
    }
    EXPECT_LE(worst, 0.501);
}

// A new tempo leaves the clock due next where it was and spaces the ones after it at the new
// period; a tempo that is no positive number changes nothing.
TEST(ClockSchedule, tempoChangeFromTheNextClock) {
    ClockSchedule schedule;
    ASSERT_TRUE(schedule.start(1'000'000'000, 120));
    for (int k = 0; k < 10; ++k) schedule.advance();
    const std::int64_t due = schedule.dueNs();
    EXPECT_EQ(due, 1'000'000'000 + 208'333'333);
    ASSERT_TRUE(schedule.setTempo(60));
    EXPECT_EQ(schedule.dueNs(), due);
    EXPECT_EQ(schedule.dueNs(11) - due, 41'666'667);
    EXPECT_EQ(schedule.dueNs(10 + 24) - due, 1'000'000'000);

    // A second change before that clock went out still keeps it.
    ASSERT_TRUE(schedule.setTempo(240));
    EXPECT_EQ(schedule.dueNs(), due);
    EXPECT_EQ(schedule.dueNs(10 + 24) - due, 250'000'000);

    for (double bad : {0.0, -120.0, std::nan(""), HUGE_VAL}) {
        EXPECT_FALSE(schedule.setTempo(bad));
        EXPECT_EQ(schedule.tempo(), 240);
        EXPECT_EQ(schedule.dueNs(10 + 24) - due, 250'000'000);
    }
    ClockSchedule fresh;
    EXPECT_FALSE(fresh.start(0, 0));
    EXPECT_EQ(fresh.tempo(), 0);
}
