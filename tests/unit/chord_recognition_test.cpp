/*
 * Checks chord naming against a second rule list spelled out here, then the note counters that
 * feed it. The helpers turn note names into pitch class sets, and OracleRules expands chord groups
 * over their roots into one ordered list that is compared with the program's table entry by entry.
 * OracleName walks that list forward, and its answer is compared with the program's for each
 * possible set of held notes. The ChordMemory tests send Note On and Note Off messages and follow
 * the counter per pitch class through presses, stray releases, periodic checks and resets.
 */
#include "logic/midi/chord_recognition.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

using namespace tempolan;

namespace {

// A note name as musicians write it ("C", "F#", "Bb") read into its pitch class, letter and
// accidental, apart from the program's own spelling table.
struct SpelledNote {
    // 0 to 11 with C as 0. The letter stays as written, so "Bb" has pitch class 10 but letter "B".
    int pitchClass;
    std::string letter;
    Accidental accidental;
};

SpelledNote Spell(std::string_view name) {
    // A letter's position in this string is its pitch class, the blanks standing for the black
    // keys: E is at 4, F at 5, B at 11. The name must begin with a capital A to G, since the
    // result of find is used unchecked.
    static const std::string kLetters = "C D EF G A B";
    SpelledNote n{static_cast<int>(kLetters.find(name[0])), std::string(1, name[0]),
                  Accidental::None};
    if (name.size() > 1 && name[1] == '#') n = {n.pitchClass + 1, n.letter, Accidental::Sharp};
    // Adding 11 lowers by a semitone without going negative before the modulo: B is 11, so Bb is
    // 22 % 12 = 10.
    if (name.size() > 1 && name[1] == 'b') n = {n.pitchClass + 11, n.letter, Accidental::Flat};
    n.pitchClass %= 12;
    return n;
}

std::vector<std::string> Words(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Bit n stands for pitch class n, so "C E G" gives bits 0, 4 and 7, or 0x91. Repeated notes merge,
// and an empty text gives 0.
PitchClassSet SetOf(std::string_view notes) {
    PitchClassSet set = 0;
    for (const auto& n : Words(notes))
        set = static_cast<PitchClassSet>(set | (1u << Spell(n).pitchClass));
    return set;
}

// The rule list read straight off the program's table of chord groups: each group's intervals
// above each of its roots, in the order written there.
struct OracleRule {
    std::vector<int> pitchClasses;
    std::string root;
    Accidental accidental;
    std::string quality;
};

std::vector<OracleRule> OracleRules() {
    // Root order decides ties within a group, because the later rule wins: C D# F# A fits "dim" on
    // C, D#, F# and A, and is named after A.
    const std::string fromC = "C C# D D# E F F# G G# A Bb B";
    const struct {
        std::vector<int> intervals;
        std::string quality;
        std::string roots;
    } groups[] = {
        {{0}, "", "C D E F G A B C# D# F# G# Bb"},
        {{0, 7}, "", "F F# G G# A Bb B C C# D D# E"},
        {{0, 3}, "min", fromC},
        {{0, 3, 10}, "min7'", fromC},
        {{0, 3, 6}, "dim", fromC},
        {{0, 4, 6}, "dim5", fromC},
        {{0, 4, 8}, "Aug", "C D G A"},
        {{0, 5, 7}, "sus4", fromC},
        {{0, 4, 7}, "", fromC},
        {{0, 3, 7}, "min", fromC},
        {{0, 4, 10}, "7", fromC},
        {{0, 4, 7, 9}, "6", fromC},
        {{0, 4, 7, 11}, "Maj7", fromC},
        {{0, 5, 7, 10}, "7 sus4", fromC},
        {{0, 3, 7, 10}, "min7", fromC},
        {{0, 3, 6}, "dim", fromC},
        {{0, 4, 6, 11}, "Mj7b5", fromC},
        {{0, 4, 6, 10}, "7 b5", fromC},
        {{0, 3, 7, 11}, "m M7", fromC},
    };
    // The order is group by group, then root by root, and it carries meaning. "dim" stands in the
    // list twice for that reason: its second place, after the sevenths, lets E dim override C 7
    // when C E G Bb is held. Eighteen groups of 12 roots and "Aug" with 4 make 220 rules.
    std::vector<OracleRule> rules;
    for (const auto& g : groups) {
        for (const auto& rootName : Words(g.roots)) {
            const SpelledNote root = Spell(rootName);
            OracleRule rule{{}, root.letter, root.accidental, g.quality};
            if (g.quality == "min7'" && rootName == "F") rule.quality = "min7";
            // Wraps past the octave: "7" on Bb gives 10, 14 % 12 = 2 and 20 % 12 = 8.
            for (int interval : g.intervals)
                rule.pitchClasses.push_back((root.pitchClass + interval) % 12);
            rules.push_back(rule);
        }
    }
    return rules;
}

// Every rule in turn, the last one whose pitch classes are all held giving the name.
ChordName OracleName(const std::vector<OracleRule>& rules, PitchClassSet held) {
    // A rule fits when its notes are among those held; extra notes do not rule it out. With C E G
    // held, the single notes, the fifth on C and "min" on E fit too, but the major triad on C
    // comes later and replaces them.
    const OracleRule* last = nullptr;
    for (const auto& rule : rules) {
        bool all = true;
        for (int pc : rule.pitchClasses) all = all && ((held >> pc) & 1u) != 0;
        if (all) last = &rule;
    }
    // Reached only with nothing held, since the first group has a single-note rule for each of the
    // 12 pitch classes.
    if (last == nullptr) return {};
    return {last->root, last->accidental, last->quality};
}

// Status bytes for the first channel; the channel number is added to them. Notes count semitones
// with C at multiples of 12, so kD4 is 62 % 12 = 2 and kBb4 is 70 % 12 = 10.
constexpr int kNoteOff = 128;
constexpr int kNoteOn = 144;
constexpr int kC3 = 48, kC4 = 60, kD4 = 62, kBb4 = 70;

}  // namespace

TEST(ChordRules, areTheNineteenGroupsRootByRootInOrder) {
    const auto oracle = OracleRules();
    // Must stop the test on a mismatch, because the loop below indexes the program's table by the
    // oracle's size.
    ASSERT_EQ(oracle.size(), static_cast<std::size_t>(kChordRuleCount));
    for (std::size_t i = 0; i < oracle.size(); ++i) {
        PitchClassSet set = 0;
        for (int pc : oracle[i].pitchClasses) set = static_cast<PitchClassSet>(set | (1u << pc));
        EXPECT_EQ(ChordRules()[i].PitchClasses, set) << "rule " << i;
        EXPECT_EQ(ChordRules()[i].Name,
                  (ChordName{oracle[i].root, oracle[i].accidental, oracle[i].quality}))
            << "rule " << i;
    }
}

TEST(ChordNaming, heldSetsGiveTheNamesTheRuleOrderProduces) {
    const auto None = Accidental::None, Sharp = Accidental::Sharp, Flat = Accidental::Flat;
    const struct {
        std::string_view held;
        ChordName name;
    } cases[] = {
        {"", {}},
        {"Bb", {"B", Flat, ""}},
        {"C# F G#", {"C", Sharp, ""}},  // sharp roots
        {"C E G", {"C", None, ""}},     // beats its parts: E-G "min", C-G a fifth
        {"C E", {"E", None, ""}},       // no rule of its own: the later single note
        {"E B", {"E", None, ""}},
        {"A E", {"A", None, ""}},
        {"C G D", {"G", None, "sus4"}},  // stacked fifths
        {"B D# F", {"B", None, "dim5"}},
        {"F G# D#", {"F", None, "min7"}},  // F's "min7" has no apostrophe
        {"C D# Bb", {"C", None, "min7'"}},
        {"E G# C", {"C", None, "Aug"}},  // augmented triads only on C, D, G, A
        {"C# F A", {"A", None, "Aug"}},
        {"C E Bb", {"C", None, "7"}},
        {"C E G A", {"A", None, "min7"}},  // the sixth as its relative minor seventh
        {"C E G Bb", {"E", None, "dim"}},  // group 16's diminished triad after the sevenths
        {"C D# F# Bb", {"C", None, "dim"}},
        {"C D# F# A", {"A", None, "dim"}},
        {"C F G Bb", {"C", None, "7 sus4"}},
        {"C E G B", {"C", None, "Maj7"}},
        {"C E G B D", {"E", None, "min7"}},
        {"C E F# B", {"C", None, "Mj7b5"}},
        {"D F# G# C", {"G", Sharp, "7 b5"}},  // also G# C D F#: the later root wins
        {"C D# G B", {"C", None, "m M7"}},
        {"C C# D D# E F F# G G# A Bb B", {"B", None, "m M7"}},
    };
    for (const auto& c : cases) EXPECT_EQ(NameChord(SetOf(c.held)), c.name) << c.held;
}

TEST(ChordNaming, everyHeldSetNamedAsAForwardWalkOfTheRulesNamesIt) {
    const auto rules = OracleRules();
    ChordMemory memory;
    for (unsigned set = 0; set <= kAllPitchClasses; ++set) {
        // One memory serves every set, so without this the presses of earlier sets would still
        // count as held.
        memory.ResetDisplayMemory();
        for (int pc = 0; pc < 12; ++pc)
            if ((set >> pc) & 1u) memory.GetInNote(kNoteOn, kC4 + pc);
        const ChordReading reading = memory.MidiChordSort();
        ASSERT_EQ(reading.Held, set);
        ASSERT_EQ(reading.Name, OracleName(rules, static_cast<PitchClassSet>(set)))
            << "set " << set;
    }
}

class ChordMemoryTest : public ::testing::Test {
  protected:
    NoteTaken On(int note) { return memory.GetInNote(kNoteOn, note); }
    NoteTaken Off(int note) { return memory.GetInNote(kNoteOff, note); }
    // The counter is signed: presses minus releases, below zero after a stray release.
    int Count(int pitchClass) const {
        return memory.NoteCounts()[static_cast<std::size_t>(pitchClass)];
    }

    ChordMemory memory;
};

TEST_F(ChordMemoryTest, keysOfOnePitchClassAddUpAcrossOctaves) {
    On(kC3);
    On(kC4);
    // Two presses bring C to 2 and this release back to 1, so C is still held.
    const NoteTaken taken = Off(kC3);
    EXPECT_EQ(Count(0), 1);
    EXPECT_EQ(taken.Chord.Held, 0b1);
    EXPECT_EQ(taken.Chord.Name, (ChordName{"C", Accidental::None, ""}));
}

TEST_F(ChordMemoryTest, everyChannelsNoteOnPressesAndNoteOffReleases) {
    // The velocity is not passed at all, so a Note On of velocity 0 is a press like any other.
    for (int channel = 0; channel < 16; ++channel) {
        EXPECT_TRUE(memory.GetInNote(kNoteOn + channel, kD4).NoteOn);
        EXPECT_EQ(Count(2), 1) << channel;
        EXPECT_FALSE(memory.GetInNote(kNoteOff + channel, kD4).NoteOn);
        EXPECT_EQ(Count(2), 0) << channel;
    }
}

TEST_F(ChordMemoryTest, lastNoteIsSpelledWithSharpsAndOutlivesTheRelease) {
    NoteTaken taken = On(kBb4);
    EXPECT_EQ(memory.LastNoteName(), "A#");
    EXPECT_EQ(taken.Chord.Name, (ChordName{"B", Accidental::Flat, ""}));

    taken = Off(kBb4);
    EXPECT_FALSE(taken.NoteOn);
    EXPECT_EQ(memory.LastNoteName(), "A#");
    EXPECT_EQ(taken.Chord.Held, 0);
    EXPECT_EQ(taken.Chord.Name, ChordName{});
}

TEST_F(ChordMemoryTest, strayNoteOffNeedsAnExtraNoteOnUntilTheNextCheck) {
    Off(kD4);
    EXPECT_EQ(Count(2), -1);
    NoteTaken taken = On(kD4);
    EXPECT_EQ(Count(2), 0);
    EXPECT_EQ(taken.Chord.Held, 0);
    EXPECT_EQ(taken.Chord.Name, ChordName{});
    // Takes the counter from 0 back to -1, so that the check has a negative value to clear. The
    // next press then reaches 1 and counts as held.
    Off(kD4);

    EXPECT_FALSE(memory.CheckNoteMemory());
    EXPECT_EQ(Count(2), 0);
    taken = On(kD4);
    EXPECT_EQ(taken.Chord.Held, 0b100);
    EXPECT_EQ(taken.Chord.Name, (ChordName{"D", Accidental::None, ""}));
}

TEST_F(ChordMemoryTest, moreThanEightOutstandingPressesAreResetAtTheNextCheck) {
    // Three presses each of C, C# and D make 9. Were the stray release below summed as -1, the
    // total would be 8, which is still kept.
    for (int i = 0; i < 9; ++i) On(kC4 + i % 3);
    Off(kD4 + 5);  // a negative counter is cleared before the sum, so it hides nothing
    EXPECT_TRUE(memory.CheckNoteMemory());
    EXPECT_EQ(memory.NoteCounts(), (std::array<std::int16_t, 12>{}));
    EXPECT_EQ(memory.CheckCount(), 0);
    EXPECT_EQ(memory.MidiChordSort().Held, 0);
    EXPECT_EQ(memory.MidiChordSort().Name, ChordName{});
}

TEST_F(ChordMemoryTest, eightPressesAreKeptUntilTheFifthCheck) {
    for (int i = 0; i < 8; ++i) On(kC4 + i);
    for (int check = 1; check <= 4; ++check) {
        EXPECT_FALSE(memory.CheckNoteMemory()) << check;
        EXPECT_EQ(memory.CheckCount(), check);
        EXPECT_EQ(memory.Held(), 0xFF);
    }
    // The fifth check resets whatever the sum is; the single press further down is dropped in the
    // same way.
    EXPECT_TRUE(memory.CheckNoteMemory());
    EXPECT_EQ(memory.CheckCount(), 0);
    EXPECT_EQ(memory.Held(), 0);

    // The count starts over: the next forced reset is five checks later.
    On(kC4);
    for (int check = 1; check <= 4; ++check) EXPECT_FALSE(memory.CheckNoteMemory()) << check;
    EXPECT_TRUE(memory.CheckNoteMemory());
}

TEST_F(ChordMemoryTest, resetClearsTheCountersOnly) {
    On(kC4);
    On(kC3);
    Off(kD4);
    // Two presses are within the limit, so this check resets nothing and leaves the check count at
    // 1 for the last expectation.
    memory.CheckNoteMemory();
    On(kBb4);
    memory.ResetDisplayMemory();
    EXPECT_EQ(memory.NoteCounts(), (std::array<std::int16_t, 12>{}));
    EXPECT_EQ(memory.MidiChordSort().Held, 0);
    EXPECT_EQ(memory.LastNoteName(), "A#");
    EXPECT_EQ(memory.CheckCount(), 1);  // only the check's own reset starts the count over
}

TEST_F(ChordMemoryTest, countersStopAtTheSixteenBitLimits) {
    // The counter must stop, not wrap: 40000 wrapped to sixteen bits is -25536, which would drop a
    // held C. Likewise -40000 would become 25536 and show D as held.
    for (int i = 0; i < 40000; ++i) On(kC4);
    EXPECT_EQ(Count(0), 32767);
    EXPECT_EQ(memory.Held(), 0b1);
    for (int i = 0; i < 40000; ++i) Off(kD4);
    EXPECT_EQ(Count(2), -32768);
    EXPECT_EQ(memory.Held(), 0b1);
}

// The quality is passed on as given, and no space trails when it is empty.
TEST(ChordNaming, spokenChord_readsTheSignAsAWordAndLeavesOutWhatIsEmpty) {
    EXPECT_EQ(SpokenChord({"C", Accidental::Sharp, "min7"}), "C sharp min7");
    EXPECT_EQ(SpokenChord({"B", Accidental::Flat, ""}), "B flat");
    EXPECT_EQ(SpokenChord({"G", Accidental::None, "maj"}), "G maj");
    EXPECT_EQ(SpokenChord({}), "");
}
