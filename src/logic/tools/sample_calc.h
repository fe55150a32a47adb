// The sample calculator's arithmetic: samples in one wave cycle of a note, in a length of time,
// and the note list's pitches, at a sample rate in kHz.
//
//   note entry -> NotePitch (the top octave's whole numbers halved per octave down) -> shown
//     with two decimals -> typed back: PitchFromText -> NoteEntryForPitch (an exact match with a
//     shown pitch, else the end marker)
//   rate (kHz, single precision) and pitch -> SamplesPerCycle, in single precision
//   length text and rate text -> TotalSamples = length × rate × 1000, general form
//   step text -> TransposeJump (16-bit) and TransposeTarget (an entry, or out of range)
// Pitch and rate are held in single precision, as the window keeps them. Values single
// precision cannot hold (1e309, a 400-digit number) and counts that are not finite are refused
// here, so the window never shows an infinite count.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logic/messages.h"

namespace tempolan {

// The rates offered by the sample rate list, in kHz, in list order.
inline constexpr std::array<const char*, 22> kSampleRateTexts{
    "7.000",  "8.000",  "11.025", "12.000", "15.000", "16.000", "18.000", "22.050",
    "32.000", "36.000", "40.360", "44.056", "44.100", "47.952", "48.000", "50.000",
    "50.850", "64.000", "72.000", "88.200", "96.000", "100.000"};
inline constexpr const char* kInitialSampleRateText = "44.100";
inline constexpr int kInitialNoteEntry = 60;  // " A3", 440 Hz
inline constexpr float kInitialPitch = 440.0f;
inline constexpr int kHighestNoteEntry = 123;  // " C9"; 124 is the end marker "  = = =  "
// What the pitch box is set to when its text gives no pitch of 1 Hz or more.
inline constexpr const char* kLowestPitchText = "1";

// The top octave, C9 down to C#8, in Hz: every other note is one of these halved once per
// octave below. The whole numbers are used as they stand.
inline constexpr std::array<int, 12> TopOctavePitches{16744, 15804, 14916, 14080, 13288, 12540,
                                                      11836, 11172, 10548, 9956,  9396,  8868};

// The pitch of note list entry 0 to 123 (A -2, 13.75 Hz, to C9, 16744 Hz).
float NotePitch(int entry);
// That pitch as the pitch box shows it: two decimals, halves upwards (G3 391.875 -> "391.88").
std::string ShownPitch(int entry);
// The entry whose shown pitch, in single precision, equals the pitch exactly; the end marker
// when none does.
int NoteEntryForPitch(float pitch);

// The pitch a pitch box text gives by its leading number; nothing when that is below 1 Hz
// (empty and non-numeric text included) or beyond single precision.
std::optional<float> PitchFromText(std::string_view text);

// Samples in one wave cycle: rate × 1000 / pitch, in single precision, two decimals.
std::string SamplesPerCycle(float rateKHz, float pitch);

// A rate typed into the sample rate box: taken when the whole text is a number that single
// precision holds (0 and negative rates too, which give counts of 0 or below); a rate chosen
// from the list always is one.
std::optional<float> SampleRateFromText(std::string_view text);

// A length box text is taken when, blanks and line breaks around it allowed, it is a finite
// number.
bool IsLengthText(std::string_view text);
// Samples in a length: length × rate × 1000 in double precision, both texts read by their
// leading numbers, general form (2 s at "44.100" -> "88200"); nothing when the count is not
// finite. A new rate recounts the length this way.
std::optional<std::string> SamplesInLength(std::string_view lengthText, std::string_view rateText);
// The same for a typed length, which counts only when it is taken.
std::optional<std::string> TotalSamples(std::string_view lengthText, std::string_view rateText);

// The transpose step a step box text gives: its leading number, whole (halves to even), held
// in 16 bits (a typed 40000 is taken as 32767).
std::int16_t TransposeJumpFrom(std::string_view text);
// The spin button moves the step between 0 and 121: the new step, or nothing when it stays.
std::optional<int> SpinUpStep(int jump);
std::optional<int> SpinDownStep(int jump);
// The entry the transpose buttons move to: the current entry (the end marker counts as 124)
// minus or plus the step text's whole number; nothing when that lies outside 0 to 123.
std::optional<int> TransposeTarget(int entry, std::string_view stepText, bool up);

// The text colours of the transpose buttons for a step: dark red and dark green while the
// step is not 0, both grey for 0.
struct TransposeColours {
    std::int32_t down;
    std::int32_t up;
};
TransposeColours TransposeButtonColours(int jump);

namespace msg {
inline constexpr MessageText kExcessiveTransposition{
    "Note value would be out of range. No change was made.", "Excessive Transposition",
    IconKind::Info};
}  // namespace msg

}  // namespace tempolan
