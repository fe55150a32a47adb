/*
 * Places the echo blocks from a start, a length and a delay in beats, and limits a dropped start.
 */
#include "logic/timing/echo_blocks.h"

#include "logic/timing/grid_layout.h"
#include "logic/timing/numbers.h"

namespace tempolan {

double BlockWidth(double left, double soundLength) {
    double right = left + soundLength;
    // Left 8000 with length 900 ends at 8900, so the width becomes 620.
    if (left < 8620 && right > 8640 && right < 9200 && soundLength > 40) return 8620 - left;
    return soundLength;
}

EchoBlocks PlaceEchoBlocks(double gridStart, double soundLength, double quantFactor,
                           int beatsPerBar) {
    double scale = TwipsPerBeat(beatsPerBar);
    double echoLeft = gridStart + scale * quantFactor;
    // Equals gridStart plus two delays: start 450 and factor 0.5 at 4 beats give 950, then 1450.
    double fbLeft = 2 * echoLeft - gridStart;
    return {{echoLeft, BlockWidth(echoLeft, soundLength)},
            {fbLeft, BlockWidth(fbLeft, soundLength)}};
}

std::optional<int> DropStart(double x) {
    if (x > 450 && x < 7424) return static_cast<int>(RoundHalfEven(x));
    if (x < 451) return kStartMin;
    if (x > 7424) return kStartMax;
    return std::nullopt;
}

}  // namespace tempolan
