#include "logic/tools/song_length.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace tempolan;

namespace {

// One CalcLength with the given driver and texts at a bars-per-minute value.
LengthUpdate Calc(SongLengthState& s, double bpm, const std::string& secs,
                  const std::string& bars) {
    return CalcLength(s, bpm, secs, bars);
}

}  // namespace

TEST(SongLength, secondsDriveTheBars) {
    struct Case {
        double barsPerMinute;
        const char* seconds;
        const char* bars;
    } cases[] = {
        {30, "180.00", "90.00"},                             // 120 bpm 4/4
        {30, "240", "120.00"},        {15, "180", "45.00"},  // 60 bpm 4/4
        {100.0 / 3, "180", "100.00"},                        // 100 bpm 3/4: 1.8 s a bar
        {30, " 240\n", "120.00"},  // blanks and line breaks around are allowed
        {30, "1e2", "50.00"},
    };
    for (const Case& c : cases) {
        SongLengthState s;
        LengthUpdate u = Calc(s, c.barsPerMinute, c.seconds, "whatever");
        EXPECT_EQ(u.box, LengthBox::Bars) << c.seconds;
        EXPECT_EQ(u.text, c.bars) << c.seconds;
    }
}

// Zero, negative, empty, non-numbers and values beyond a double are replaced by 180.
TEST(SongLength, unusableSecondsResetTo180) {
    const std::string huge(400, '9');
    for (std::string text : {"0", "-5", "", "1,5", "abc", "12abc", "1e309", huge.c_str(), "\n"}) {
        SongLengthState s;
        s.SongSeconds = 77;
        LengthUpdate u = Calc(s, 30, text, "90");
        EXPECT_EQ(u.box, LengthBox::Seconds) << text;
        EXPECT_EQ(u.text, "180") << text;
        EXPECT_EQ(s.SongSeconds, 77) << text;
    }
}

TEST(SongLength, barsDriveTheSeconds) {
    SongLengthState s;
    s.BarsDrive = true;
    LengthUpdate u = Calc(s, 30, "180", "45");
    EXPECT_EQ(u.box, LengthBox::Seconds);
    EXPECT_EQ(u.text, "90.00");
    // The same bars at 60 bpm (15 bars a minute).
    EXPECT_EQ(Calc(s, 15, "90.00", "45").text, "180.00");
    // The leading-number rule: "12abc" reads as 12.
    EXPECT_EQ(Calc(s, 30, "", "12abc").text, "24.00");
}

// A bar count of 0 or less, none at all, or one whose seconds are beyond a double is ignored:
// the previous one stays.
TEST(SongLength, unusableBarsKeepThePreviousCount) {
    const std::string huge(400, '9');
    for (std::string text : {"0", "-3", "", "abc", "1e309", "1e308", huge.c_str()}) {
        SongLengthState s;
        s.BarsDrive = true;
        s.SongBars = 45;
        LengthUpdate u = Calc(s, 30, "1", text);
        EXPECT_EQ(u.text, "90.00") << text;
        EXPECT_EQ(s.SongBars, 45) << text;
    }
}

TEST(SongLength, barsPerMinuteNotYetSetCountsAsOne) {
    for (double bpm : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN()}) {
        SongLengthState s;
        double value = bpm;
        EXPECT_EQ(CalcLength(s, value, "120", "").text, "2.00");
        EXPECT_EQ(value, 1);
    }
}

TEST(SongLength, boxNumbers) {
    EXPECT_TRUE(IsBoxNumber("180.00\r\n"));
    EXPECT_TRUE(IsBoxNumber(" -4 "));
    EXPECT_FALSE(IsBoxNumber("1 2"));
    EXPECT_FALSE(IsBoxNumber("1\n2"));
    EXPECT_FALSE(IsBoxNumber("1e309"));
    EXPECT_FALSE(IsBoxNumber(""));
}
