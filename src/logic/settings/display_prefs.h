// The display colours and the tips option, as kept in the settings file (records 3 to 7),
// with the checks start-up applies to values read back. Colours are 24-bit values
// red + 256 × green + 65536 × blue (&H00BBGGRR).
#pragma once

#include <array>
#include <cstdint>

namespace tempolan {

inline constexpr std::int32_t kWhite = 16777215;
inline constexpr std::int32_t kBlack = 0;
inline constexpr std::int32_t kDarkRedLines = 0x80;  // GridLineScheme for dark red grid lines

struct DisplayPrefs {
    std::int32_t DisplayBackColour = kWhite;
    std::int32_t LabelColour = kBlack;
    std::int32_t DisplayTextColour = kBlack;
    std::int16_t TipsOn = 0;
    std::int32_t GridLineScheme = 0;
};

// Values outside the sets the colour schemes save fall back: background to white, display
// text to black, label colour to dark red (128).
std::int32_t CheckedBackColour(std::int32_t colour);
std::int32_t CheckedTextColour(std::int32_t colour);
std::int32_t CheckedLabelColour(std::int32_t colour);
DisplayPrefs Checked(const DisplayPrefs& read);

// The colour schemes of the Display Preferences window, one panel each. A scheme sets its
// values in its own order, each followed at once by the routine that paints it; "RED LED"
// then fills the main window's backdrop with its own red.
enum class SchemeStep { Text, Back, Grid };
struct ColourScheme {
    const char* panel;  // objectName of its panel
    const char* caption;
    std::int32_t back;       // DisplayBackColour
    std::int32_t text;       // DisplayTextColour
    std::int32_t gridLines;  // GridLineScheme: 0 black, kDarkRedLines
    std::array<SchemeStep, 3> order;
    bool onMouseDown;       // reacts as a mouse button goes down, else to a click
    std::int32_t backdrop;  // the backdrop's fill afterwards; -1 leaves it as painted
};

inline constexpr std::array<SchemeStep, 3> kTextFirst{SchemeStep::Text, SchemeStep::Back,
                                                      SchemeStep::Grid};
inline constexpr std::array<SchemeStep, 3> kBackFirst{SchemeStep::Back, SchemeStep::Text,
                                                      SchemeStep::Grid};
inline constexpr std::array<ColourScheme, 8> kColourSchemes{{
    {"SSPanel1", "BLUE CRYSTAL", 0xFFFF00, kBlack, 0, kTextFirst, true, -1},
    {"SSPanel2", "AMBER CRYSTAL", 0x0080FF, kBlack, kDarkRedLines, kTextFirst, true, -1},
    {"SSPanel3", "GREEN CRYSTAL", 0x00FF00, kBlack, 0, kTextFirst, true, -1},
    {"SSPanel4", "BLACK 'n' WHITE", kWhite, kBlack, 0, kTextFirst, false, -1},
    {"SSPanel9", "BLUE LED", 0x400000, 0xFFFF00, kDarkRedLines, kBackFirst, false, -1},
    {"SSPanel10", "RED LED", 0x000040, 0x0000FF, 0, kBackFirst, false, 0x0000C0},
    {"SSPanel11", "ROLLED GOLD", 0x00C0C0, 0x000040, 0, kBackFirst, false, -1},
    {"SSPanel12", "IN THE PINK", 0xFFC0FF, 0x800080, 0, kBackFirst, false, -1},
}};

// The caption colours, one swatch button each, left to right.
struct CaptionSwatch {
    const char* button;   // objectName
    std::int32_t colour;  // LabelColour
};
inline constexpr std::array<CaptionSwatch, 5> kCaptionSwatches{{
    {"BluBtn", 0x800000},   // navy
    {"WhtBtn", kWhite},     // white
    {"GryBtn", 0xE0E0E0},   // light grey
    {"SSRibbon2", kBlack},  // black
    {"RedBtn", 0x000080},   // dark red
}};

// TapTrim (record 1): 55 to 65; a value below 55, empty included, becomes 60.
std::int16_t CheckedTapTrim(std::int32_t value);

}  // namespace tempolan
