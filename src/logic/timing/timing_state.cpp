/*
 * Turns list texts, typed text and musical settings into the numbers and captions the windows
 * show. The functions read the state they are given and return a result without writing to it, so
 * the caller has to store each value before calling a function that reads it. QuantBaseFor feeds
 * QuantFactorFor, and that factor must be in QuantFactor before DelayFromTempo or TempoFromDelay
 * runs. MetronomePeriod and the labels then work from the stored DelayMs.
 */
#include "logic/timing/timing_state.h"

#include <cmath>
#include <limits>

#include "logic/timing/numbers.h"

namespace tempolan {

// The match is exact, blanks included: " x2" is found and "x2" is not. The index found becomes the
// enum value, so kQuantTexts and QuantEntry must keep the same order.
std::optional<QuantEntry> QuantEntryFromText(std::string_view text) {
    for (std::size_t i = 0; i < kQuantTexts.size(); ++i)
        if (text == kQuantTexts[i]) return static_cast<QuantEntry>(i);
    return std::nullopt;
}

std::optional<NoteType> NoteTypeFromText(std::string_view text) {
    for (std::size_t i = 0; i < kNoteTypeTexts.size(); ++i)
        if (text == kNoteTypeTexts[i]) return static_cast<NoteType>(i);
    return std::nullopt;
}

// The two bar entries depend on the time signature, so the base must be computed again when
// beatsPerBar changes: with 3 beats, Bar gives 3 and TwoBar 6.
double QuantBaseFor(QuantEntry entry, std::int16_t beatsPerBar) {
    switch (entry) {
        case QuantEntry::Eighth:
            return 0.125;
        case QuantEntry::Quarter:
            return 0.25;
        case QuantEntry::Half:
            return 0.5;
        case QuantEntry::Beat:
            return 1;
        case QuantEntry::Two:
            return 2;
        case QuantEntry::Three:
            return 3;
        case QuantEntry::Bar:
            return beatsPerBar;
        case QuantEntry::TwoBar:
            return 2.0 * beatsPerBar;
    }
    return 1;
}

double QuantFactorFor(NoteType type, double quantBase) {
    switch (type) {
        case NoteType::Normal:
            return quantBase;
        case NoteType::Dotted:
            return 1.5 * quantBase;
        case NoteType::Triplet:
            return (2 * quantBase) / 3;
    }
    return quantBase;
}

namespace {
// Quarter notes per beat, computed in single precision (exact for 1, 2, 4, 8 and 16).
double QuartersPerBeat(std::int16_t beatValue) {
    return Single(4.0 / beatValue);
}
}  // namespace

// Needs a Tempo and a BeatValue other than 0, as both are divisors. At tempo 120, BeatValue 4 and
// factor 0.25 this is 1 × 0.25 × 500 = 125 ms.
double DelayFromTempo(const TimingState& s) {
    return QuartersPerBeat(s.BeatValue) * s.QuantFactor * (1000 / (s.Tempo / 60));
}

// The inverse of DelayFromTempo, but for the delay passed in, not s.DelayMs. The tempo comes back
// whole, so a round trip can shift the delay: 130 ms at factor 0.25 and BeatValue 4 gives 115.38,
// hence 115, which is 130.43 ms again.
std::int32_t TempoFromDelay(const TimingState& s, double delayMs) {
    double tempo = QuartersPerBeat(s.BeatValue) * (s.QuantFactor * ((1000 / delayMs) * 60));
    std::int64_t whole = RoundHalfEven(tempo);
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    // Limits the value before narrowing, so a tiny delay gives the largest 32-bit tempo instead of
    // a wrapped one.
    return static_cast<std::int32_t>(whole < lo ? lo : (whole > hi ? hi : whole));
}

// Tempo counts quarter notes, so it is first turned into beats: 120 in 6/8 is 240 eighths, or 40
// bars a minute.
double BarsPerMinuteFromTempo(const TimingState& s) {
    return Single(s.BeatValue / 4.0) * (s.Tempo / s.BeatsPerBar);
}

// Dividing by the factor leaves one whole beat: 125 ms at 0.25 gives 500 ms. QuantFactor must be
// the one DelayMs was computed with.
double MetronomePeriod(const TimingState& s, bool qtzChecked) {
    return qtzChecked ? s.DelayMs : s.DelayMs / s.QuantFactor;
}

std::int16_t NormaliseBeatValue(std::int64_t whole) {
    if (whole < 1) return 1;
    if (whole >= 9 && whole != 15) return 16;
    if (whole == 15) return 8;
    if (whole == 5 || whole == 6 || whole == 8) return 8;
    if (whole == 7) return 4;
    return static_cast<std::int16_t>(whole);
}

std::int16_t ClampBeatsPerBar(double value) {
    // NaN needs its own test because it fails both comparisons and would otherwise reach the
    // integer conversion.
    if (std::isnan(value) || value < 1) value = 1;
    if (value > 17) value = 17;
    return static_cast<std::int16_t>(RoundHalfEven(value));
}

std::pair<std::string, std::string> SecondsLabels(const TimingState& s) {
    std::string first = Format00(s.DelayMs / 1000);
    // Doubles the rounded label, not DelayMs, so the two labels agree with each other: 126 ms
    // shows 0.13 and 0.26, not 0.25.
    std::string second = Format00(NumericValue(first) * 2);
    return {first, second};
}

std::pair<std::string, std::string> QuantizeCaption(const TimingState& s,
                                                    const std::string& previousUnit) {
    // Rows: the first six quantize entries; columns: BeatValue 1, 2, 4, 8, 16.
    static constexpr const char* kUnits[6][5] = {
        {"1/8 Beat", "1/16 Beat", "1/32 Beat", "1/64 Beat", "1/128 Beat"},
        {"1/4 Beat", "1/8 Beat", "1/16 Beat", "1/32 Beat", "1/64 Beat"},
        {"1/2 Beat", "1/4 Beat", "1/8 Beat", "1/16 Beat", "1/32 Beat"},
        {"Beat ", "1/2 Beat", "1/4 Beat ", "1/8 Beat", "1/16 Beat"},
        {"2 Beats", "1 Beat ", "1/2 Beat", "1/4 Beat", "1/8 Beat"},
        {"3 Beats", "1.5 Beats", "3/4 Beat", "3/8 Beat", "3/16 Beats"},
    };
    std::string prefix = s.NoteSelection ? kNoteTypeTexts[static_cast<int>(*s.NoteSelection)] : "";
    std::string unit = previousUnit;
    if (!s.QuantSelection) return {prefix, unit};
    QuantEntry entry = *s.QuantSelection;
    int column = -1;
    switch (s.BeatValue) {
        case 1:
            column = 0;
            break;
        case 2:
            column = 1;
            break;
        case 4:
            column = 2;
            break;
        case 8:
            column = 3;
            break;
        case 16:
            column = 4;
            break;
        default:
            break;
    }
    int row = static_cast<int>(entry);
    // A BeatValue without a column leaves previousUnit in place.
    if (row < 6 && column >= 0) unit = kUnits[row][column];
    // Bar entries don't depend on BeatValue. The prefix carries the note type's factor instead of
    // its name: a triplet over two bars is 2 × 2 / 3, shown as 1.333.
    if (entry == QuantEntry::Bar) {
        unit = "Bar ";
        if (s.NoteSelection == NoteType::Dotted) prefix = " 1.5";
        if (s.NoteSelection == NoteType::Triplet) prefix = " 0.666";
    } else if (entry == QuantEntry::TwoBar) {
        unit = "Bars ";
        if (s.NoteSelection == NoteType::Dotted) prefix = " 3";
        if (s.NoteSelection == NoteType::Triplet) prefix = "1.333";
        if (s.NoteSelection == NoteType::Normal) prefix = " 2";
    }
    return {prefix, unit};
}

std::string SamplesPerDelay(const TimingState& s, double sampleRateKHz) {
    // Milliseconds times kHz gives samples directly: 500 ms at 44.1 is 22050.
    return Format00(s.DelayMs * sampleRateKHz);
}

TempoCheck CheckTempoText(std::string_view text) {
    // Text such as "12x" is judged by its leading number and ignored if that is from 1 to 9999, so
    // it is never accepted as a tempo.
    if (!IsNumeric(text)) {
        double lead = LeadingValue(text);
        if (lead < 1) return {TempoVerdict::ResetError, lead};
        if (lead > 9999) return {TempoVerdict::ResetHigh, lead};
        return {TempoVerdict::Ignore, lead};
    }
    double value = NumericValue(text);
    if (value < 1) return {TempoVerdict::ResetLow, value};
    if (value > 9999) return {TempoVerdict::ResetHigh, value};
    return {TempoVerdict::Accept, value};
}

DelayVerdict CheckDelayText(std::string_view text) {
    if (!IsNumeric(text)) return DelayVerdict::NotNumeric;
    double value = NumericValue(text);
    if (value > 99999 || value < 1) return DelayVerdict::OutOfRange;
    return DelayVerdict::Accept;
}

}  // namespace tempolan
