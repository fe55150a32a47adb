/*
 * Each check looks a stored colour up in a fixed set and swaps a value not found there for a
 * default. The default is left out of its set because it comes out the same either way. Any other
 * colour added to kColourSchemes or kCaptionSwatches must join its set here, or it reverts when
 * read back.
 */
#include "logic/settings/display_prefs.h"

#include <algorithm>
#include <array>

namespace tempolan {
namespace {
template <std::size_t N>
bool OneOf(std::int32_t v, const std::array<std::int32_t, N>& set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}
}  // namespace

std::int32_t CheckedBackColour(std::int32_t colour) {
    static constexpr std::array<std::int32_t, 7> kAllowed{49344,    16761087, 64,   4194304,
                                                          16776960, 33023,    65280};
    return OneOf(colour, kAllowed) ? colour : kWhite;
}

std::int32_t CheckedTextColour(std::int32_t colour) {
    static constexpr std::array<std::int32_t, 4> kAllowed{16776960, 8388736, 255, 64};
    return OneOf(colour, kAllowed) ? colour : kBlack;
}

std::int32_t CheckedLabelColour(std::int32_t colour) {
    static constexpr std::array<std::int32_t, 4> kAllowed{0, 14737632, 16777215, 8388608};
    return OneOf(colour, kAllowed) ? colour : 128;
}

// TipsOn and GridLineScheme pass through the copy unchanged.
DisplayPrefs Checked(const DisplayPrefs& read) {
    DisplayPrefs p = read;
    p.DisplayBackColour = CheckedBackColour(read.DisplayBackColour);
    p.DisplayTextColour = CheckedTextColour(read.DisplayTextColour);
    p.LabelColour = CheckedLabelColour(read.LabelColour);
    return p;
}

std::int16_t CheckedTapTrim(std::int32_t value) {
    if (value < 55) return 60;
    // Capped before the cast so that the narrowing keeps the value in range: 40000 gives 32767.
    return static_cast<std::int16_t>(std::min<std::int32_t>(value, 32767));
}

}  // namespace tempolan
