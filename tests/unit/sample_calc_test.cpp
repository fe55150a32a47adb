/*
 * Checks the arithmetic of a sample calculator: a note entry becomes a pitch, a pitch and a rate
 * give samples per cycle, a length and a rate give a total, and a typed step moves a note entry.
 * Entries are positions in NoteList, with the end marker for a pitch that matches no note. Text
 * parsers return an empty optional for input they refuse, which the case tables write as 0,
 * nullptr or -1. How strict they are differs from box to box, so one parser can't replace another.
 */
#include "logic/tools/sample_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "logic/midi/midi_lists.h"

using namespace tempolan;

// Each lower octave halves the whole number of the top one. C3 is six octaves below C9, so 16744 /
// 64 = 261.625, shown as "261.63". Dividing by a power of two is exact in a float here, which is
// why the pitches can be compared without a tolerance.
TEST(SampleCalc, notePitchesComeFromTheTopOctaveAsWholeNumbers) {
    struct Case {
        int entry;
        const char* name;
        float pitch;
        const char* shown;
    } cases[] = {
        {0, " A -2", 13.75f, "13.75"},                                            // 14080 / 1024
        {1, "    Bb -2", 14.5664062f, "14.57"}, {51, " C3", 261.625f, "261.63"},  // halves upwards
        {58, " G3", 391.875f, "391.88"},        {60, " A3", 440.0f, "440.00"},
        {72, " A4", 880.0f, "880.00"},          {112, "    C#8", 8868.0f, "8868.00"},
        {123, " C9", 16744.0f, "16744.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoteList()[static_cast<std::size_t>(c.entry)], c.name);
        EXPECT_EQ(NotePitch(c.entry), c.pitch) << c.name;
        EXPECT_EQ(ShownPitch(c.entry), c.shown) << c.name;
    }
}

// Every note's shown pitch, read back, finds that note and no other; any other pitch finds
// the end marker.
TEST(SampleCalc, aShownPitchFindsItsNote) {
    for (int entry = 0; entry <= kHighestNoteEntry; ++entry)
        EXPECT_EQ(NoteEntryForPitch(std::stof(ShownPitch(entry))), entry) << entry;
    // The lookup matches the shown value, not the computed one: 261.625 is the true pitch of entry
    // 51, yet only 261.63 finds it. There is no search for the nearest note either, as 440.01
    // shows.
    for (float pitch : {261.625f, 300.0f, 1.0f, 440.01f, 20000.0f})
        EXPECT_EQ(NoteEntryForPitch(pitch), kNoteListEndMarker) << pitch;
}

// The rate is in thousands per second: 44.1 * 1000 / 440 = 100.227, shown as "100.23".
TEST(SampleCalc, samplesPerCycleInSinglePrecision) {
    struct Case {
        float rate;
        float pitch;
        const char* samples;
    } cases[] = {
        {44.1f, 440.0f, "100.23"},  {44.1f, 261.63f, "168.56"}, {44.1f, 391.88f, "112.53"},
        {44.1f, 16744.0f, "2.63"},  {44.1f, 300.0f, "147.00"},  {44.1f, 1.0f, "44100.00"},
        {48.0f, 13.75f, "3490.91"}, {7.0f, 16744.0f, "0.42"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SamplesPerCycle(c.rate, c.pitch), c.samples) << c.rate << " " << c.pitch;
}

// The leading number counts, so "12abc" is 12 and "4,5" is 4. A value below 1 is refused, and so
// is one beyond the range of a float: "1e38" fits, "1e39" does not. A leading blank is skipped but
// a leading line break is not.
TEST(SampleCalc, pitchTextGivesAPitchOfOneHertzOrMore) {
    const std::string digits400(400, '9');
    struct Case {
        std::string text;
        float pitch;  // 0: none, the box becomes "1"
    } cases[] = {
        {"440.00", 440.0f}, {"261.63", 261.63f}, {"1", 1.0f},    {"12abc", 12.0f}, {"4,5", 4.0f},
        {" 300", 300.0f},   {"0.5", 0},          {"0", 0},       {"", 0},          {"abc", 0},
        {"-5", 0},          {"1e309", 0},        {digits400, 0}, {"1e39", 0},      {"\n440", 0},
        {"1e38", 1e38f},
    };
    for (const Case& c : cases) {
        const std::optional<float> pitch = PitchFromText(c.text);
        if (c.pitch == 0)
            EXPECT_FALSE(pitch) << c.text;
        else
            EXPECT_EQ(pitch, c.pitch) << c.text;
    }
}

// A typed rate is taken only when the whole text is a usable number.
TEST(SampleCalc, typedSampleRates) {
    const std::string digits400(400, '9');
    // Unlike a pitch, a rate may be zero or negative, so code that divides by it can't rely on
    // this parser to keep zero out. "1e39" would fit a double but is refused because the result is
    // a float.
    struct Case {
        std::string text;
        std::optional<float> rate;  // nothing: ignored
    } cases[] = {
        {"44.100", 44.1f},
        {"48", 48.0f},
        {" 22.05 ", 22.05f},
        {"96.", 96.0f},
        {"1e2", 100.0f},
        {"-44.1", -44.1f},
        {"0", 0.0f},  // any number is a rate
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"44,1", std::nullopt},
        {"48k", std::nullopt},
        {"1e309", std::nullopt},
        {digits400, std::nullopt},
        {"1e39", std::nullopt},
        {"48\n", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SampleRateFromText(c.text), c.rate) << c.text;
    // Checks only that each listed text parses, so a new list entry must be a plain number without
    // a unit.
    for (const char* listed : kSampleRateTexts) EXPECT_TRUE(SampleRateFromText(listed)) << listed;
}

// The total is seconds times rate times 1000: 1.5 * 44.056 * 1000 = 66084. The length must be
// numeric as a whole, but may be negative. "1e306" is a finite length, yet times 100000 it
// overflows, so there is no total.
TEST(SampleCalc, totalSamplesInALength) {
    const std::string digits400(400, '9');
    struct Case {
        std::string length;
        const char* rate;
        const char* total;  // nullptr: not a length
    } cases[] = {
        {"1.00", "44.100", "44100"},    {"2", "44.100", "88200"},
        {"1.5", "44.056", "66084"},     {"0.333", "44.100", "14685.3"},
        {"1.00\n", "44.100", "44100"},  // blanks and line breaks around are allowed
        {" 3 ", "48.000", "144000"},    {"0", "44.100", "0"},
        {"1e300", "100.000", "1E+305"}, {"", "44.100", nullptr},
        {"abc", "44.100", nullptr},     {"1,5", "44.100", nullptr},
        {"2s", "44.100", nullptr},      {"-2", "44.100", "-88200"},
        {"1e309", "44.100", nullptr},   {digits400, "44.100", nullptr},
        {"1e306", "100.000", nullptr},  // no finite count
    };
    for (const Case& c : cases) {
        const std::optional<std::string> total = TotalSamples(c.length, c.rate);
        // The null case has to be split off first, because building a std::string from a null
        // pointer is undefined.
        if (!c.total)
            EXPECT_FALSE(total) << c.length;
        else
            EXPECT_EQ(total, std::string(c.total)) << c.length;
    }
}

// The leading number is rounded with halves to even, so 2.5 gives 2 and 3.5 gives 4. It is then
// held within the 16-bit range, which also turns an infinite value into 32767.
TEST(SampleCalc, transposeStepAndSpin) {
    struct Case {
        const char* text;
        int jump;
    } cases[] = {
        {"0", 0}, {"12", 12}, {"2.5", 2},       {"3.5", 4},         {"-7", -7},       {"abc", 0},
        {"", 0},  {"5x", 5},  {"40000", 32767}, {"-40000", -32768}, {"1e309", 32767},
    };
    for (const Case& c : cases) EXPECT_EQ(TransposeJumpFrom(c.text), c.jump) << c.text;

    // The spin button moves between 0 and 121.
    EXPECT_EQ(SpinUpStep(0), 1);
    EXPECT_EQ(SpinUpStep(120), 121);
    // At the limit the result is empty rather than the unchanged step. Only the limit ahead is
    // checked: -5 may still go up to -4 but not down.
    EXPECT_FALSE(SpinUpStep(121));
    EXPECT_EQ(SpinUpStep(-5), -4);
    EXPECT_EQ(SpinDownStep(1), 0);
    EXPECT_FALSE(SpinDownStep(0));
    EXPECT_FALSE(SpinDownStep(-5));

    EXPECT_EQ(TransposeButtonColours(0).down, 0x808080);
    EXPECT_EQ(TransposeButtonColours(0).up, 0x808080);
    EXPECT_EQ(TransposeButtonColours(-3).down, 0x000080);
    EXPECT_EQ(TransposeButtonColours(12).up, 0x004000);
}

// The jump is added for up and subtracted for down, so a negative step with up moves down: 60 - 12
// = 48. A target must lie in 0 to 123: 60 + 63 just fits, while 60 + 64 would land on the end
// marker. The marker may be the start, though, and 124 - 1 gives 123. Text without a number counts
// as a jump of 0.
TEST(SampleCalc, transposeTargets) {
    struct Case {
        int entry;
        const char* step;
        bool up;
        int target;  // -1: out of range
    } cases[] = {
        {60, "12", true, 72},    {60, "12", false, 48},    {60, "64", true, -1},
        {60, "63", true, 123},   {60, "60", false, 0},     {60, "61", false, -1},
        {60, "-12", true, 48},   {60, "0", true, 60},      {60, "2.5", true, 62},
        {124, "0", true, -1},    {124, "0", false, -1},    {124, "1", false, 123},
        {124, "124", false, 0},  {124, "125", false, -1},  {60, "40000", true, -1},
        {60, "1e309", true, -1}, {60, "-1e309", true, -1}, {60, "abc", true, 60},
    };
    for (const Case& c : cases) {
        const std::optional<int> target = TransposeTarget(c.entry, c.step, c.up);
        // -1 can mean "no target" because no valid entry is negative.
        EXPECT_EQ(target.value_or(-1), c.target) << c.entry << (c.up ? " up " : " down ") << c.step;
    }
}
