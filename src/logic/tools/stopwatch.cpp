/*
 * Formats a count as at least six zero-padded digits, with a colon before the last two and a
 * trailing blank: 1234 gives "0012:34 ".
 */
#include "logic/tools/stopwatch.h"

#include <cmath>
#include <cstdio>

#include "logic/timing/numbers.h"

namespace tempolan {

std::string WatchDisplay(double count) {
    if (!std::isfinite(count) || count < 0) count = 0;
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::round(To15Digits(count)));
    std::string text(digits);
    if (text.size() < 6) text.insert(0, 6 - text.size(), '0');
    text.insert(text.size() - 2, ":");
    return text + " ";
}

}  // namespace tempolan
