#include <gtest/gtest.h>

#include "logic/audio/click_mixer.h"

using namespace tempolan;

namespace {
ClickMixer::Samples Ones(std::size_t n, float v = 1.0f) {
    return std::make_shared<const std::vector<float>>(n, v);
}
std::vector<float> Render(ClickMixer& m, int count, std::int64_t first) {
    std::vector<float> out(static_cast<std::size_t>(count));
    m.render(out.data(), count, 1, first);
    return out;
}
}  // namespace

TEST(ClickMixer, startsOnItsFrameInsideABuffer) {
    ClickMixer m;
    m.schedule(Ones(3), 105);
    auto out = Render(m, 8, 100);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 1}));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(ClickMixer, continuesAcrossBuffersAndOverlaps) {
    ClickMixer m;
    m.schedule(Ones(6, 0.5f), 2);
    m.schedule(Ones(2, 0.25f), 5);
    auto a = Render(m, 4, 0);
    auto b = Render(m, 4, 4);
    EXPECT_EQ(a, (std::vector<float>{0, 0, 0.5f, 0.5f}));
    EXPECT_EQ(b, (std::vector<float>{0.5f, 0.75f, 0.75f, 0.5f}));
    auto c = Render(m, 4, 8);
    EXPECT_EQ(c, (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(m.activeVoices(), 0);
}

TEST(ClickMixer, lateClickStartsAtOnceAndFutureClickWaits) {
    ClickMixer m;
    m.schedule(Ones(2), 50);   // already past
    m.schedule(Ones(1), 500);  // far ahead
    auto out = Render(m, 4, 100);
    EXPECT_EQ(out, (std::vector<float>{1, 1, 0, 0}));
    EXPECT_EQ(m.activeVoices(), 1);
}

TEST(ClickMixer, writesEveryChannel) {
    ClickMixer m;
    m.schedule(Ones(1), 1);
    std::vector<float> out(6);
    m.render(out.data(), 3, 2, 0);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 1, 1, 0, 0}));
}

// A click for a moment is placed by the stream's clock as it comes up: a stream that lost a
// cycle between scheduling and playing (its frames now a buffer later) still plays it on time.
TEST(ClickMixer, clickForAMomentIsPlacedByTheClockAtItsTurn) {
    ClickMixer m;
    StreamClock::Mapping clock{1'000'000, 0.001, 100};  // frame 100 at 1 ms, one frame per µs
    m.scheduleAt(Ones(2), 1'005'000);
    EXPECT_EQ(Render(m, 8, 100), std::vector<float>(8, 0.0f)) << "no clock: waits";
    clock.frameAtBase = 92;  // the stream lost 8 frames
    std::vector<float> out(8);
    m.render(out.data(), 8, 1, 92, &clock);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 0}));
}
