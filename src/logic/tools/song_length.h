// Song length: a length in seconds and in bars at the current bars per minute, whichever of
// the two boxes the user typed into last drives the other.
//
//   CalcLength(state, barsPerMinute, seconds text, bars text) -> the one box to rewrite
//   seconds drive: a valid seconds value > 0 is taken, the bars follow; anything else resets
//                  the seconds box to "180" (whose change then runs CalcLength again)
//   bars drive:    a bars value > 0 is taken (else the previous count stays), the seconds
//                  follow
// A box's text counts as a number when, blanks and line breaks around it allowed, it is a
// decimal number as a whole and its value is finite; a value so large that the other box
// could not show a finite result is not taken either.
#pragma once

#include <string>
#include <string_view>

namespace tempolan {

// What the Song Length window keeps while the program runs.
struct SongLengthState {
    double SongSeconds = 180;
    double SongBars = 90;
    bool BarsDrive = false;
};

inline constexpr const char* kSongSecondsReset = "180";

// The text without blanks, tabs and line breaks around it.
std::string_view TrimBox(std::string_view text);

// True when the box's text is a finite decimal number as a whole (see above).
bool IsBoxNumber(std::string_view text);

// Bars per minute fit to divide by: 0, negative or not finite (not yet set) becomes 1.
double UsableBarsPerMinute(double barsPerMinute);

// 60 / bars per minute.
double SecondsPerBar(double barsPerMinute);

enum class LengthBox { Seconds, Bars };
struct LengthUpdate {
    LengthBox box;
    std::string text;
};

// Recomputes the box that does not drive. barsPerMinute is set to 1 when it is not usable.
LengthUpdate CalcLength(SongLengthState& state, double& barsPerMinute, std::string_view secondsText,
                        std::string_view barsText);

}  // namespace tempolan
