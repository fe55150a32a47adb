#include "logic/audio/stream_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace tempolan;

namespace {

// A stream of 256-frame callbacks whose true clock runs ppm off its nominal 48 kHz. Each
// callback runs late by a random scheduling delay (tens to hundreds of µs, now and then a
// few ms); from lostAt on, the stream has missed one cycle, so its frames play a buffer late.
// From holdAt the callbacks' thread is held up for holdMs (the stream's buffer takes it up),
// then catches up with callbacks back to back.
struct Stream {
    double ppm = 0;
    double lostAtS = 1e9;
    double holdAtS = 1e9;
    double holdMs = 0;

    static constexpr int kFrames = 256;
    static constexpr double kRate = 48000;
    double rate() const { return kRate * (1 + ppm * 1e-6); }
    // The frame that plays at t (ns), counted the way the program counts the frames it wrote.
    double trueFrame(double ns) const {
        return ns * 1e-9 * rate() - (ns >= lostAtS * 1e9 ? kFrames : 0);
    }
};

// Error of the mapping, in frames, for a click 30 ms ahead of each callback from settleS on.
std::vector<double> Errors(const Stream& s, double seconds, double settleS) {
    StreamClock clock(Stream::kRate);
    std::mt19937 rng(11);
    std::exponential_distribution<> delay(1 / 100e3);
    std::uniform_real_distribution<> unit(0, 1);
    std::vector<double> errors;
    const double period = Stream::kFrames / s.rate() * 1e9;
    std::int64_t frame = 0;
    double last = 0;
    const double holdFrom = s.holdAtS * 1e9, holdTo = holdFrom + s.holdMs * 1e6;
    for (double t = 1e9; t < seconds * 1e9; t += period) {
        if (frame == 0 || std::fabs(s.trueFrame(t) - static_cast<double>(frame)) > 1)
            frame = std::llround(s.trueFrame(t));
        double late = 30e3 + delay(rng) + (unit(rng) < 0.02 ? 2e6 + 2e6 * unit(rng) : 0);
        double runs = t + late;
        if (t >= holdFrom && t < holdTo) runs = std::max(runs, holdTo);
        last = runs = std::max(runs, last + 20e3);  // one callback after another
        auto now = static_cast<std::int64_t>(runs);
        clock.callback(frame, now);
        frame += Stream::kFrames;
        if (t >= settleS * 1e9) {
            double at = static_cast<double>(now) + 30e6;
            errors.push_back(clock.mapping().frameAt(static_cast<std::int64_t>(at)) -
                             s.trueFrame(at));
        }
    }
    return errors;
}

double Spread(const std::vector<double>& e) {
    auto [lo, hi] = std::minmax_element(e.begin(), e.end());
    return *hi - *lo;
}

}  // namespace

// Clicks placed through the mapping land within a frame of a straight line however late the
// callbacks run, whether the stream's clock is exact or a little fast or slow.
TEST(StreamClock, placesFramesWithinAFrameDespiteLateCallbacksAndAnOffRate) {
    for (double ppm : {0.0, 100.0, -100.0, 500.0}) {
        SCOPED_TRACE(ppm);
        std::vector<double> e = Errors({ppm}, 60, 20);
        EXPECT_LE(Spread(e), 2.0);
        // Behind the true frame by about the shortest scheduling delay only: a constant
        // latency, well under a millisecond.
        EXPECT_LT(std::fabs(e.front()), 48.0);
    }
}

// A missed cycle puts every later frame a buffer behind; the mapping follows within a few
// callbacks instead of keeping the old placing for seconds.
TEST(StreamClock, followsAStreamThatLostACycle) {
    Stream s{0, 30};
    std::vector<double> before = Errors(s, 29.9, 20);
    std::vector<double> after = Errors(s, 40, 30.2);
    EXPECT_LE(Spread(after), 2.0);
    EXPECT_NEAR(after.front(), before.back(), 2.0);
}

// A hold-up of the callbacks' thread that the stream's buffer takes up moves no frame: the
// callbacks that catch up come late, but the mapping keeps its place.
TEST(StreamClock, callbacksCatchingUpAfterAHoldUpLeaveThePlacingAlone) {
    for (double holdMs : {20.0, 60.0, 150.0}) {
        SCOPED_TRACE(holdMs);
        Stream s;
        s.holdAtS = 30;
        s.holdMs = holdMs;
        EXPECT_LE(Spread(Errors(s, 40, 20)), 2.0);
    }
}

TEST(StreamClock, startsAtTheNominalRate) {
    StreamClock clock(48000);
    clock.callback(0, 1'000'000'000);
    EXPECT_DOUBLE_EQ(clock.mapping().frameAt(1'010'000'000), 480.0);
}
