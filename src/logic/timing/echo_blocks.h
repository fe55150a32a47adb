// Where the echo grid puts its three sound blocks, in twips relative to the grid panel:
// the original sound at GridStart, its echo one delay later and the fed-back echo two delays
// later, on a scale of 1000 twips a beat (500 from 9 beats a bar). A block that would end just
// past the grid's right edge is shortened to end at 8620; one reaching 9200 or beyond keeps
// its length and is cut off by the edge.
#pragma once

#include <array>
#include <optional>

namespace tempolan {

struct Block {
    double left;
    double width;
};

struct EchoBlocks {
    Block echo;
    Block fbecho;
};

EchoBlocks PlaceEchoBlocks(double gridStart, double soundLength, double quantFactor,
                           int beatsPerBar);
double BlockWidth(double left, double soundLength);

// The start chosen by dropping the original block at x: 450 to 7425, or nothing for a drop
// at exactly 7424, which none of the rules covers.
std::optional<int> DropStart(double x);

// The grid's vertical lines Line1(0..32).
enum class LineKind { Column, HalfColumn, Quarter };
inline constexpr std::array<int, 33> kLineX{450,  690,  960,  1200, 1440, 1710, 1950, 2190, 2460,
                                            2700, 2970, 3210, 3450, 3690, 3960, 4200, 4440, 4710,
                                            4950, 5190, 5460, 5700, 5940, 6210, 6450, 6690, 6960,
                                            7230, 7440, 7710, 7950, 8190, 8460};
inline LineKind KindOfLine(int index) {
    return index % 4 == 0   ? LineKind::Column
           : index % 4 == 2 ? LineKind::HalfColumn
                            : LineKind::Quarter;
}

inline constexpr int kStartMin = 450;
inline constexpr int kStartMax = 7425;
inline constexpr int kLengthMin = 20;
inline constexpr int kLengthMax = 3750;

}  // namespace tempolan
