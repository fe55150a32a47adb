// The stopwatch's count: hundredths of a second, advanced by a fixed amount on each tick of a
// 109 ms timer, plus a small offset at every start.
//
//   stopped --start/stop--> running (count += 2)   running --start/stop--> stopped
//   tick (running): count += 10.9
//   reset by mouse: count = 0; reset by key: 2 when running, else 0 (neither stops the watch)
#pragma once

#include <string>

namespace tempolan {

inline constexpr double kWatchTickMs = 109;
inline constexpr double kWatchTickHundredths = 10.9;
inline constexpr double kWatchStartOffset = 2;
// What the display shows after a reset by mouse and after a reset by key.
inline constexpr const char* kWatchMouseResetText = "0000:00 ";
inline constexpr const char* kWatchKeyResetText = "00000:00 ";

struct Stopwatch {
    double WatchCount = 0;
    bool Running = false;

    // Returns true when the watch now runs.
    bool startStop() {
        Running = !Running;
        if (Running) WatchCount += kWatchStartOffset;
        return Running;
    }
    void tick() { WatchCount += kWatchTickHundredths; }
    void resetByMouse() { WatchCount = 0; }
    void resetByKey() { WatchCount = Running ? kWatchStartOffset : 0; }
};

// The count rounded to whole hundredths (halves away from zero), at least six digits with a
// ":" before the last two, and a trailing blank: 0 -> "0000:00 ", 1234.6 -> "0012:35 ",
// 1000000 -> "10000:00 ".
std::string WatchDisplay(double count);

}  // namespace tempolan
