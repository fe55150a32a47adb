// The metronome's count and lights, without the window: which beat of the bar a tick is,
// and the colours of the main window's light and Chord Cue's beat strip for it.
#pragma once

#include <cstdint>
#include <optional>

namespace tempolan {

inline constexpr std::int32_t kLedRest = 0x000080;  // dark red
inline constexpr std::int32_t kLedBeat = 0x0000FF;  // red
inline constexpr std::int32_t kFlashGreen = 0x00FF00;
inline constexpr std::int32_t kFlashBlue = 0xFF0000;
inline constexpr std::int32_t kFlashBlack = 0;

// Advances the count by one tick: after the bar's last beat comes beat 1, the downbeat.
int NextBeat(int beatCount, int beatsPerBar);

struct TickLights {
    std::int32_t led;                   // LedPanel's colour after the tick
    std::optional<std::int32_t> flash;  // MFlsh's colour, when the tick sets it
};
TickLights LightsFor(int beatCount, int beatsPerBar);

}  // namespace tempolan
