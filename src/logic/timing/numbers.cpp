/*
 * Converts between text and doubles by working on decimal digits, so that binary rounding error
 * does not show. Reading goes through NumberPrefix, which finds how much of the text is a number,
 * and ParseNumber, which converts just that part. Format00 and RoundHalfEven first reduce the
 * value to 15 significant digits, then round, each with its own rule for halves.
 */
#include "logic/timing/numbers.h"

#include <locale.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace tempolan {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of text (starting at pos) that reads as a decimal number:
// [sign] digits [. digits] [e|E [sign] digits]. Returns 0 when no digit is found.
std::size_t NumberPrefix(std::string_view text, std::size_t pos) {
    std::size_t i = pos;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." alone gives 0.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    // The exponent is taken only if a digit follows it; "3e+" yields a prefix of 1 and reads as 3.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) ++j;
            i = j;
        }
    }
    return i - pos;
}

// Reads a decimal number in the C locale whatever locale the desktop set for the process.
double ParseNumber(std::string_view number) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    // strtod_l needs a terminating null, which a string_view does not promise.
    std::string copy(number);
    return strtod_l(copy.c_str(), nullptr, cLocale);
}

}  // namespace

bool IsNumeric(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t len = NumberPrefix(text, start);
    if (len == 0) return false;
    std::size_t end = start + len;
    while (end < text.size() && IsBlank(text[end])) ++end;
    // Anything left after the trailing blanks makes the text not numeric, so "12a" fails here
    // although LeadingValue reads 12.
    return end == text.size();
}

double NumericValue(std::string_view text) {
    return IsNumeric(text) ? LeadingValue(text) : 0.0;
}

double LeadingValue(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    std::size_t len = NumberPrefix(text, start);
    if (len == 0) return 0.0;
    return ParseNumber(text.substr(start, len));
}

double To15Digits(double value) {
    if (!std::isfinite(value) || value == 0.0) return value;
    char buf[64];
    // One digit before the point and 14 after make 15. The double nearest 2.675 lies slightly
    // below it, but comes back as 2.67500000000000.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    return ParseNumber(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

std::string Format00(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    // Decimal digits of the value to 15 significant figures: d.dddddddddddddde±x
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t ePos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, ePos))
        if (IsDigit(c)) digits += c;
    int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());
    // The number is 0.digits × 10^(exponent + 1); keep exponent + 1 + 2 digits.
    int keep = exponent + 1 + 2;
    std::string kept;  // the value × 100 as a whole number, in decimal digits
    // No digit of the value reaches the hundredths. With keep at 0 the first digit lies in the
    // thousandths and decides the rounding: 0.005 gives "0.01" and 0.0049 gives "0.00".
    if (keep <= 0) {
        kept.assign(1, (keep == 0 && digits[0] >= '5') ? '1' : '0');
    } else {
        // For 2.675 keep is 3: "267" is kept, and the next digit, 5, raises it to "268".
        if (static_cast<std::size_t>(keep) < digits.size()) {
            kept = digits.substr(0, static_cast<std::size_t>(keep));
            if (digits[static_cast<std::size_t>(keep)] >= '5') {
                // Add one to the kept digits, halves away from zero.
                int i = static_cast<int>(kept.size()) - 1;
                while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9')
                    kept[static_cast<std::size_t>(i--)] = '0';
                // Every kept digit was 9, so the number grows by one: 9.995 goes from "999" to
                // "1000" and prints as "10.00".
                if (i < 0)
                    kept.insert(kept.begin(), '1');
                else
                    ++kept[static_cast<std::size_t>(i)];
            }
        } else {
            // Large values have fewer digits than places to fill: 1e15 needs 18, so three zeros
            // are added.
            kept = digits + std::string(static_cast<std::size_t>(keep) - digits.size(), '0');
        }
    }
    while (kept.size() < 3) kept.insert(kept.begin(), '0');
    std::string text = kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    // Keeps a tiny negative value from printing as "-0.00"; -0.001 gives "0.00".
    bool isZero = kept.find_first_not_of('0') == std::string::npos;
    return (value < 0 && !isZero) ? "-" + text : text;
}

std::string FormatGeneral(double value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Inf" : "-Inf");
    // Also catches negative zero, which would otherwise print with a sign.
    if (value == 0.0) return "0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string text(buf, static_cast<std::size_t>(res.ptr - buf));
    std::size_t e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
        // Exponents have at least two digits: 1E+15, 1E-05.
        std::size_t d = e + 2;
        if (text.size() - d < 2) text.insert(d, 1, '0');
    }
    return text;
}

std::int64_t RoundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // Going through 15 digits first turns 3.4999999999999996 into 3.5, which rounds to 4 rather
    // than 3.
    double v = std::nearbyint(To15Digits(value));  // default rounding: halves to even
    // Slightly below the 64-bit limit of about 9.223e18, so the final cast cannot overflow;
    // infinities are clamped here too.
    constexpr double kMax = 9.2e18;
    if (v >= kMax) return std::numeric_limits<std::int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

std::string FormatWhole(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace tempolan
