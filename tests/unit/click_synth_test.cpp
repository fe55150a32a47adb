/*
 * Checks the synthesised click sounds by measuring their samples rather than comparing them with
 * stored ones. One parameterised test examines length, loudness, attack and fade for both kinds at
 * four sample rates; separate tests compare pitch and try unusable rates.
 */
#include "logic/audio/click_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace tempolan;

namespace {

// Covers the samples from `from` up to but not including `to`, cut off at the end of the sound; an
// empty range gives 0.
float PeakOf(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(s[i]));
    return peak;
}

// Frequency with the most energy between 200 Hz and 8 kHz, scanned in 5 Hz steps.
double DominantFrequency(const std::vector<float>& s, int rate) {
    double best = 0.0;
    // Below any possible power, so the first frequency is always taken; later ones must be
    // strictly stronger, and a tie keeps the lower.
    double bestPower = -1.0;
    for (double f = 200.0; f <= 8000.0; f += 5.0) {
        double re = 0.0;
        double im = 0.0;
        for (std::size_t n = 0; n < s.size(); ++n) {
            // Correlating with both cosine and sine makes the power independent of the phase at
            // which the tone starts.
            const double phase = 2.0 * std::numbers::pi * f * static_cast<double>(n) / rate;
            re += s[n] * std::cos(phase);
            im += s[n] * std::sin(phase);
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = f;
        }
    }
    return best;
}

struct ShapeCase {
    ClickKind kind;
    int rate;
};

class ClickShape : public testing::TestWithParam<ShapeCase> {};

}  // namespace

TEST_P(ClickShape, isShortLoudSharpAndEndsInSilence) {
    const auto [kind, rate] = GetParam();
    const std::vector<float> s = SynthesiseClick(kind, rate);
    const double ms = 1000.0 * static_cast<double>(s.size()) / rate;
    EXPECT_GE(ms, 30.0);
    EXPECT_LE(ms, 60.0);

    // Must come before the peak checks: std::max in PeakOf passes over a NaN, so a broken sample
    // could go unnoticed there.
    ASSERT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    const float peak = PeakOf(s, 0, s.size());
    EXPECT_GE(peak, 0.5f);
    EXPECT_LE(peak, 1.0f);

    // Clicks are lined up to their first frame: it must already be loud within five frames and
    // reach its peak within the first two milliseconds, not swell in later.
    EXPECT_GE(PeakOf(s, 0, 5), 0.2f);
    const auto peakAt = std::max_element(
        s.begin(), s.end(), [](float a, float b) { return std::abs(a) < std::abs(b); });
    // Two milliseconds are 96 frames at 48000 Hz but only 16 at 8000 Hz.
    EXPECT_LT(static_cast<double>(peakAt - s.begin()), 0.002 * rate);

    // The tail dies away: no audible click when the sound stops.
    EXPECT_LE(PeakOf(s, s.size() - static_cast<std::size_t>(rate / 1000), s.size()), 0.01f);
    EXPECT_LE(std::abs(s.back()), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndRates, ClickShape,
    testing::Values(ShapeCase{ClickKind::Downbeat, 48000}, ShapeCase{ClickKind::CountBeat, 48000},
                    ShapeCase{ClickKind::Downbeat, 44100}, ShapeCase{ClickKind::CountBeat, 44100},
                    ShapeCase{ClickKind::Downbeat, 96000}, ShapeCase{ClickKind::CountBeat, 96000},
                    ShapeCase{ClickKind::Downbeat, 8000}, ShapeCase{ClickKind::CountBeat, 8000}),
    [](const testing::TestParamInfo<ShapeCase>& c) {
        // Gives names such as Downbeat48000, since GoogleTest needs them unique and without spaces
        // or punctuation.
        return (c.param.kind == ClickKind::Downbeat ? "Downbeat" : "CountBeat") +
               std::to_string(c.param.rate);
    });

TEST(ClickSynth, downbeatIsClearlyHigherThanCountBeat) {
    const double down = DominantFrequency(SynthesiseClick(ClickKind::Downbeat, 48000), 48000);
    const double count = DominantFrequency(SynthesiseClick(ClickKind::CountBeat, 48000), 48000);
    // The margin is far wider than the scan's 5 Hz step, so rounding to that grid cannot decide
    // the result.
    EXPECT_GT(down - count, 300.0) << "downbeat " << down << " Hz, count beat " << count << " Hz";
}

TEST(ClickSynth, unusableRateGivesNoSound) {
    EXPECT_TRUE(SynthesiseClick(ClickKind::Downbeat, 0).empty());
    EXPECT_TRUE(SynthesiseClick(ClickKind::CountBeat, -44100).empty());
}
