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

// The column's places, top to bottom.
enum class ToolColumnSlot { TapTempo, SongLength, BarsPerMinute, Stopwatch };

// How many windows stand above a place in the column.
inline constexpr int WindowsAbove(ToolColumnSlot slot) {
    return static_cast<int>(slot);
}

// The inner heights of the windows above a place in the column, together.
inline constexpr double HeightAbove(ToolColumnSlot slot) {
    constexpr double heights[] = {kTapTempoHeight, kSongLengthHeight, kBarsPMHeight};
    double above = 0;
    for (int i = 0; i < WindowsAbove(slot); ++i) above += heights[i];
    return above;
}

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
