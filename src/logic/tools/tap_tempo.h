// Tap tempo: a clock that the tap timer advances by a fixed step per tick, the last three
// intervals between taps, and the tempo they give.
//
//   timer tick -> clock += 0.028
//   tap        -> clock into the next of I1, I2, I3 (in turn) -> clock = 0
//              -> once I3 holds an interval: whole part of 420 / (I1 + I2 + I3)
//
// At a timer period of 0.2 × TapTrim ms, three beats at T beats per minute add up to
// 25200 / (T × TapTrim) clock units, so the figure shown is T × TapTrim / 60: the tapped
// tempo at the default trim of 60, one sixtieth more or less for each step of the trim.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace tempolan {

inline constexpr double kTapClockStep = 0.028;
inline constexpr std::int16_t kTapTrimMin = 55;
inline constexpr std::int16_t kTapTrimMax = 65;
inline constexpr std::int16_t kTapTrimDefault = 60;
// What the tempo display shows before three intervals are known.
inline constexpr const char* kNoTapTempo = "- - -";

// The tap timer's period in milliseconds: 0.2 × TapTrim (12 ms at the default).
double TapTimerIntervalMs(int tapTrim);

// The trim the tap windows use, from record 1 of the settings file (empty counts as 0):
// anything outside 55 to 65 becomes 60.
std::int16_t TapTrimFromRecord(std::int32_t stored);

// The tempo three intervals give: the whole part of 420 / (I1 + I2 + I3), in single
// precision; nothing while I3 holds no interval (0 or less).
std::optional<int> TapTempoFrom(float i1, float i2, float i3);

// The tempo display's text for a tempo, or the dashes.
std::string TapTempoText(std::optional<int> tempo);

class TapCounter {
  public:
    // One tick of the tap timer.
    void tick() { clock_ += kTapClockStep; }
    // A tap: the time since the previous tap (or the reset) becomes the next interval and the
    // clock starts again. Returns the tempo to show, or nothing when the display stays.
    std::optional<int> tap();
    // I3 emptied, the clock at 0, the next tap fills I1. I1 and I2 keep their values: they
    // are overwritten before the next figure uses them.
    void reset();

    double clock() const { return clock_; }
    const std::array<float, 3>& intervals() const { return intervals_; }
    int slot() const { return slot_; }  // 0: I1, 1: I2, 2: I3

  private:
    double clock_ = 0;
    std::array<float, 3> intervals_{};
    int slot_ = 0;
};

}  // namespace tempolan
