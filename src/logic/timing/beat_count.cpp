/*
 * Works out the next beat and its light colours from the count and bar length alone, keeping no
 * state.
 */
#include "logic/timing/beat_count.h"

namespace tempolan {

int NextBeat(int beatCount, int beatsPerBar) {
    if (beatCount == beatsPerBar) beatCount = 0;
    return beatCount + 1;
}

TickLights LightsFor(int beatCount, int beatsPerBar) {
    if (beatCount == 1) return {kLedBeat, kLedBeat};
    if (beatsPerBar <= 1) return {kLedBeat, std::nullopt};
    std::int32_t flash = beatCount % 2 == 1 ? kFlashGreen : kFlashBlack;
    // In a bar of 5, beats 2 to 5 flash black, green, blue, green.
    if (beatCount == beatsPerBar - 1 && beatsPerBar % 2 == 1) flash = kFlashBlue;
    return {kLedRest, flash};
}

}  // namespace tempolan
