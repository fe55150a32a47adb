// The display colours and the tips option, as kept in the settings file (records 3 to 7),
// with the checks start-up applies to values read back. Colours are 24-bit values
// red + 256 × green + 65536 × blue (&H00BBGGRR).
#pragma once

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

// TapTrim (record 1): 55 to 65; a value below 55, empty included, becomes 60.
std::int16_t CheckedTapTrim(std::int32_t value);

}  // namespace tempolan
