/*
 * Computes note pitches, sample counts and transpose moves from list entries and box texts. Texts
 * are parsed and checked here, and an empty optional tells the caller that there is no value to
 * take. Apart from a table of shown pitches built on first use, nothing is kept between calls.
 */
#include "logic/tools/sample_calc.h"

#include <algorithm>
#include <cmath>

#include "logic/midi/midi_lists.h"
#include "logic/timing/numbers.h"
#include "logic/tools/song_length.h"

namespace tempolan {
namespace {

// Single precision of a value, or nothing when the value does not fit it.
std::optional<float> SingleOf(double value) {
    // Finiteness is tested after narrowing, since 1e39 is finite as a double but not in single
    // precision.
    const float f = Single(value);
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// Steps beyond this lead out of the note list whatever the entry, and stay clear of overflow.
constexpr std::int64_t kStepBeyondList = 1000;

}  // namespace

// Counts semitones down from the top note. Entry 60 is 63 below it, so five octaves and index 3:
// 14080 / 32 = 440 Hz. Entries outside the list are clamped to its ends.
float NotePitch(int entry) {
    const int n = kHighestNoteEntry - std::clamp(entry, 0, kHighestNoteEntry);
    const int octavesDown = n / 12;
    return static_cast<float>(TopOctavePitches[static_cast<std::size_t>(n % 12)]) /
           static_cast<float>(1 << octavesDown);
}

std::string ShownPitch(int entry) {
    return Format00(NotePitch(entry));
}

int NoteEntryForPitch(float pitch) {
    // Each pitch passes through its shown text, as a typed one does, which makes exact comparison
    // work: 391.88 finds G3, while the unrounded 391.875 does not.
    static const auto shown = [] {
        std::array<float, kHighestNoteEntry + 1> values{};
        for (int entry = 0; entry <= kHighestNoteEntry; ++entry)
            values[static_cast<std::size_t>(entry)] = Single(NumericValue(ShownPitch(entry)));
        return values;
    }();
    const auto match = std::find(shown.begin(), shown.end(), pitch);
    return match == shown.end() ? kNoteListEndMarker : static_cast<int>(match - shown.begin());
}

std::optional<float> PitchFromText(std::string_view text) {
    const std::optional<float> pitch = SingleOf(LeadingValue(text));
    if (!pitch || !(*pitch >= 1.0f)) return std::nullopt;
    return pitch;
}

std::string SamplesPerCycle(float rateKHz, float pitch) {
    const float samples = rateKHz * 1000.0f / pitch;
    return Format00(samples);
}

std::optional<float> SampleRateFromText(std::string_view text) {
    if (!IsNumeric(text)) return std::nullopt;
    return SingleOf(NumericValue(text));
}

bool IsLengthText(std::string_view text) {
    return IsBoxNumber(text) && std::isfinite(NumericValue(TrimBox(text)));
}

std::optional<std::string> SamplesInLength(std::string_view lengthText, std::string_view rateText) {
    const double total = LeadingValue(lengthText) * LeadingValue(rateText) * 1000;
    if (!std::isfinite(total)) return std::nullopt;
    return FormatGeneral(total);
}

std::optional<std::string> TotalSamples(std::string_view lengthText, std::string_view rateText) {
    if (!IsLengthText(lengthText)) return std::nullopt;
    return SamplesInLength(lengthText, rateText);
}

std::int16_t TransposeJumpFrom(std::string_view text) {
    const std::int64_t whole = RoundHalfEven(LeadingValue(text));
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(whole, INT16_MIN, INT16_MAX));
}

std::optional<int> SpinUpStep(int jump) {
    // A step of 120 still moves to 121, and 121 stays.
    if (jump <= 120) return jump + 1;
    return std::nullopt;
}

std::optional<int> SpinDownStep(int jump) {
    if (jump > 0) return jump - 1;
    return std::nullopt;
}

std::optional<int> TransposeTarget(int entry, std::string_view stepText, bool up) {
    // Clamping keeps the sum below from overflowing. A step of 1000 leaves the list from any
    // entry, so no valid move is lost.
    const std::int64_t step =
        std::clamp(RoundHalfEven(LeadingValue(stepText)), -kStepBeyondList, kStepBeyondList);
    const std::int64_t target = up ? entry + step : entry - step;
    if (target < 0 || target > kHighestNoteEntry) return std::nullopt;
    return static_cast<int>(target);
}

TransposeColours TransposeButtonColours(int jump) {
    if (jump != 0) return {0x000080, 0x004000};
    return {0x808080, 0x808080};
}

}  // namespace tempolan
