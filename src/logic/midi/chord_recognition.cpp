/*
 * Turns note messages into a held pitch-class set and finds its chord name in two tables built on
 * first use. The naming table is filled from the rule list, so a changed rule or group order
 * reaches every lookup through it. GetInNote updates one counter and its bit in the held set, then
 * names the result through MidiChordSort and NameChord. CheckNoteMemory is the periodic path that
 * clears the counters and the set together.
 */
#include "logic/midi/chord_recognition.h"

#include <initializer_list>
#include <limits>
#include <numeric>
#include <span>

namespace tempolan {

namespace {

// The intervals of a chord shape, in semitones above its root, as a set over root C.
constexpr PitchClassSet Intervals(std::initializer_list<int> semitones) {
    PitchClassSet set = 0;
    for (int s : semitones) set = static_cast<PitchClassSet>(set | (1u << s));
    return set;
}

// The views and spans refer to string literals and static arrays, so names copied out of the rules
// stay valid for the whole run.
struct RuleGroup {
    PitchClassSet intervals;
    std::string_view quality;
    std::span<const int> roots;  // pitch classes, in the group's order
};

// Later rules win, so with C and C sharp held alone the name is C sharp: the sharps and the flat
// come after the naturals.
constexpr int kSingleNoteRoots[] = {0, 2, 4, 5, 7, 9, 11, 1, 3, 6, 8, 10};
constexpr int kFifthRoots[] = {5, 6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4};
constexpr int kFromC[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// An augmented triad divides the octave evenly, so roots 0, 4 and 8 give the same set; these four
// roots cover all four distinct sets.
constexpr int kAugmentedRoots[] = {0, 2, 7, 9};
constexpr int kF = 5;

// The set of a chord shape moved up from C to a root.
PitchClassSet Transposed(PitchClassSet intervals, int root) {
    // Bits pushed past B wrap round to the bottom. The major triad {0, 4, 7} on root 7 gives bits
    // 7 and 11 from the left shift and bit 2 from the right shift: G, B, D.
    const unsigned moved = (unsigned{intervals} << root) | (unsigned{intervals} >> (12 - root));
    return static_cast<PitchClassSet>(moved & kAllPitchClasses);
}

std::array<ChordRule, kChordRuleCount> BuildRules() {
    // Group 16 repeats group 5: after the seventh chords, a diminished triad inside one wins.
    static constexpr RuleGroup kGroups[] = {
        {Intervals({0}), "", kSingleNoteRoots},
        {Intervals({0, 7}), "", kFifthRoots},
        {Intervals({0, 3}), "min", kFromC},
        {Intervals({0, 3, 10}), "min7'", kFromC},  // F gives "min7"
        {Intervals({0, 3, 6}), "dim", kFromC},
        {Intervals({0, 4, 6}), "dim5", kFromC},
        {Intervals({0, 4, 8}), "Aug", kAugmentedRoots},
        {Intervals({0, 5, 7}), "sus4", kFromC},
        {Intervals({0, 4, 7}), "", kFromC},
        {Intervals({0, 3, 7}), "min", kFromC},
        {Intervals({0, 4, 10}), "7", kFromC},
        {Intervals({0, 4, 7, 9}), "6", kFromC},
        {Intervals({0, 4, 7, 11}), "Maj7", kFromC},
        {Intervals({0, 5, 7, 10}), "7 sus4", kFromC},
        {Intervals({0, 3, 7, 10}), "min7", kFromC},
        {Intervals({0, 3, 6}), "dim", kFromC},
        {Intervals({0, 4, 6, 11}), "Mj7b5", kFromC},
        {Intervals({0, 4, 6, 10}), "7 b5", kFromC},
        {Intervals({0, 3, 7, 11}), "m M7", kFromC},
    };
    std::array<ChordRule, kChordRuleCount> rules{};
    std::size_t next = 0;
    for (const RuleGroup& group : kGroups) {
        for (int root : group.roots) {
            // The groups must yield exactly kChordRuleCount rules: 12 + 12 + 4 + 16 * 12 = 220.
            // One more makes at() throw; one fewer leaves an empty set at the end, which matches
            // everything and would blank every name.
            ChordRule& rule = rules.at(next++);
            rule.PitchClasses = Transposed(group.intervals, root);
            // This replaces the whole name, Quality included, so the quality has to be set
            // afterwards.
            rule.Name = RootName(root);
            rule.Name.Quality = group.quality == "min7'" && root == kF ? "min7" : group.quality;
        }
    }
    return rules;
}

// Rule number + 1 of the rule that names each held set; 0 for none.
std::array<std::uint8_t, 4096> BuildNamingTable() {
    const auto& rules = ChordRules();
    std::array<std::uint8_t, 4096> table{};
    for (unsigned held = 0; held < table.size(); ++held) {
        // Scanning from the end makes the first hit the last matching rule. C, E, G and B flat
        // contain the "7" rule on C, but the later repeat of the diminished group matches E, G, B
        // flat, so the name is E dim.
        for (int i = kChordRuleCount - 1; i >= 0; --i) {
            if ((rules[i].PitchClasses & ~held) == 0) {
                // The largest stored value is 220, which fits a byte. Only the empty set keeps 0,
                // since any single held note matches a rule.
                table[held] = static_cast<std::uint8_t>(i + 1);
                break;
            }
        }
    }
    return table;
}

const std::array<std::uint8_t, 4096>& NamingTable() {
    static const std::array<std::uint8_t, 4096> table = BuildNamingTable();
    return table;
}

}  // namespace

// pitchClass indexes both arrays unchecked and must be 0 to 11.
ChordName RootName(int pitchClass) {
    static constexpr std::string_view kLetters[12] = {"C", "C", "D", "D", "E", "F",
                                                      "F", "G", "G", "A", "B", "B"};
    static constexpr Accidental kAccidentals[12] = {
        Accidental::None,  Accidental::Sharp, Accidental::None,  Accidental::Sharp,
        Accidental::None,  Accidental::None,  Accidental::Sharp, Accidental::None,
        Accidental::Sharp, Accidental::None,  Accidental::Flat,  Accidental::None};
    return {kLetters[pitchClass], kAccidentals[pitchClass], {}};
}

const std::array<ChordRule, kChordRuleCount>& ChordRules() {
    static const std::array<ChordRule, kChordRuleCount> rules = BuildRules();
    return rules;
}

ChordName NameChord(PitchClassSet held) {
    // The mask keeps the index below the table's 4096 entries.
    const std::uint8_t rule = NamingTable()[held & kAllPitchClasses];
    return rule == 0 ? ChordName{} : ChordRules()[rule - 1].Name;
}

NoteTaken ChordMemory::GetInNote(int status, int note) {
    const int pc = note % 12;
    std::int16_t& count = noteCounts_[static_cast<std::size_t>(pc)];
    const bool noteOn = status > 143;
    if (noteOn) {
        lastNoteName_ = NoteNames[static_cast<std::size_t>(pc)];
        if (count < std::numeric_limits<std::int16_t>::max()) ++count;
    } else {
        if (count > std::numeric_limits<std::int16_t>::min()) --count;
    }
    const auto bit = static_cast<PitchClassSet>(1u << pc);
    // Two keys an octave apart share a counter, so releasing one takes it from 2 to 1 and the bit
    // stays set. From -1, a Note On only reaches 0 and the bit stays clear.
    held_ = count >= 1 ? static_cast<PitchClassSet>(held_ | bit)
                       : static_cast<PitchClassSet>(held_ & ~bit);
    return {noteOn, MidiChordSort()};
}

ChordReading ChordMemory::MidiChordSort() const {
    return {NameChord(held_), held_};
}

// Counters and set are cleared together, because the set is otherwise updated only for the pitch
// class of an arriving note.
void ChordMemory::ResetDisplayMemory() {
    noteCounts_.fill(0);
    held_ = 0;
}

bool ChordMemory::CheckNoteMemory() {
    ++checkCount_;
    // Negative counters are cleared before the sum so that they cannot offset held notes. Their
    // bits are already clear, so the held set needs no change.
    for (std::int16_t& count : noteCounts_)
        if (count < 1) count = 0;
    const int sum = std::accumulate(noteCounts_.begin(), noteCounts_.end(), 0);
    // With eight or fewer presses outstanding, four checks in a row return false and the fifth
    // resets.
    if (sum <= kMostHeldBeforeReset && checkCount_ <= kChecksBeforeReset) return false;
    ResetDisplayMemory();
    checkCount_ = 0;
    return true;
}

// Empty parts add neither a word nor a blank, so an unnamed chord gives an empty string.
std::string SpokenChord(const ChordName& chord) {
    std::string spoken;
    const auto add = [&spoken](std::string_view word) {
        if (word.empty()) return;
        if (!spoken.empty()) spoken += ' ';
        spoken += word;
    };
    add(chord.Root);
    if (chord.Accidental == Accidental::Sharp) add("sharp");
    if (chord.Accidental == Accidental::Flat) add("flat");
    add(chord.Quality);
    return spoken;
}

}  // namespace tempolan
