// The bar and beat labelling of the echo grid for each number of beats per bar: the captions
// and visibility of the 13 labels Label1(0..12) and the widths of the 33 vertical lines
// Line1(0..32). A caption's "&" is not shown; it underlines the character after it.
#pragma once

#include <array>
#include <string>

namespace tempolan {

struct GridLabels {
    std::array<std::string, 13> caption;
    std::array<bool, 13> visible;
    std::array<int, 33> lineWidth;
};

// The grid as the main window first shows it: 4/4 labelling, columns 2 wide with 4 at the
// edges and the middle, half-column and quarter lines 1 wide.
GridLabels InitialGrid();

// Plain line widths and empty extra labels (1, 10, 11, 12).
void GridLineReset(GridLabels& grid);

// The labelling for 1 to 17 beats per bar, starting from the grid as it stands.
void GridLayout(GridLabels& grid, int beatsPerBar);

// Twips per beat of the echo blocks: 1000 up to 8 beats per bar, 500 from 9.
int TwipsPerBeat(int beatsPerBar);

}  // namespace tempolan
