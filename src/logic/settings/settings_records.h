// The records of the settings file "tempolan.ini": fixed 112-byte records, each holding one
// tagged integer at its start (tag: 0 empty, 2 signed 16-bit, 3 signed 32-bit, all
// little-endian). Record n starts at byte (n - 1) * 112.
#pragma once

#include <cstdint>

namespace tempolan {

inline constexpr int kRecordSize = 112;
inline constexpr const char* kSettingsFileName = "tempolan.ini";

enum class Tag : std::uint16_t { Empty = 0, Int16 = 2, Int32 = 3 };

struct TaggedValue {
    Tag tag = Tag::Empty;
    std::int32_t value = 0;

    static TaggedValue Int16(std::int16_t v) { return {Tag::Int16, v}; }
    static TaggedValue Int32(std::int32_t v) { return {Tag::Int32, v}; }
    bool isEmpty() const { return tag == Tag::Empty; }
    // An empty value counts as 0 wherever a number is needed.
    std::int32_t number() const { return tag == Tag::Empty ? 0 : value; }
};

// Record numbers of the settings the program keeps.
namespace record {
inline constexpr int kTapTrim = 1;
inline constexpr int kReserved = 2;  // never read or written
inline constexpr int kDisplayBackColour = 3;
inline constexpr int kLabelColour = 4;
inline constexpr int kDisplayTextColour = 5;
inline constexpr int kTipsOn = 6;
inline constexpr int kGridLineScheme = 7;
inline constexpr int kTempoSource = 8;
}  // namespace record

// Record 8, where the tempo comes from: a 16-bit value, the source (0 the program's own
// tempo, 1 the JACK transport, 2 MIDI clock) plus 4 when MIDI clock is sent. An empty record,
// one of another tag or a value outside 0 to 6 (or with source 3) reads as the defaults.
struct TempoSourceSetting {
    int source = 0;
    bool sendClock = false;
    bool operator==(const TempoSourceSetting&) const = default;
};
inline TempoSourceSetting DecodeTempoSource(TaggedValue v) {
    if (v.tag != Tag::Int16 || v.value < 0 || v.value > 6 || v.value % 4 == 3) return {};
    return {v.value % 4, v.value >= 4};
}
inline TaggedValue EncodeTempoSource(TempoSourceSetting s) {
    return TaggedValue::Int16(static_cast<std::int16_t>(s.source + (s.sendClock ? 4 : 0)));
}

}  // namespace tempolan
