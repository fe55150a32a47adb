/*
 * Checks when ticks fall due on a nanosecond time line passed in by the caller, so no real timer
 * runs. dueCount only counts the periods elapsed; deliver takes one tick off and returns its due
 * time.
 */
#include "logic/timing/tick_schedule.h"

#include <gtest/gtest.h>

using namespace tempolan;

namespace {
constexpr std::int64_t kMs = 1'000'000;
}

TEST(TickSchedule, fractionalPeriodNeverDrifts) {
    TickSchedule s;
    s.start(0, 1000.0 / 3);
    std::int64_t due = 0;
    for (int i = 0; i < 180 * 10; ++i) due = s.deliver();  // ten minutes at 180 bpm
    // Adding a truncated 333333333 ns 1800 times would end 600 ns short.
    EXPECT_EQ(due, 600'000 * kMs);
}

TEST(TickSchedule, countsEveryElapsedPeriodOnce) {
    TickSchedule s;
    s.start(1000, 12);
    EXPECT_EQ(s.dueCount(1000 + 11 * kMs), 0);
    EXPECT_EQ(s.dueCount(1000 + 12 * kMs), 1);
    // The interface thread was busy for 250 ms: twenty periods are due at once.
    EXPECT_EQ(s.dueCount(1000 + 250 * kMs), 20);
    for (int i = 0; i < 20; ++i) s.deliver();
    EXPECT_EQ(s.dueCount(1000 + 250 * kMs), 0);
    EXPECT_EQ(s.nextDueNs(), 1000 + 252 * kMs);
}

TEST(TickSchedule, newPeriodRunsFromTheLastTick) {
    TickSchedule s;
    s.start(0, 500);
    s.deliver();
    s.deliver();  // ticks at 500 and 1000 ms
    s.setPeriod(1000.0 / 3);
    EXPECT_EQ(s.nextDueNs(), 1000 * kMs + 333'333'333);
    EXPECT_EQ(s.dueCount(1100 * kMs), 0);
    // Due at 1333.3, 1666.7 and exactly 2000 ms; the last one counts too.
    EXPECT_EQ(s.dueCount(2000 * kMs), 3);
}

TEST(TickSchedule, zeroPeriodNeverTicks) {
    TickSchedule s;
    s.start(0, 0);
    EXPECT_FALSE(s.ticks());
    EXPECT_EQ(s.dueCount(1'000'000 * kMs), 0);
}
