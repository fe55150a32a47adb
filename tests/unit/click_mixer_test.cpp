#include "logic/audio/click_mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <numeric>
#include <thread>

using namespace tempolan;

// The test program's operator new and delete count what the thread that armed them allocates
// and frees.
namespace {
thread_local bool counting = false;
int news = 0;
int deletes = 0;

struct CountAllocations {
    CountAllocations() {
        news = deletes = 0;
        counting = true;
    }
    ~CountAllocations() { counting = false; }
};
}  // namespace

// (Kept out of line: inlined, the compiler would pair the malloc and free below with the new
// and delete expressions of the callers and warn of a mismatch.)
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (counting) ++news;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (counting && p) ++deletes;
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    if (counting && p) ++deletes;
    std::free(p);
}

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

// A click on a frame of the JACK server's frame time lands on that frame of the buffer the
// server's count reaches it in, across the count's wrap; one already passed, or with the stream
// no longer on the server, starts at once.
TEST(ClickMixer, clickOnAServerFrameLandsOnItAcrossTheWrap) {
    ClickMixer m;
    m.scheduleOnServerFrame(Ones(2), 2);            // 18 frames after 0xFFFFFFF0
    m.scheduleOnServerFrame(Ones(1), 0xFFFFFF00u);  // passed
    std::vector<float> out(24);
    m.render(out.data(), 24, 1, 5000, nullptr, 0xFFFFFFF0u);
    std::vector<float> want(24, 0.0f);
    want[0] = want[18] = want[19] = 1;
    EXPECT_EQ(out, want);

    m.scheduleOnServerFrame(Ones(1), 100);
    EXPECT_EQ(Render(m, 4, 5024), (std::vector<float>{1, 0, 0, 0})) << "off the server";
}

// Cleared before a new stream: neither a click that was playing nor ones still waiting (for a
// frame, a moment or a server frame) sound on it, and every slot is free again.
TEST(ClickMixer, clearDropsEveryClick) {
    ClickMixer m;
    m.schedule(Ones(8), 0);
    Render(m, 4, 0);  // playing
    m.schedule(Ones(1), 6);
    m.scheduleAt(Ones(1), 1'000'000);
    m.scheduleOnServerFrame(Ones(1), 7);
    m.clear();
    EXPECT_EQ(m.activeVoices(), 0);
    StreamClock::Mapping clock{1'000'000, 0.001, 0};
    std::vector<float> out(16);
    m.render(out.data(), 16, 1, 0, &clock, 0u);
    EXPECT_EQ(out, std::vector<float>(16, 0.0f));
    for (int i = 0; i < ClickMixer::kCapacity; ++i) EXPECT_TRUE(m.schedule(Ones(1), 0));
}

// The audio thread neither allocates nor frees, also while clicks start, overlap, finish and
// are placed by the clock; a finished click's sound is let go when its slot is taken again.
TEST(ClickMixer, renderNeitherAllocatesNorFrees) {
    ClickMixer m;
    std::weak_ptr<const std::vector<float>> first;
    {
        auto s = Ones(3);
        first = s;
        m.schedule(std::move(s), 2);  // the mixer holds the only reference
    }
    m.schedule(Ones(4, 0.5f), 3);             // overlaps it
    m.schedule(Ones(2, 0.25f), -10);          // late: at once
    StreamClock::Mapping clock{0, 0.001, 0};  // frame 0 at 0 ns, one frame per µs
    m.scheduleAt(Ones(1), 6000);
    std::vector<float> out(8);
    {
        CountAllocations count;
        m.render(out.data(), 4, 1, 0, &clock);
        m.render(out.data() + 4, 4, 1, 4, &clock);
    }
    EXPECT_EQ(news, 0);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(out, (std::vector<float>{0.25f, 0.25f, 1, 1.5f, 1.5f, 0.5f, 1.5f, 0}));
    EXPECT_EQ(m.activeVoices(), 0);
    EXPECT_FALSE(first.expired()) << "freed on the audio thread";
    for (int i = 0; i < ClickMixer::kCapacity; ++i) EXPECT_TRUE(m.schedule(Ones(1), 100));
    EXPECT_TRUE(first.expired());
}

// With every slot taken a further click is dropped, without disturbing the others; slots come
// free as clicks finish.
TEST(ClickMixer, aFullMixerDropsFurtherClicksUntilSomeFinish) {
    ClickMixer m;
    for (int i = 0; i < ClickMixer::kCapacity; ++i) ASSERT_TRUE(m.schedule(Ones(1), i));
    EXPECT_FALSE(m.schedule(Ones(1), 0));
    EXPECT_EQ(m.activeVoices(), ClickMixer::kCapacity);
    auto out = Render(m, 4, 0);
    EXPECT_EQ(out, (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(m.schedule(Ones(1, 0.5f), 4));
    out = Render(m, 2, 4);
    EXPECT_EQ(out, (std::vector<float>{1.5f, 1}));
}

// Clicks scheduled on another thread while the audio thread renders: each one plays exactly
// once, none is lost or played twice as slots change hands.
TEST(ClickMixer, clicksScheduledWhileRendering_eachPlayOnce) {
    ClickMixer m;
    auto one = Ones(1);
    std::atomic<bool> done{false};
    int accepted = 0;
    std::thread scheduler([&] {
        for (int i = 0; i < 20000; ++i) accepted += m.schedule(one, 0) ? 1 : 0;  // past: at once
        done = true;
    });
    double heard = 0;
    std::vector<float> out(16);
    for (std::int64_t frame = 1000; !done || m.activeVoices() > 0; frame += 16) {
        m.render(out.data(), 16, 1, frame);
        heard += std::accumulate(out.begin(), out.end(), 0.0);
    }
    scheduler.join();
    EXPECT_GT(accepted, 0);
    EXPECT_EQ(heard, accepted);
}
