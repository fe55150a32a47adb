// Chord Cue's note memory and chord naming, without the window.
//
// A note message moves one of twelve counters, one per pitch class; the pitch classes whose
// counter is 1 or more form the held set; the last rule of ChordRules whose pitch classes are
// all held names the chord. Octaves, voicing and the bass note play no part.
//
// The held set is kept as twelve bits (bit i for pitch class i) beside the counters, and the
// name of each of the 4096 sets is worked out once from the rules, so naming is one look-up.
//
// What stays with the window: the captions, the accidental picture and the key markers it
// shows from a ChordReading, the 128 Note Offs and the hidden markers of a reset, and the
// keyboard focus after a reset by the five-second check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tempolan {

// Bit i set: pitch class i (0 = C ... 11 = B) is in the set.
using PitchClassSet = std::uint16_t;
inline constexpr PitchClassSet kAllPitchClasses = 0xFFF;

// The last-note display's names by pitch class, all with sharps.
inline constexpr std::array<std::string_view, 12> NoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};

enum class Accidental : std::uint8_t { None, Sharp, Flat };

// Root and Quality are empty when nothing is named; an empty Quality with a Root is a major
// triad, a fifth or a single note.
struct ChordName {
    std::string_view Root;
    tempolan::Accidental Accidental = tempolan::Accidental::None;
    std::string_view Quality;

    bool operator==(const ChordName&) const = default;
};

// The chord as a screen reader says it: root, "sharp" or "flat", quality ("C sharp min7").
std::string SpokenChord(const ChordName& chord);

// How a root is written by pitch class: sharps throughout except 10, "B" flat.
ChordName RootName(int pitchClass);

struct ChordRule {
    PitchClassSet PitchClasses;  // the root and its intervals
    ChordName Name;
};

// The 220 rules in their order, built once from the nineteen groups (a group's roots in the
// group's order). Their order is the whole tie-break: the last matching rule names the chord.
inline constexpr int kChordRuleCount = 220;
const std::array<ChordRule, kChordRuleCount>& ChordRules();

// The name of a held set: that of the last rule whose pitch classes are all in it, or the
// empty name when none is.
ChordName NameChord(PitchClassSet held);

// What naming hands to the window. Markers: the marker of every held pitch class is shown; the
// marker of any other pitch class is hidden only while the keyboard view is visible (while it
// is hidden, released notes keep their markers until a note message after it is shown again).
struct ChordReading {
    ChordName Name;
    PitchClassSet Held = 0;
};

// What taking in a note message hands to the window. After a Note On the last-note display
// shows LastNoteName(); after a Note Off it is left alone.
struct NoteTaken {
    bool NoteOn = false;
    ChordReading Chord;
};

// The Note Off a reset sends through the MIDI output for each note number 0 to 127 in rising
// order (channel 1; the second data byte is whatever the port last held).
inline constexpr int kResetNoteOffStatus = 128;

// The five-second check resets the memory when more key presses than this are outstanding ...
inline constexpr int kMostHeldBeforeReset = 8;
// ... and at the latest at the check after this many checks without a reset.
inline constexpr int kChecksBeforeReset = 4;

// One for the whole program, used on the interface thread only.
class ChordMemory {
  public:
    // One MIDI message, status 128 to 159 (the caller filters the rest), note 0 to 127. 128 to
    // 143 is a Note Off on any channel and takes 1 from the pitch class's counter, with no
    // lower limit; 144 to 159 is a Note On and adds 1 whatever its velocity (velocity 0
    // included), and its pitch class becomes LastNoteName. A counter stops at the 16-bit
    // limits rather than wrapping. Then names the chord.
    NoteTaken GetInNote(int status, int note);

    // The chord the held set names, with the held set for the markers.
    ChordReading MidiChordSort() const;

    // Sets every counter to 0. The window then sends the Note Offs (kResetNoteOffStatus) and
    // hides all twelve markers; the captions, the accidental picture and the last-note display
    // stay until the next note message. CheckCount and LastNoteName are left as they are.
    void ResetDisplayMemory();

    // The five-second check: counts the check, clears negative counters, and resets the memory
    // when the counters add up to more than kMostHeldBeforeReset or this is a check after
    // kChecksBeforeReset checks, setting CheckCount back to 0. True when it reset: the window
    // then does its part of the reset and, unless the Tap Tempo window is visible, gives the
    // keyboard focus to Chord Cue's hidden reset button.
    bool CheckNoteMemory();

    const std::array<std::int16_t, 12>& NoteCounts() const { return noteCounts_; }
    PitchClassSet Held() const { return held_; }
    std::string_view LastNoteName() const { return lastNoteName_; }
    std::int16_t CheckCount() const { return checkCount_; }

  private:
    std::array<std::int16_t, 12> noteCounts_{};
    PitchClassSet held_ = 0;  // counters of 1 or more, kept in step with noteCounts_
    std::string_view lastNoteName_;
    std::int16_t checkCount_ = 0;
};

}  // namespace tempolan
