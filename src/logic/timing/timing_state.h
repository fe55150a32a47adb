// The musical state shared by every window, and the arithmetic on it.
//
// Tempo is always counted in quarter notes per minute; one beat of the time signature lasts
// 4 / BeatValue quarter notes. The main window owns the one TimingState; its tempo, delay and
// time signature flows call the functions below in a fixed order and show the messages the
// range checks name. Nothing here touches a window.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "logic/messages.h"

namespace tempolan {

enum class QuantEntry { Eighth, Quarter, Half, Beat, Two, Three, Bar, TwoBar };
enum class NoteType { Normal, Dotted, Triplet };

// The list items exactly as the quantize and note type lists show them.
inline constexpr std::array<const char*, 8> kQuantTexts{"x1/8", "x1/4", "x1/2", "Beat",
                                                        " x2",  " x3",  " Bar", "2 Bar"};
inline constexpr std::array<const char*, 3> kNoteTypeTexts{"Normal", "Dotted", "Triplet"};

std::optional<QuantEntry> QuantEntryFromText(std::string_view text);
std::optional<NoteType> NoteTypeFromText(std::string_view text);

struct TimingState {
    double Tempo = 120;
    std::int16_t BeatsPerBar = 4;
    std::int16_t BeatValue = 4;
    double BarsPerMinute = 30;
    double DelayMs = 500;
    // Before the main window selects its list entries both hold 0.25 and nothing is selected.
    double QuantBase = 0.25;
    double QuantFactor = 0.25;
    std::optional<QuantEntry> QuantSelection;
    std::optional<NoteType> NoteSelection;
    bool DelayEditing = false;
    std::int16_t GridStart = 450;
    std::int16_t SoundLength = 580;
};

double QuantBaseFor(QuantEntry entry, std::int16_t beatsPerBar);
double QuantFactorFor(NoteType type, double quantBase);

double DelayFromTempo(const TimingState& s);
std::int32_t TempoFromDelay(const TimingState& s, double delayMs);
double BarsPerMinuteFromTempo(const TimingState& s);
double MetronomePeriod(const TimingState& s, bool qtzChecked);

std::int16_t NormaliseBeatValue(std::int64_t whole);
std::int16_t ClampBeatsPerBar(double value);

// The echo grid's seconds scale: one delay and two delays, in seconds.
std::pair<std::string, std::string> SecondsLabels(const TimingState& s);

// The two captions after "TOTAL SAMPLES PER": (prefix, unit). The unit keeps previousUnit where
// the table has no cell for the state.
std::pair<std::string, std::string> QuantizeCaption(const TimingState& s,
                                                    const std::string& previousUnit);

std::string SamplesPerDelay(const TimingState& s, double sampleRateKHz);

// Range rules for the boxes. Each check says what the flow must do with the text.
enum class TempoVerdict {
    Accept,      // numeric, 1 to 9999: format it and take it
    ResetLow,    // "6.00" with kTempoLow
    ResetHigh,   // "600.00" with kTempoHigh
    ResetError,  // "120.00" with kTempoError
    Ignore       // not a number with a harmless leading value: leave the text as typed
};
struct TempoCheck {
    TempoVerdict verdict;
    double value;  // the numeric value when accepted
};
TempoCheck CheckTempoText(std::string_view text);

enum class DelayVerdict {
    Accept,      // numeric, 1 to 99999
    NotNumeric,  // put the current DelayMs back
    OutOfRange   // "2000" with kDelayRange
};
DelayVerdict CheckDelayText(std::string_view text);

inline constexpr const char* kTempoLowReset = "6.00";
inline constexpr const char* kTempoHighReset = "600.00";
inline constexpr const char* kTempoErrorReset = "120.00";
inline constexpr const char* kDelayReset = "2000";
inline constexpr const char* kTimeSignatureReset = "4";

}  // namespace tempolan
