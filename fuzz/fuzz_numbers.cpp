// Number forms and the tempo, delay and time signature checks on any text.
//
// Beside not crashing: a numeric text's value is its leading value; Format00 and FormatGeneral
// give texts that are numeric and read back as the value they promise (the value to two
// decimals, the value to 15 digits); the checks' verdicts agree with the ranges they state;
// the time signature helpers give values in their ranges.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "logic/timing/numbers.h"
#include "logic/timing/timing_state.h"

using namespace tempolan;

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

// Format00 rounds to two decimals: the text reads back within half a hundredth (and a little
// for the 15-digit step) of the value.
void CheckFormat00(double value) {
    const std::string text = Format00(value);
    // Next to the largest doubles the value to 15 digits lies beyond a double's range; the
    // text is right but cannot read back.
    if (!std::isfinite(To15Digits(value))) return;
    Require(IsNumeric(text), "Format00 gives a numeric text");
    const std::size_t point = text.find('.');
    Require(point != std::string::npos && text.size() - point == 3, "Format00 has two decimals");
    const double back = NumericValue(text);
    const double scale = std::fmax(1.0, std::fabs(value));
    Require(std::fabs(back - value) <= 0.005 + 1e-13 * scale, "Format00 reads back near the value");
    // Formatting what it gave is a fixed point.
    Require(Format00(back) == text, "Format00 of its own text is the same text");
}

void CheckFormatGeneral(double value) {
    const std::string text = FormatGeneral(value);
    if (!std::isfinite(value)) return;
    Require(IsNumeric(text), "FormatGeneral gives a numeric text");
    Require(NumericValue(text) == To15Digits(value), "FormatGeneral reads back to 15 digits");
    Require(text.find('e') == std::string::npos, "FormatGeneral writes its exponent as E");
}

void CheckRounding(double value) {
    const std::int64_t whole = RoundHalfEven(value);
    if (std::isfinite(value) && std::fabs(value) < 1e15)
        Require(std::fabs(static_cast<double>(whole) - value) <= 0.5 + 1e-9 * std::fabs(value),
                "RoundHalfEven is the nearest whole number");
    Require(NumericValue(FormatWhole(whole)) == static_cast<double>(whole),
            "FormatWhole reads back");
    const std::int16_t beatValue = NormaliseBeatValue(whole);
    Require(beatValue == 1 || beatValue == 2 || beatValue == 3 || beatValue == 4 ||
                beatValue == 8 || beatValue == 16,
            "NormaliseBeatValue gives a note value");
    const std::int16_t beats = ClampBeatsPerBar(value);
    Require(beats >= 1 && beats <= 17, "ClampBeatsPerBar stays in 1 to 17");
}

void CheckText(std::string_view text) {
    const bool numeric = IsNumeric(text);
    const double value = NumericValue(text);
    const double lead = LeadingValue(text);
    if (numeric)
        Require(value == lead || (std::isnan(value) && std::isnan(lead)),
                "a numeric text's value is its leading value");
    else
        Require(value == 0.0, "a text that is not numeric has the value 0");

    const TempoCheck tempo = CheckTempoText(text);
    switch (tempo.verdict) {
        case TempoVerdict::Accept:
            Require(numeric && tempo.value >= 1 && tempo.value <= 9999, "tempo accepted in range");
            break;
        case TempoVerdict::ResetLow:
            Require(numeric && value < 1, "tempo low");
            break;
        case TempoVerdict::ResetHigh:
            Require(tempo.value > 9999 && tempo.value == (numeric ? value : lead), "tempo high");
            break;
        case TempoVerdict::ResetError:
            Require(!numeric && lead < 1, "tempo error");
            break;
        case TempoVerdict::Ignore:
            Require(!numeric && lead >= 1 && lead <= 9999, "tempo ignored");
            break;
    }
    const DelayVerdict delay = CheckDelayText(text);
    Require((delay == DelayVerdict::NotNumeric) == !numeric, "delay not numeric");
    if (numeric)
        Require((delay == DelayVerdict::Accept) == (value >= 1 && value <= 99999),
                "a numeric delay is taken exactly when it lies in 1 to 99999");

    (void)QuantEntryFromText(text);
    (void)NoteTypeFromText(text);

    CheckFormat00(value);
    CheckFormat00(lead);
    CheckFormatGeneral(lead);
    CheckRounding(lead);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(std::string_view(reinterpret_cast<const char*>(data), size));
    // The same bytes as a double, for values no text in a box is likely to reach.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        CheckFormat00(value);
        CheckFormatGeneral(value);
        CheckRounding(value);
        (void)To15Digits(value);
    }
    return 0;
}
