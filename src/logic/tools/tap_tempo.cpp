/*
 * Turns the times between taps into a tempo through a ring of three intervals, and checks the
 * stored trim.
 */
#include "logic/tools/tap_tempo.h"

#include <cmath>

namespace tempolan {

double TapTimerIntervalMs(int tapTrim) {
    return 0.2 * tapTrim;
}

std::int16_t TapTrimFromRecord(std::int32_t stored) {
    if (stored < kTapTrimMin || stored > kTapTrimMax) return kTapTrimDefault;
    return static_cast<std::int16_t>(stored);
}

std::optional<int> TapTempoFrom(float i1, float i2, float i3) {
    // Written as a negation so that a NaN interval also gives no tempo.
    if (!(i3 > 0.0f)) return std::nullopt;
    const float tempo = 420.0f / (i1 + i2 + i3);
    return static_cast<int>(std::floor(tempo));
}

std::string TapTempoText(std::optional<int> tempo) {
    return tempo ? std::to_string(*tempo) : std::string(kNoTapTempo);
}

std::optional<int> TapCounter::tap() {
    intervals_[static_cast<std::size_t>(slot_)] = static_cast<float>(clock_);
    // Wraps after I3, so each later tap replaces the oldest interval.
    slot_ = (slot_ + 1) % 3;
    clock_ = 0;
    return TapTempoFrom(intervals_[0], intervals_[1], intervals_[2]);
}

void TapCounter::reset() {
    intervals_[2] = 0;
    clock_ = 0;
    slot_ = 0;
}

}  // namespace tempolan
