// Number forms of Tempolan Pro.
//
// Every number the program shows or reads back from a box passes through this module, so
// that all windows agree on one set of rules:
//   text -> IsNumeric / NumericValue / LeadingValue -> double
//   double -> Format00 ("0.00", halves away from zero), FormatGeneral (up to 15 significant
//   digits, no trailing zeros), FormatWhole, RoundHalfEven (whole numbers, halves to even)
// A decimal value is rounded as a person would round it: the double is first taken to the
// 15 significant digits it stands for, then rounded, so 2.675 gives 2.68 and 0.125 gives 0.13.
// The point is the decimal separator whatever the desktop's locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tempolan {

// True when the whole text, blanks around it allowed, is a decimal number with optional sign,
// decimal point and exponent ("12", " -4.5 ", "1e3", ".5", "5."). A number too large for a
// double still counts as numeric; its value is then infinite.
bool IsNumeric(std::string_view text);

// The value of a text for which IsNumeric is true (0 for any other text).
double NumericValue(std::string_view text);

// The number formed by the text's leading numeric characters after leading blanks; 0 when
// there are none ("12a" gives 12, "" gives 0, "-3x" gives -3).
double LeadingValue(std::string_view text);

// "0.00": two decimals, halves away from zero, after taking the value to 15 digits.
std::string Format00(double value);

// General form: up to 15 significant digits, no trailing zeros, exponent form only for very
// large or very small values (500 -> "500", 1000/3 -> "333.333333333333", 1e15 -> "1E+15").
std::string FormatGeneral(double value);

// A whole number, halves to the even neighbour, after taking the value to 15 digits.
// Values beyond the 64-bit range are clamped to it.
std::int64_t RoundHalfEven(double value);

// The whole number as the time signature boxes show it ("4").
std::string FormatWhole(std::int64_t value);

// Single precision, where the program computes a value in it.
inline float Single(double value) {
    return static_cast<float>(value);
}

// The value taken to 15 significant digits (the decimal number it stands for).
double To15Digits(double value);

}  // namespace tempolan
