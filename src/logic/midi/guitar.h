// The Virtual Guitar's rules, without the window: the strings' default tuning, the note a
// string plays for the chosen entry of its note list, the Note On and Note Off status bytes of
// the guitar channel, the limits of the channel and velocity spins, the keys that move from
// string to string, and the switch between the strings and the settings.
//
// Strings are numbered 1 (top, thickest) to 6 (bottom, thinnest). The channel is held 0 to 15
// and shown 1 to 16.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace tempolan {

inline constexpr int kGuitarStrings = 6;

// The note list entries the strings start with each time the window is created: E3 A3 D4 G4
// B4 E5 (notes 52 57 62 67 71 76), the standard tuning one octave above concert pitch.
inline constexpr std::array<int, kGuitarStrings> kGuitarDefaultEntries = {55, 60, 65, 70, 74, 79};

inline constexpr int kGuitarDefaultVelocity = 100;

// The note a string plays for the chosen entry of its note list (position - 3; the end marker
// plays 121), or none when that is no MIDI note: the three names below note 0 (" A -2" is -3)
// and no chosen entry (-1). Such a string stays silent.
std::optional<int> GuitarNoteAt(int position);

constexpr int GuitarNoteOnStatus(int channel) {
    return 144 + channel;
}
constexpr int GuitarNoteOffStatus(int channel) {
    return 128 + channel;
}

// One click of a spin: the channel shown 1 to 16, the velocity 0 to 127; a step that would
// leave the range changes nothing. step is +1 (up) or -1 (down).
int ChannelShownAfterSpin(int shown, int step);
int VelocityAfterSpin(int velocity, int step);

// The channel held for the number the channel label shows.
constexpr int GuitarChannelFromShown(int shown) {
    return shown - 1;
}

// Keys on a string: the cursor keys move the focus to the string above (up, left) or below
// (down, right), and the string left behind sounds as it loses the focus; any other key plucks
// the string at once, and so does a cursor key that would leave the six strings.
enum class StringKey { Previous, Next, Other };
// The string the focus moves to, or none when the key plucks `string` where it is.
std::optional<int> StringAfterKey(int string, StringKey key);

// The two panels share the area right of the buttons: StringPanel lies over SetPanel and moves
// aside to show it. Left edges in twips; the strings show while the edge is at or below the
// threshold.
inline constexpr double kStringPanelHome = 1110;
inline constexpr double kStringPanelAside = 2840;
inline constexpr double kSettingsThreshold = 1142;

struct PanelSwitch {
    double stringPanelLeft;    // where StringPanel goes
    std::string_view caption;  // the switch's new caption
    bool noteOff;              // one Note Off goes out first (leaving the strings)
};
// What the "&SET" / "&OK" switch does from where StringPanel stands.
PanelSwitch SwitchPanels(double stringPanelLeft);

}  // namespace tempolan
