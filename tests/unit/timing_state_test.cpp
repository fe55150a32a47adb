/*
 * Checks the arithmetic that links tempo, time signature, quantize choice and delay, and the rules
 * for accepting a tempo or delay given as text. Many tests build their TimingState through At,
 * which sets the inputs first and then derives the quantize base, the factor and the delay. Other
 * tests set DelayMs directly or pass plain values, since the function they check needs no more.
 */
#include "logic/timing/timing_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "logic/timing/numbers.h"

using namespace tempolan;

namespace {

TimingState At(double tempo, std::int16_t beats, std::int16_t value, QuantEntry entry,
               NoteType type) {
    TimingState s;
    s.Tempo = tempo;
    s.BeatsPerBar = beats;
    s.BeatValue = value;
    s.QuantSelection = entry;
    s.NoteSelection = type;
    // The order matters: the factor is worked out from the base, and the delay needs the factor as
    // well as the tempo and beat value set above.
    s.QuantBase = QuantBaseFor(entry, beats);
    s.QuantFactor = QuantFactorFor(type, s.QuantBase);
    s.DelayMs = DelayFromTempo(s);
    return s;
}

}  // namespace

TEST(TimingState, delayFromTempo_workedValuesAt120Bpm) {
    struct Case {
        std::int16_t beats, value;
        QuantEntry entry;
        NoteType type;
        double factor;
        const char* delay;
    } cases[] = {
        {4, 4, QuantEntry::Beat, NoteType::Normal, 1, "500"},
        {4, 4, QuantEntry::Half, NoteType::Dotted, 0.75, "375"},
        {4, 4, QuantEntry::Beat, NoteType::Triplet, 2.0 / 3, "333.333333333333"},
        {6, 8, QuantEntry::Beat, NoteType::Normal, 1, "250"},
        {6, 8, QuantEntry::Bar, NoteType::Normal, 6, "1500"},
        {3, 4, QuantEntry::TwoBar, NoteType::Normal, 6, "3000"},
        {4, 2, QuantEntry::Quarter, NoteType::Normal, 0.25, "250"},
    };
    // The delay is 60000 / tempo x 4 / beat value x factor. For 6/8 with Bar that is 500 x 4 / 8 x
    // 6 = 1500 ms.
    for (const auto& c : cases) {
        TimingState s = At(120, c.beats, c.value, c.entry, c.type);
        EXPECT_DOUBLE_EQ(s.QuantFactor, c.factor);
        EXPECT_EQ(FormatGeneral(s.DelayMs), c.delay) << c.beats << "/" << c.value;
    }
}

TEST(TimingState, tempoFromDelay_isAWholeNumberHalvesToEven) {
    TimingState s = At(120, 4, 4, QuantEntry::Beat, NoteType::Normal);
    // 60000 / 480 is exactly 125, while 510 gives 117.65 and rounds to 118.
    EXPECT_EQ(TempoFromDelay(s, 480), 125);
    EXPECT_EQ(TempoFromDelay(s, 510), 118);
    EXPECT_EQ(TempoFromDelay(s, 333), 180);
    // No upper limit applies here: 20000 is above the 9999 that CheckTempoText still accepts.
    EXPECT_EQ(TempoFromDelay(s, 3), 20000);
    // 60000 / 122.5 and 60000 / 123.5 land exactly on halves.
    EXPECT_EQ(TempoFromDelay(s, 60000 / 122.5), 122);
    EXPECT_EQ(TempoFromDelay(s, 60000 / 123.5), 124);
    // Only Tempo changes, so the result must come from it and not from the DelayMs stored for 120
    // bpm.
    s.Tempo = 180;
    EXPECT_EQ(FormatGeneral(DelayFromTempo(s)), "333.333333333333");
}

TEST(TimingState, barsPerMinuteFollowsTheTimeSignature) {
    EXPECT_DOUBLE_EQ(BarsPerMinuteFromTempo(At(120, 4, 4, QuantEntry::Beat, NoteType::Normal)), 30);
    EXPECT_DOUBLE_EQ(BarsPerMinuteFromTempo(At(120, 3, 4, QuantEntry::Beat, NoteType::Normal)), 40);
    // The tempo counts quarter notes: 120 of them are 240 eighths a minute, and 240 / 6 gives 40
    // bars.
    EXPECT_DOUBLE_EQ(BarsPerMinuteFromTempo(At(120, 6, 8, QuantEntry::Beat, NoteType::Normal)), 40);
}

TEST(TimingState, metronomePeriodPerBeatOrPerQuantizeStep) {
    TimingState s = At(120, 4, 4, QuantEntry::Half, NoteType::Normal);
    EXPECT_DOUBLE_EQ(MetronomePeriod(s, false), 500);
    // With true the period is the quantized step, here half of the 500 ms beat.
    EXPECT_DOUBLE_EQ(MetronomePeriod(s, true), 250);
}

TEST(TimingState, quantBaseOfBarFollowsTheNumerator) {
    EXPECT_DOUBLE_EQ(QuantBaseFor(QuantEntry::Bar, 5), 5);
    EXPECT_DOUBLE_EQ(QuantFactorFor(NoteType::Triplet, 5), 10.0 / 3);
    EXPECT_DOUBLE_EQ(QuantBaseFor(QuantEntry::TwoBar, 3), 6);
    // The leading blank belongs to the entry's text, so "Bar" without it matches nothing.
    EXPECT_EQ(QuantEntryFromText(" Bar"), QuantEntry::Bar);
    EXPECT_EQ(QuantEntryFromText("Bar"), std::nullopt);
    EXPECT_EQ(NoteTypeFromText("Dotted"), NoteType::Dotted);
}

TEST(TimingState, normaliseBeatValue) {
    // This is not rounding to the nearest power of two: 3 stays 3, 5 goes up to 8, yet 7 goes down
    // to 4 and 15 to 8. Large inputs must be judged before they are narrowed, as 40000 would turn
    // negative in an int16_t and end up as 1.
    std::pair<std::int64_t, std::int16_t> cases[] = {
        {0, 1},  {-4, 1},  {1, 1},   {2, 2},    {3, 3},      {4, 4},
        {5, 8},  {6, 8},   {7, 4},   {8, 8},    {9, 16},     {14, 16},
        {15, 8}, {16, 16}, {17, 16}, {100, 16}, {40000, 16}, {INT64_MAX, 16},
    };
    for (auto [in, out] : cases) EXPECT_EQ(NormaliseBeatValue(in), out) << in;
}

TEST(TimingState, clampBeatsPerBar) {
    // Halves go to the even neighbour, so 4.5 gives 4 and 5.5 gives 6, within the limits 1 and 17.
    // Infinity has to meet the upper limit before any conversion, because it has no integer value.
    std::pair<double, std::int16_t> cases[] = {
        {0, 1}, {-3, 1}, {18, 17}, {4.5, 4}, {5.5, 6}, {17, 17}, {HUGE_VAL, 17},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ClampBeatsPerBar(in), out) << in;
}

TEST(TimingState, secondsLabelsDoubleTheRoundedFirstLabel) {
    TimingState s;
    s.DelayMs = 1000.0 / 3;
    // The second label is twice the rounded 0.33; doubling the delay itself first would give 0.67.
    EXPECT_EQ(SecondsLabels(s), std::make_pair(std::string("0.33"), std::string("0.66")));
    s.DelayMs = 500;
    EXPECT_EQ(SecondsLabels(s), std::make_pair(std::string("0.50"), std::string("1.00")));
}

TEST(TimingState, quantizeCaption) {
    struct Case {
        std::int16_t beats, value;
        QuantEntry entry;
        NoteType type;
        const char* prefix;
        const char* unit;
    } cases[] = {
        {4, 4, QuantEntry::Beat, NoteType::Normal, "Normal", "1/4 Beat "},
        {4, 1, QuantEntry::Beat, NoteType::Normal, "Normal", "Beat "},
        {4, 2, QuantEntry::Two, NoteType::Dotted, "Dotted", "1 Beat "},
        {4, 16, QuantEntry::Three, NoteType::Triplet, "Triplet", "3/16 Beats"},
        {4, 8, QuantEntry::Eighth, NoteType::Normal, "Normal", "1/64 Beat"},
        {5, 4, QuantEntry::Bar, NoteType::Triplet, " 0.666", "Bar "},
        {5, 4, QuantEntry::Bar, NoteType::Dotted, " 1.5", "Bar "},
        {5, 4, QuantEntry::Bar, NoteType::Normal, "Normal", "Bar "},
        {3, 4, QuantEntry::TwoBar, NoteType::Normal, " 2", "Bars "},
        {3, 4, QuantEntry::TwoBar, NoteType::Dotted, " 3", "Bars "},
        {3, 4, QuantEntry::TwoBar, NoteType::Triplet, "1.333", "Bars "},
        {4, 3, QuantEntry::Half, NoteType::Normal, "Normal", "previous"},
    };
    // For note entries the unit is a fraction of a whole note: Eighth in 4/8 is 1/8 x 1/8 = 1/64.
    // For bars the prefix carries the multiplier, so two dotted bars show 2 x 1.5 = 3. A beat
    // value of 3 has no caption of its own and keeps the unit passed in.
    for (const auto& c : cases) {
        auto [prefix, unit] =
            QuantizeCaption(At(120, c.beats, c.value, c.entry, c.type), "previous");
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(unit, c.unit);
    }
    // A state left at its defaults gives an empty prefix, not "Normal".
    TimingState none;
    EXPECT_EQ(QuantizeCaption(none, "x").first, "");
}

TEST(TimingState, samplesPerDelay) {
    TimingState s;
    s.DelayMs = 500;
    // The rate is in kHz, which equals samples per millisecond: 500 x 44.1 = 22050.
    EXPECT_EQ(SamplesPerDelay(s, 44.1), "22050.00");
    s.DelayMs = 1000.0 / 3;
    EXPECT_EQ(SamplesPerDelay(s, 44.1), "14700.00");
}

TEST(TimingState, tempoRangeRules) {
    struct Case {
        const char* text;
        TempoVerdict verdict;
    } cases[] = {
        {"700", TempoVerdict::Accept},       {"1", TempoVerdict::Accept},
        {"9999", TempoVerdict::Accept},      {"10000", TempoVerdict::ResetHigh},
        {"0.5", TempoVerdict::ResetLow},     {"0", TempoVerdict::ResetLow},
        {"-5", TempoVerdict::ResetLow},      {"", TempoVerdict::ResetError},
        {"abc", TempoVerdict::ResetError},   {"12a", TempoVerdict::Ignore},
        {"99999a", TempoVerdict::ResetHigh}, {"1e309", TempoVerdict::ResetHigh},
        {"-1e309", TempoVerdict::ResetLow},
    };
    // The leading number counts even with letters after it: "99999a" is too high and resets, while
    // "12a" is within range and is only ignored.
    for (const auto& c : cases) EXPECT_EQ(CheckTempoText(c.text).verdict, c.verdict) << c.text;
    // 400 nines are beyond a double, yet they must count as too high and not as an error.
    EXPECT_EQ(CheckTempoText(std::string(400, '9')).verdict, TempoVerdict::ResetHigh);
    EXPECT_EQ(CheckTempoText(std::string(400, '9') + "x").verdict, TempoVerdict::ResetHigh);
    EXPECT_DOUBLE_EQ(CheckTempoText(" 125 ").value, 125);
}

TEST(TimingState, delayRangeRules) {
    struct Case {
        const char* text;
        DelayVerdict verdict;
    } cases[] = {
        {"500", DelayVerdict::Accept},       {"1", DelayVerdict::Accept},
        {"99999", DelayVerdict::Accept},     {"100000", DelayVerdict::OutOfRange},
        {"0.5", DelayVerdict::OutOfRange},   {"-5", DelayVerdict::OutOfRange},
        {"", DelayVerdict::NotNumeric},      {"3a", DelayVerdict::NotNumeric},
        {"1e309", DelayVerdict::OutOfRange},
    };
    // Unlike for the tempo, trailing letters make the text not numeric whatever number leads it. A
    // number beyond a double is still a number, only out of range.
    for (const auto& c : cases) EXPECT_EQ(CheckDelayText(c.text), c.verdict) << c.text;
}
