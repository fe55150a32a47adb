#include "logic/audio/stream_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

using namespace tempolan;

namespace {

// A stream of 256-frame callbacks whose true clock runs ppm off its nominal 48 kHz. Each
// callback runs late by a random scheduling delay (tens to hundreds of µs, now and then a
// few ms). A server that takes the stream's frames a cycle of its own at a time (quantum
// frames) lets the callbacks for a whole cycle run back to back at its start. From lostAt on,
// the stream has missed a cycle, so its frames play a cycle late. From holdAt the callbacks'
// thread is held up for holdMs (the stream's buffer takes it up), then catches up with
// callbacks back to back.
struct Stream {
    double ppm = 0;
    double lostAtS = 1e9;
    double holdAtS = 1e9;
    double holdMs = 0;
    std::int64_t quantum = 0;  // 0: the server asks for one buffer at a time

    static constexpr int kFrames = 256;
    static constexpr double kRate = 48000;
    double rate() const { return kRate * (1 + ppm * 1e-6); }
    double lostFrames() const { return static_cast<double>(quantum ? quantum : kFrames); }
    // The frame that plays at t (ns), counted the way the program counts the frames it wrote.
    double trueFrame(double ns) const {
        return ns * 1e-9 * rate() - (ns >= lostAtS * 1e9 ? lostFrames() : 0);
    }
    // When the server lets the callback that writes from frame on run, at the soonest.
    double dueNs(std::int64_t frame) const {
        const std::int64_t first = quantum ? frame / quantum * quantum : frame;
        double ns = static_cast<double>(first) / rate() * 1e9;
        return ns >= lostAtS * 1e9 ? ns + lostFrames() / rate() * 1e9 : ns;
    }
};

// Error of the mapping, in frames, for a click 30 ms ahead of each callback from settleS on.
std::vector<double> Errors(const Stream& s, double seconds, double settleS) {
    StreamClock clock(Stream::kRate);
    std::mt19937 rng(11);
    std::exponential_distribution<> delay(1 / 100e3);
    std::uniform_real_distribution<> unit(0, 1);
    std::vector<double> errors;
    double last = 0;
    const double holdFrom = s.holdAtS * 1e9, holdTo = holdFrom + s.holdMs * 1e6;
    for (std::int64_t frame = 48000;; frame += Stream::kFrames) {
        const double t = s.dueNs(frame);
        if (t >= seconds * 1e9) break;
        double late = 30e3 + delay(rng) + (unit(rng) < 0.02 ? 2e6 + 2e6 * unit(rng) : 0);
        double runs = t + late;
        if (t >= holdFrom && t < holdTo) runs = std::max(runs, holdTo);
        last = runs = std::max(runs, last + 20e3);  // one callback after another
        auto now = static_cast<std::int64_t>(runs);
        clock.callback(frame, now);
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

// How far apart the placings may spread, in frames: a server that lets a cycle's callbacks
// run back to back places the stream by the last of them, later by the others' delays, so
// that it takes a little longer to come on its earliest: a tenth of a millisecond.
double Tolerance(const Stream& s) {
    return s.quantum ? 5.0 : 2.0;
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

// A missed cycle puts every later frame a cycle behind; the mapping follows within a tenth of
// a second instead of keeping the old placing for seconds, whether the server asks for one
// buffer at a time or takes a cycle of 1024 frames at once.
TEST(StreamClock, followsAStreamThatLostACycle) {
    for (std::int64_t quantum : {0, 1024}) {
        SCOPED_TRACE(quantum);
        Stream s;
        s.lostAtS = 30;
        s.quantum = quantum;
        std::vector<double> before = Errors(s, 29.9, 20);
        std::vector<double> after = Errors(s, 40, 30.2);
        EXPECT_LE(Spread(before), Tolerance(s));
        EXPECT_LE(Spread(after), Tolerance(s));
        EXPECT_NEAR(after.front(), before.back(), Tolerance(s));
    }
}

// A hold-up of the callbacks' thread that the stream's buffer takes up moves no frame: the
// callbacks that catch up come late, but the mapping keeps its place.
TEST(StreamClock, callbacksCatchingUpAfterAHoldUpLeaveThePlacingAlone) {
    for (std::int64_t quantum : {0, 1024})
        for (double holdMs : {20.0, 60.0, 150.0}) {
            SCOPED_TRACE(testing::Message() << quantum << " frames a cycle, " << holdMs << " ms");
            Stream s;
            s.holdAtS = 30;
            s.holdMs = holdMs;
            s.quantum = quantum;
            EXPECT_LE(Spread(Errors(s, 40, 20)), Tolerance(s));
        }
}

TEST(StreamClock, startsAtTheNominalRate) {
    StreamClock clock(48000);
    clock.callback(0, 1'000'000'000);
    EXPECT_DOUBLE_EQ(clock.mapping().frameAt(1'010'000'000), 480.0);
}
