// The lists and defaults of the MIDI setup window, without the window: the note list its two
// click note boxes share with the Virtual Guitar's strings and the Sample Calculator, the three
// patch lists it can show, the defaults it returns to whenever it is created, and the rule that
// keeps a velocity box within 0 to 127.
//
// A list position goes straight out as a MIDI data byte: a note list position minus 3 is the
// note number of a click or a string, and a patch list position is the program number whatever
// the list shows. Nothing here checks the MIDI range; the output port does (positions 0 to 2
// and 124 of the note list, and 128 on in the patch lists, give values outside it).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tempolan {

// The note list: positions 0 to 123 name MIDI notes -3 (" A -2") to 120 (" C9") in rising
// semitones, position 124 is the end marker.
inline constexpr int kNoteListSize = 125;
inline constexpr int kNoteListEndMarker = 124;
inline constexpr std::string_view kNoteListEndMarkerText = "  = = =  ";

// Each name is the pitch (C, C#, D, D#, E, F, F#, G, G#, A, Bb, B) after one blank for a
// natural and four for a sharp or flat, then the octave, note / 12 rounded down, minus 1 (note
// 60 is " C4"); a negative octave stands one blank after the pitch (" A -2", "    C# -1").
const std::array<std::string_view, kNoteListSize>& NoteList();

// Note number = list position - 3, for every position: the end marker gives 121, and -1 (a
// box with no chosen entry, its text typed over) gives -4.
constexpr int NoteNumberAt(int position) {
    return position - 3;
}

// PatchListMode as the setup window holds it: 1, 2 or 3.
enum class PatchListMode : std::int16_t {
    GeneralMidi = 1,    // 136 names: the 128 General MIDI programs, then 8 drum kits
    NumbersFrom00 = 2,  // "Patch 00" to "Patch 136"
    NumbersFrom01 = 3,  // "Voice 01" to "Voice 137"
};

inline constexpr int kGeneralMidiListSize = 136;
inline constexpr int kNumberedListSize = 137;

// The entries the patch list shows in a mode; empty for a value outside 1 to 3.
std::span<const std::string_view> PatchList(PatchListMode mode);

// The setup window's shared values. Every run starts with these and nothing is saved.
struct MidiSetup {
    std::int16_t ClickChannel = 9;  // 0 to 15, shown 1 to 16
    tempolan::PatchListMode PatchListMode = tempolan::PatchListMode::GeneralMidi;
};

// What the window's controls show whenever it is created.
inline constexpr std::string_view kDefaultChannelText = "10";  // ClickChannel 9
inline constexpr int kDefaultDownbeatEntry = 63;               // " C4", note 60
inline constexpr int kDefaultCountEntry = 40;                  // "    C#2", note 37
inline constexpr std::string_view kDefaultDownbeatVelocityText = "100";
inline constexpr std::string_view kDefaultCountVelocityText = "90";

// The text a velocity box keeps once its change rule has run: "127" when its leading number is
// 127 or more, "0" when it is not above 0 (an empty box included), otherwise the text as it
// stands, so "12a" stays.
std::string CorrectedVelocityText(std::string_view text);

}  // namespace tempolan
