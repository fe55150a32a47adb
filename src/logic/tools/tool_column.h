// The column of small tool windows along the left edge of the main window, top to bottom:
// Tap Tempo, Song Length, Bars per Minute, Stopwatch. Each window's right edge meets the main
// window's left edge; each stands below the ones above it. Sizes in twips.
#pragma once

namespace tempolan {

inline constexpr double kToolColumnWidth = 1620;
inline constexpr double kTapTempoHeight = 1890;
inline constexpr double kSongLengthHeight = 1470;
inline constexpr double kBarsPMHeight = 825;
inline constexpr double kStopwatchHeight = 1605;

struct ColumnPlace {
    double left;
    double top;
};

// A window of the given width whose top is `above` below the main window's top; a left edge
// beyond the screen's left edge is set to 0.
inline ColumnPlace PlaceInToolColumn(double mainLeft, double mainTop, double above, double width) {
    const double left = mainLeft - width;
    return {left < 0 ? 0 : left, mainTop + above};
}

}  // namespace tempolan
