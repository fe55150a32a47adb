#include "logic/midi/midi_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "logic/timing/transport_tempo.h"

using namespace tempolan;

namespace {

// The sanitized tree runs these tests for memory errors and undefined behaviour, some fifty
// times slower; there a tenth of the seeds will do, and the full statistics are the plain
// build's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr unsigned Seeds(unsigned seeds) {
    return kSanitized ? (seeds + 9) / 10 : seeds;
}

// A stream of clocks at given tempos with uniform jitter of ±jitterMs on each, fed to an
// estimator; records what the tempo box shows after each clock and when it changed.
struct ClockRun {
    ClockTempoEstimator estimator;
    std::mt19937 random;
    double idealNs = 1e9;            // where the next clock belongs
    std::vector<double> shownAfter;  // the tempo box after each clock (0 before the first)
    std::vector<int> offeredAt;      // clock numbers at which the box changed

    explicit ClockRun(unsigned seed = 7) : random(seed) {}

    void play(double bpm, int clocks, double jitterMs) {
        std::uniform_real_distribution<double> jitter(-jitterMs * 1e6, jitterMs * 1e6);
        for (int i = 0; i < clocks; ++i) {
            idealNs += ClockPeriodMs(bpm) * 1e6;
            feed(static_cast<std::int64_t>(idealNs + jitter(random)));
        }
    }
    void feed(std::int64_t ns) {
        const auto offer = estimator.clock(ns);
        if (offer) offeredAt.push_back(static_cast<int>(shownAfter.size()));
        shownAfter.push_back(estimator.shown());
    }
    // Whether every box value from clock `from` on lies within ±tolerance of bpm.
    bool heldFrom(std::size_t from, double bpm, double tolerance) const {
        for (std::size_t i = from; i < shownAfter.size(); ++i)
            if (std::abs(shownAfter[i] - bpm) > tolerance) return false;
        return true;
    }
};

}  // namespace

// How many beats of clock with ±1 ms jitter it takes before the box holds within ±0.05 bpm.
// The line's period is off by about the jitter over the square of the clocks fitted, so the
// tempo is off by about bpm² × jitter / clocks²: keeping that below 0.05 takes clocks in
// proportion to the tempo. At 120 bpm two beats (48 clocks) leave about one start in a hundred
// just outside ±0.05 and three beats none, so the bound is three beats at 120 and in
// proportion elsewhere, never less than two (at 240 bpm two beats span only half a second,
// six are needed).
int SettleBeats(double bpm) {
    return std::max(2, static_cast<int>(std::ceil(3 * bpm / 120 - 1e-9)));
}

// Steady clock with ±1 ms jitter settles and then stays within ±0.05 bpm for a minute, at
// slow, common and fast tempos, whatever the jitter drawn. Among the draws are the three of
// the first two hundred in which a two-beat stretch whose jitter happens to fill a narrow band
// once cut the fit back to two beats late in the minute (45 and 92 from 97.5 to 123.45 bpm, 47
// and 92 at 240); the sanitized tree, which looks for memory errors, plays one of them.
TEST(ClockTempo, jitteredClockSettlesAndHolds) {
    const std::vector<unsigned> seeds =
        kSanitized ? std::vector<unsigned>{45} : std::vector<unsigned>{1, 2, 3, 45, 47, 92};
    for (double bpm : {40.0, 97.5, 120.0, 123.45, 240.0}) {
        for (unsigned seed : seeds) {
            ClockRun run(seed);
            run.play(bpm, static_cast<int>(bpm * kClocksPerQuarter), 1.0);  // one minute
            EXPECT_TRUE(run.heldFrom(SettleBeats(bpm) * kClocksPerQuarter - 1, bpm, 0.05))
                << bpm << " seed " << seed;
        }
    }
}

// Two beats in, nearly every start is already within ±0.05 bpm at 120 and 140 bpm.
TEST(ClockTempo, mostStartsWithinTwoBeats) {
    for (double bpm : {120.0, 140.0}) {
        int within = 0;
        const int starts = 200;
        for (unsigned seed = 1; seed <= starts; ++seed) {
            ClockRun run(seed);
            run.play(bpm, 4 * kClocksPerQuarter, 1.0);
            within += run.heldFrom(2 * kClocksPerQuarter - 1, bpm, 0.05);
        }
        EXPECT_GE(within, bpm == 120 ? 194 : 180) << bpm;
    }
}

// The box changes at most once a beat and only when its rounded value moves; clock without
// jitter gives one change and then none.
TEST(ClockTempo, offersAtMostOncePerBeatAndOnlyOnChange) {
    ClockRun jittered;
    jittered.play(120, 120 * kClocksPerQuarter, 1.0);
    for (std::size_t i = 1; i < jittered.offeredAt.size(); ++i)
        EXPECT_GE(jittered.offeredAt[i] - jittered.offeredAt[i - 1], kClocksPerQuarter);

    ClockRun exact;
    exact.play(123.45, 20 * kClocksPerQuarter, 0);
    ASSERT_EQ(exact.offeredAt.size(), 1u);
    EXPECT_DOUBLE_EQ(exact.estimator.shown(), 123.45);
}

// A step of tempo settles, whichever way and at whatever phase against the beat it comes:
// within the beats a steady start at the new tempo takes, and one more, as the box changes at
// most once a beat. A step too small to throw clocks off the line (120 to 120.5 moves each by
// under 0.1 ms) shows only as a bend in the line, which takes one beat more to stand out.
TEST(ClockTempo, tempoStepSettles) {
    struct Case {
        double from, to;
        int phase;  // clocks into a beat
        int extraBeats;
    } cases[] = {{120, 140, 0, 1}, {120, 140, 11, 1}, {120, 140, 23, 1}, {140, 120, 5, 1},
                 {60, 200, 17, 1}, {200, 60, 3, 1},   {120, 60, 7, 1},   {120, 120.5, 9, 2}};
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= Seeds(10); ++seed) {
            ClockRun run(seed);
            run.play(c.from, 8 * kClocksPerQuarter + c.phase, 1.0);
            const std::size_t step = run.shownAfter.size();
            run.play(c.to, 20 * kClocksPerQuarter, 1.0);
            const int beats = SettleBeats(c.to) + c.extraBeats;
            EXPECT_TRUE(run.heldFrom(step + beats * kClocksPerQuarter - 1, c.to, 0.05))
                << c.from << " -> " << c.to << " phase " << c.phase << " seed " << seed;
        }
    }
}

// A step from 120 to 140 bpm with ±1 ms jitter settles within two beats in most runs, at any
// phase against the beat. Even a fit that knew the jitter band exactly would be outside ±0.05
// after two beats' clocks in about one run in sixteen, and the box changes at most once a
// beat: so the first value after a step must come before the second beat and from the clocks
// of the new tempo only, the next from nearly two beats of them.
TEST(ClockTempo, mostStepsSettleWithinTwoBeats) {
    int within = 0, steps = 0;
    for (unsigned seed = 1; seed <= Seeds(60); ++seed)
        for (int phase : {0, 5, 11, 17, 23}) {
            ClockRun run(seed);
            run.play(120, 8 * kClocksPerQuarter + phase, 1.0);
            const std::size_t step = run.shownAfter.size();
            run.play(140, 4 * kClocksPerQuarter, 1.0);
            within += run.heldFrom(step + 2 * kClocksPerQuarter - 1, 140, 0.05);
            ++steps;
        }
    EXPECT_GE(within, steps * 9 / 10) << within << " of " << steps;
}

// After a step to a slower tempo the new clocks drift across the places of the old ones; one
// that lands near the place after next is no clock that went missing. Over many starts the
// step is still seen for what it is.
TEST(ClockTempo, slowerTempoIsNoRunOfLostClocks) {
    for (unsigned seed = 1; seed <= Seeds(100); ++seed) {
        ClockRun run(seed);
        run.play(140, 8 * kClocksPerQuarter + 5, 1.0);
        const std::size_t step = run.shownAfter.size();
        run.play(120, 12 * kClocksPerQuarter, 1.0);
        EXPECT_TRUE(run.heldFrom(step + (SettleBeats(120) + 1) * kClocksPerQuarter - 1, 120, 0.05))
            << "seed " << seed;
    }
}

// Bursts of extra clocks and doubled clocks between the stream's do not move the tempo.
TEST(ClockTempo, burstsAndDoubledClocksAreIgnored) {
    ClockRun run;
    run.play(120, 4 * kClocksPerQuarter, 1.0);
    std::mt19937 random(3);
    const double period = ClockPeriodMs(120) * 1e6;
    for (int beat = 0; beat < 30; ++beat) {
        for (int i = 0; i < kClocksPerQuarter; ++i) {
            run.idealNs += period;
            const auto at = static_cast<std::int64_t>(run.idealNs);
            run.feed(at);
            if (i == 5) run.feed(at + 1000);  // doubled
            if (i == 9) {                     // a burst of ten within a millisecond
                for (int k = 1; k <= 10; ++k) run.feed(at + 100'000 * k);
            }
            if (i == 15)  // one stray clock somewhere between two
                run.feed(at + static_cast<std::int64_t>(period * (0.45 + 0.05 * (random() % 5))));
        }
    }
    EXPECT_TRUE(run.heldFrom(2 * kClocksPerQuarter, 120, 0.05));
}

// A clock lost now and then, or one far too late, leaves a gap in the line rather than
// looking like a new tempo: the box stays within ±0.05 bpm of the steady tempo.
TEST(ClockTempo, lostAndLateClocksLeaveGaps) {
    // Every 50th clock lost, or runs of up to 8 lost in a row (a sender or a cable that drops
    // out for a moment, under the half beat after which clock counts as stopped), with every
    // 37th clock 6 ms late.
    for (int lostInRow : {1, 3, 5, 8})
        for (unsigned seed = 1; seed <= 5; ++seed) {
            ClockRun run(seed);
            run.play(120, 4 * kClocksPerQuarter, 1.0);
            const std::size_t from = run.shownAfter.size();
            std::uniform_real_distribution<double> jitter(-1e6, 1e6);
            const double period = ClockPeriodMs(120) * 1e6;
            for (int i = 1; i <= 40 * kClocksPerQuarter; ++i) {
                run.idealNs += period;
                if (i % 50 < lostInRow) continue;  // lost
                const double late = i % 37 == 0 ? 6e6 : 0;
                run.feed(static_cast<std::int64_t>(run.idealNs + late + jitter(run.random)));
            }
            EXPECT_TRUE(run.heldFrom(from, 120, 0.05)) << lostInRow << " lost, seed " << seed;
        }
}

// Clock that stops arriving is noticed after half a beat (never less than half a second);
// a restart forgets the clocks but keeps the tempo shown.
TEST(ClockTempo, stalledClockAndRestart) {
    ClockRun run;
    run.play(120, 2 * kClocksPerQuarter, 0);
    const auto last = static_cast<std::int64_t>(run.idealNs);
    EXPECT_FALSE(run.estimator.stalled(last + 400'000'000));
    EXPECT_TRUE(run.estimator.stalled(last + 600'000'000));
    ClockRun slow;
    slow.play(20, 2 * kClocksPerQuarter, 0);  // a beat of 3 s
    EXPECT_FALSE(slow.estimator.stalled(static_cast<std::int64_t>(slow.idealNs) + 1'400'000'000));
    EXPECT_TRUE(slow.estimator.stalled(static_cast<std::int64_t>(slow.idealNs) + 1'600'000'000));

    run.estimator.restart();
    EXPECT_FALSE(run.estimator.stalled(last + 10'000'000'000));
    EXPECT_DOUBLE_EQ(run.estimator.shown(), 120);
    run.play(90, 2 * kClocksPerQuarter, 0);
    EXPECT_DOUBLE_EQ(run.estimator.shown(), 90);
}

TEST(TransportTempo, beatsPerMinuteCountQuarterNotesByTheBeatType) {
    struct Case {
        TransportBeat beat;
        std::optional<double> tempo;
        std::optional<int> top, bottom;
    } cases[] = {
        {{97.5, 7, 8}, 48.75, 7, 8},
        {{120, 4, 4}, 120, 4, 4},
        {{60, 3, 2}, 120, 3, 2},
        {{140, 6, 16}, 35, 6, 16},
        {{90, 5, 1}, 360, 5, 1},
        {{120, 4, 3}, 160, 4, std::nullopt},  // a beat type the program cannot show
        {{120, 4, 4.5}, 106.67, 4, std::nullopt},
        {{120, 7.5, 4}, 120, std::nullopt, 4},  // a part beat per bar
        {{120, 18, 4}, 120, std::nullopt, 4},
        {{120, 0, 4}, 120, std::nullopt, 4},
        {{0, 4, 4}, std::nullopt, std::nullopt, std::nullopt},
        {{120, 4, 0}, std::nullopt, std::nullopt, std::nullopt},
        {{1, 4, 1}, std::nullopt, std::nullopt, std::nullopt},    // 4 bpm: below the range
        {{400, 4, 2}, std::nullopt, std::nullopt, std::nullopt},  // 800: above it
        {{NAN, 4, 4}, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto followed = FollowTransport(c.beat);
        const auto label = testing::Message() << c.beat.beatsPerMinute << " " << c.beat.beatsPerBar
                                              << "/" << c.beat.beatType;
        ASSERT_EQ(followed.has_value(), c.tempo.has_value()) << label;
        if (!followed) continue;
        EXPECT_DOUBLE_EQ(followed->tempo, *c.tempo) << label;
        EXPECT_EQ(followed->top, c.top) << label;
        EXPECT_EQ(followed->bottom, c.bottom) << label;
    }
}

// A step close to the line's tolerance, with clock on exact frames (as from a JACK client),
// is taken in by the line bit by bit rather than as clocks off it; two even beats at the new
// tempo away from the line restart the fit, so it settles within six beats (about five).
TEST(ClockTempo, stepTakenInBitByBitStillSettles) {
    for (double jitterMs : {0.0, 0.01, 0.05, 0.2}) {
        ClockRun run;
        run.play(123.45, 10 * kClocksPerQuarter, jitterMs);
        const std::size_t step = run.shownAfter.size();
        run.play(140, 20 * kClocksPerQuarter, jitterMs);
        EXPECT_TRUE(run.heldFrom(step + 6 * kClocksPerQuarter - 1, 140, 0.05)) << jitterMs;
    }
}

// Clock on exact frames (or nearly) with pairs of extra clocks from another source every
// 37 ms, at every phase against the stream's: the box shows after each of the stream's clocks
// just what it shows without the strays (140.00 throughout on exact frames), not even for a
// beat moved by a stray just ahead of a stream's clock that is taken for it at first.
TEST(ClockTempo, pairsOfStrayClocksAmongExactOnesAreIgnored) {
    for (double jitterMs : {0.0, 0.01, 0.1}) {
        ClockRun run, clean;
        run.play(140, 8 * kClocksPerQuarter, jitterMs);
        clean.play(140, 8 * kClocksPerQuarter, jitterMs);
        std::uniform_real_distribution<double> jitter(-jitterMs * 1e6, jitterMs * 1e6);
        const double period = ClockPeriodMs(140) * 1e6;
        double strayAt = run.idealNs + 3e6;
        std::vector<double> shown;  // the box after each of the stream's clocks
        for (int i = 0; i < 20 * kClocksPerQuarter; ++i) {
            run.idealNs += period;
            while (strayAt < run.idealNs) {
                run.feed(static_cast<std::int64_t>(strayAt));
                run.feed(static_cast<std::int64_t>(strayAt) + 20'833);  // the next frame
                strayAt += 37e6;
            }
            const auto at = static_cast<std::int64_t>(run.idealNs + jitter(run.random));
            run.feed(at);
            clean.feed(at);
            shown.push_back(run.estimator.shown());
        }
        const std::vector<double> cleanShown(clean.shownAfter.begin() + 8 * kClocksPerQuarter,
                                             clean.shownAfter.end());
        EXPECT_EQ(shown, cleanShown) << jitterMs;
        if (jitterMs == 0) {
            EXPECT_TRUE(run.heldFrom(kClocksPerQuarter - 1, 140, 0.001));
        }
    }
}

// A JACK client that runs late for a cycle or two writes the clocks due meanwhile bunched at
// the start of the cycle after, a few milliseconds late and closer together than the tempo's
// period. Neither the clocks held up nor the ones that catch up after them are a new tempo:
// at 120 bpm with ±1 ms jitter and late cycles now and then, the box holds within ±0.05 bpm
// for a minute (from a beat later than without them: a late cycle among the first clocks
// delays the start), and a step to 140 still settles.
TEST(ClockTempo, clocksHeldUpByALateCycleAreNoNewTempo) {
    constexpr double kRate = 48000;
    constexpr std::int64_t kCycle = 256;
    for (unsigned seed = 1; seed <= Seeds(20); ++seed) {
        ClockRun run(seed);
        std::uniform_real_distribution<double> jitter(-48, 48), chance(0, 1);
        std::int64_t heldUntil = -1;  // clocks before this frame wait for it
        std::int64_t last = 0;
        double ideal = 48000;
        std::size_t step = 0;
        auto play = [&](double bpm, int clocks) {
            const double period = kRate * 60 / (bpm * kClocksPerQuarter);
            for (int i = 0; i < clocks; ++i, ideal += period) {
                auto frame = static_cast<std::int64_t>(std::floor(ideal + jitter(run.random)));
                const std::int64_t cycle = frame / kCycle;
                // About one cycle a second runs late, by one cycle or two.
                if (frame >= heldUntil && chance(run.random) < 0.005)
                    heldUntil = (cycle + 1 + (chance(run.random) < 0.5 ? 1 : 0)) * kCycle;
                if (frame < heldUntil) frame = heldUntil;
                frame = std::max(frame, last);
                last = frame;
                run.feed(static_cast<std::int64_t>(static_cast<double>(frame) * 1e9 / kRate));
            }
        };
        play(120, 60 * 2 * kClocksPerQuarter);
        EXPECT_TRUE(run.heldFrom((SettleBeats(120) + 1) * kClocksPerQuarter - 1, 120, 0.05))
            << "seed " << seed;
        step = run.shownAfter.size();
        play(140, 20 * kClocksPerQuarter);
        EXPECT_TRUE(run.heldFrom(step + (SettleBeats(140) + 1) * kClocksPerQuarter - 1, 140, 0.05))
            << "step, seed " << seed;
    }
}
