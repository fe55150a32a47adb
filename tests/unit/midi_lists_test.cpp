/*
 * Pins the lookup tables and text rules behind the MIDI setup, mostly by walking literal cases and
 * printing the one that failed. A list position is the key that ties the note tests together:
 * NoteList turns it into the text shown and NoteNumberAt into the number sent. The defaults test
 * then uses both on the same entries, so list and numbering can't drift apart unnoticed. Velocity
 * text takes a separate path, from what was typed to what the box keeps. No test shares state with
 * another, so their order doesn't matter.
 */
#include "logic/midi/midi_lists.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

using namespace tempolan;

// The blanks are part of each expected text: one before a natural and four before a sharp or flat.
// A negative octave has one more blank before its minus sign, so " B -1" at position 14 is
// followed by " C0" at 15. The 125 entries are positions 0 to 123 for notes, then the end marker
// at 124.
TEST(NoteList, namesEachPositionWithItsExactBlanks) {
    ASSERT_EQ(NoteList().size(), 125u);
    struct Case {
        int position;
        std::string_view text;
    } cases[] = {
        {0, " A -2"},  {1, "    Bb -2"}, {2, " B -2"},       {3, " C -1"},    {4, "    C# -1"},
        {14, " B -1"}, {15, " C0"},      {16, "    C#0"},    {25, "    Bb0"}, {40, "    C#2"},
        {51, " C3"},   {55, " E3"},      {60, " A3"},        {63, " C4"},     {65, " D4"},
        {70, " G4"},   {72, " A4"},      {74, " B4"},        {79, " E5"},     {105, "    F#7"},
        {122, " B8"},  {123, " C9"},     {124, "  = = =  "},
    };
    for (const auto& c : cases) EXPECT_EQ(NoteList()[c.position], c.text) << c.position;
}

TEST(NoteList, startsEveryOctaveAtCAndHoldsNoNameTwice) {
    for (int octave = -1; octave <= 9; ++octave) {
        const std::string c =
            octave < 0 ? " C " + std::to_string(octave) : " C" + std::to_string(octave);
        // The list starts with A, Bb and B of octave -2, hence the offset of 3. Octave 4 gives (4
        // + 1) * 12 + 3 = 63, which is " C4".
        EXPECT_EQ(NoteList()[(octave + 1) * 12 + 3], c);
    }
    // The set compares the characters, not the addresses, so two entries with the same text would
    // collapse into one and make it smaller than the list.
    const std::set<std::string_view> distinct(NoteList().begin(), NoteList().end());
    EXPECT_EQ(distinct.size(), NoteList().size());
}

// The result is a plain subtraction without clamping: 63 gives 60, while positions 0 to 2 lie
// below note 0 and give negative numbers. Code that sends a note has to handle those and the end
// marker's 121 itself.
TEST(NoteList, positionMinusThreeIsTheNoteSent) {
    struct Case {
        int position;
        int note;
    } cases[] = {
        {0, -3},
        {2, -1},
        {3, 0},
        {40, 37},
        {63, 60},
        {123, 120},
        {kNoteListEndMarker, 121},  // end marker
        {-1, -4},                   // a box whose text was typed over has no chosen entry
    };
    for (const auto& c : cases) EXPECT_EQ(NoteNumberAt(c.position), c.note) << c.position;
}

// Positions count from 0 in each mode, but NumbersFrom01 shows the position plus one: position 9
// is "Patch 09" in one numbered mode and "Voice 10" in the other. Numbers below ten are padded to
// two digits, larger ones are not padded.
TEST(PatchList, eachModeShowsItsEntriesByPosition) {
    struct Case {
        PatchListMode mode;
        int position;
        std::string_view text;
    } cases[] = {
        {PatchListMode::GeneralMidi, 0, "Acoustic Grand Piano"},
        {PatchListMode::GeneralMidi, 5, "Electric piano 2"},
        {PatchListMode::GeneralMidi, 46, "Harp / Orch. Stings"},
        {PatchListMode::GeneralMidi, 87, "Bass & Lead"},
        {PatchListMode::GeneralMidi, 127, "Gunshot"},
        {PatchListMode::GeneralMidi, 128, "GM Drums"},
        {PatchListMode::GeneralMidi, 135, "Orchestral Percussion"},
        {PatchListMode::NumbersFrom00, 0, "Patch 00"},
        {PatchListMode::NumbersFrom00, 9, "Patch 09"},
        {PatchListMode::NumbersFrom00, 10, "Patch 10"},
        {PatchListMode::NumbersFrom00, 100, "Patch 100"},
        {PatchListMode::NumbersFrom00, 136, "Patch 136"},
        {PatchListMode::NumbersFrom01, 0, "Voice 01"},
        {PatchListMode::NumbersFrom01, 8, "Voice 09"},
        {PatchListMode::NumbersFrom01, 9, "Voice 10"},
        {PatchListMode::NumbersFrom01, 99, "Voice 100"},
        {PatchListMode::NumbersFrom01, 136, "Voice 137"},
    };
    for (const auto& c : cases) {
        const auto list = PatchList(c.mode);
        // ASSERT rather than EXPECT: a list that is too short must end the test before the next
        // line indexes past its end.
        ASSERT_LT(c.position, static_cast<int>(list.size())) << c.text;
        EXPECT_EQ(list[c.position], c.text);
    }
}

// The numbered lists are one entry longer than the General MIDI list, so position 136 exists in
// them but not there. Mode values 0 and 4 give an empty list, which must not be indexed.
TEST(PatchList, sizesAndUnknownMode) {
    EXPECT_EQ(PatchList(PatchListMode::GeneralMidi).size(), 136u);
    EXPECT_EQ(PatchList(PatchListMode::NumbersFrom00).size(), 137u);
    EXPECT_EQ(PatchList(PatchListMode::NumbersFrom01).size(), 137u);
    EXPECT_TRUE(PatchList(static_cast<PatchListMode>(0)).empty());
    EXPECT_TRUE(PatchList(static_cast<PatchListMode>(4)).empty());

    const auto gm = PatchList(PatchListMode::GeneralMidi);
    const std::set<std::string_view> distinct(gm.begin(), gm.end());
    EXPECT_EQ(distinct.size(), gm.size());
    for (const auto name : gm) EXPECT_FALSE(name.empty());
}

TEST(MidiSetupDefaults, clicksStartOnChannel10WithC4AndCSharp2) {
    const MidiSetup setup;
    // The stored channel counts from 0 and the text from 1, so 9 and "10" mean the same channel.
    EXPECT_EQ(setup.ClickChannel, 9);
    EXPECT_EQ(kDefaultChannelText, "10");
    EXPECT_EQ(setup.PatchListMode, PatchListMode::GeneralMidi);

    // The default entries are list positions, not note numbers: " C4" is entry 63 and is sent as
    // 60.
    EXPECT_EQ(NoteList()[kDefaultDownbeatEntry], " C4");
    EXPECT_EQ(NoteNumberAt(kDefaultDownbeatEntry), 60);
    EXPECT_EQ(kDefaultDownbeatVelocityText, "100");
    EXPECT_EQ(NoteList()[kDefaultCountEntry], "    C#2");
    EXPECT_EQ(NoteNumberAt(kDefaultCountEntry), 37);
    EXPECT_EQ(kDefaultCountVelocityText, "90");
}

// The leading number decides. From 127 up the text becomes "127"; at zero or below, or without a
// number, it becomes "0". Anything between is kept exactly as typed, so "12a" and " 64" keep their
// letter and blank.
TEST(VelocityText, keepsTheBoxWithin0To127AndSettles) {
    struct Case {
        std::string_view typed;
        std::string_view kept;
    } cases[] = {
        {"200", "127"}, {"127", "127"}, {"128", "127"}, {"127.5", "127"}, {"127abc", "127"},
        {"126", "126"}, {"-5", "0"},    {"", "0"},      {"abc", "0"},     {"0", "0"},
        {"-0", "0"},    {"1", "1"},     {"12a", "12a"}, {" 64", " 64"},   {"0.5", "0.5"},
    };
    for (const auto& c : cases) {
        const std::string kept = CorrectedVelocityText(c.typed);
        EXPECT_EQ(kept, c.kept) << '"' << c.typed << '"';
        // Writing the kept text runs the rule again; it must leave it alone.
        EXPECT_EQ(CorrectedVelocityText(kept), kept) << '"' << c.typed << '"';
    }
}
