/*
 * Pins how typed text becomes a number and how numbers become text again. IsNumeric judges the
 * whole text, while LeadingValue reads as far as it can, so "12a" fails the first and gives 12
 * from the second. The rounding rules differ too: Format00 takes halves away from zero,
 * RoundHalfEven to the even neighbour. Swapping one function for its neighbour therefore changes
 * results.
 */
#include "logic/timing/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tempolan;

// Only the form counts, not the size: "1e309" passes although it overflows a double. Words such as
// "inf" and hexadecimal text fail, though strtod would read them.
TEST(Numbers, isNumeric_acceptsWholeDecimalTextWithBlanksAround) {
    struct Case {
        const char* text;
        bool numeric;
    } cases[] = {
        {"120", true},  {" 12.5 ", true}, {"-5", true},   {"+3", true},    {".5", true},
        {"5.", true},   {"1e3", true},    {"1E-2", true}, {"1e309", true}, {"", false},
        {" ", false},   {"12a", false},   {"a12", false}, {".", false},    {"-", false},
        {"1 2", false}, {"1e", false},    {"inf", false}, {"nan", false},  {"0x10", false},
        {"1,5", false}, {"--1", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsNumeric(c.text), c.numeric) << '"' << c.text << '"';
}

// Reading stops where the text no longer continues a number. An exponent without digits is
// dropped, so "1ex" gives 1, and ".25.5" ends at its second point.
TEST(Numbers, leadingValue_readsTheLeadingNumberOrZero) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"12a", 12},      {"", 0},        {"abc", 0}, {"99999a", 99999}, {"-3x", -3},
        {"  7.5kg", 7.5}, {"1e3x", 1000}, {"1ex", 1}, {".25.5", 0.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingValue(c.text), c.value) << c.text;
    // Overflow gives infinity, whether from the exponent or from sheer digits, so a caller that
    // needs a finite value must check for it.
    EXPECT_TRUE(std::isinf(LeadingValue("1e309")));
    EXPECT_TRUE(std::isinf(LeadingValue(std::string(400, '9'))));
}

// The double nearest 2.675 lies slightly below it, and rounding that binary value would give 2.67.
// The expected "2.68" needs the decimal digits to be rounded instead. A negative value that rounds
// to zero loses its minus sign.
TEST(Numbers, format00_roundsTheDecimalValueHalfAwayFromZero) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {120, "120.00"},     {6, "6.00"},
        {2.675, "2.68"},     {0.125, "0.13"},
        {1.005, "1.01"},     {-2.675, "-2.68"},
        {0.004, "0.00"},     {-0.004, "0.00"},
        {0.005, "0.01"},     {99.995, "100.00"},
        {0, "0.00"},         {1000.0 / 3, "333.33"},
        {117.647, "117.65"}, {1e20, "100000000000000000000.00"},
        {0.333333, "0.33"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format00(c.value), c.text) << c.value;
}

// Exponent form starts where 15 digits no longer hold the whole part (1e15 has 16) and, for small
// values, between 0.0001 and 0.00001.
TEST(Numbers, formatGeneral_showsUpTo15SignificantDigits) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {500, "500"},
        {1000.0 / 3, "333.333333333333"},
        {508.474576271186, "508.474576271186"},
        {2000.0 * 60 / 118 / 2, "508.474576271186"},
        {0.5, "0.5"},
        {-5, "-5"},
        {123456789012345, "123456789012345"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {0, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(Numbers, roundHalfEven_takesHalvesToTheEvenNeighbour) {
    EXPECT_EQ(RoundHalfEven(122.5), 122);
    EXPECT_EQ(RoundHalfEven(123.5), 124);
    EXPECT_EQ(RoundHalfEven(4.5), 4);
    EXPECT_EQ(RoundHalfEven(5.5), 6);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
    EXPECT_EQ(RoundHalfEven(117.647), 118);
    // Converting a double outside the integer's range is undefined in C++, so huge values and NaN
    // need results of their own.
    EXPECT_EQ(RoundHalfEven(1e300), INT64_MAX);
    EXPECT_EQ(RoundHalfEven(NAN), 0);
}
