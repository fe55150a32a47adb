// The MIDI setup window's lists and defaults, without the window.
#include "logic/midi/midi_lists.h"

#include <cstddef>

#include "logic/timing/numbers.h"

namespace tempolan {

namespace {

// Indexed by pitch counted up from C, so the order must stay as it is. The length of a name also
// matters: NoteName chooses its leading spaces by it.
constexpr std::array<std::string_view, 12> kPitchNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                       "F#", "G",  "G#", "A",  "Bb", "B"};

std::string NoteName(int note) {
    // Adding 12 keeps both operations on non-negative numbers, since C++ division and remainder
    // round towards zero. Note -3 becomes 9, which gives pitch 9 (A) and octave 0 - 2 = -2; note
    // 52 becomes 64, which gives pitch 4 (E) and octave 5 - 2 = 3.
    const int pitch = (note + 12) % 12;  // notes start at -3
    const int octave = (note + 12) / 12 - 2;
    const std::string_view name = kPitchNames[static_cast<std::size_t>(pitch)];
    // One-letter names get one leading space and two-character names four; a negative octave gets
    // a space before its sign. Note -3 reads " A -2" and note 52 reads " E3".
    std::string text(name.size() == 1 ? " " : "    ");
    text += name;
    if (octave < 0) text += ' ';
    text += std::to_string(octave);
    return text;
}

// "Patch 00" ... : the number with at least two digits.
std::string Numbered(std::string_view prefix, int number) {
    std::string digits = std::to_string(number);
    // Position 7 becomes "07", while 100 keeps its three digits.
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return std::string(prefix) + digits;
}

// A list of texts built once, with views into them for the callers.
template <std::size_t N>
struct TextTable {
    // The views point into the strings of this same object, so a table must stay where it was
    // built: a copy's views would still refer to the original's texts.
    std::array<std::string, N> texts;
    std::array<std::string_view, N> views;

    template <typename Make>
    explicit TextTable(Make make) {
        for (std::size_t i = 0; i < N; ++i) {
            // Each text is final before its view is taken; assigning to it later could leave the
            // view dangling.
            texts[i] = make(static_cast<int>(i));
            views[i] = texts[i];
        }
    }
};

// The numbers on the right give the position of the first name on each row.
// clang-format off
constexpr std::array<std::string_view, kGeneralMidiListSize> kGeneralMidiNames{
    "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano",  // 0
    "Honky-Tonk Piano", "Electric Piano 1", "Electric piano 2", "Harpsichord", "Clavinet",  // 3
    "Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone",  // 8
    "Tubular Bell", "Dulcimer", "Drawbar Organ", "Percussive Organ", "Rock Organ",  // 14
    "Church Organ", "Reed Organ", "French Accordion", "Harmonica", "Tango Accordion",  // 19
    "Nylon Acoustic Guitar", "Steel-Acoustic Guitar", "Jazz Electric Guitar",  // 24
    "Clean Electric Guitar", "Muted Electric Guitar", "Overdrive Guitar",  // 27
    "Distortion Guitar", "Guitar Harmonics", "Acoustic Bass", "Fingered Electric Bass",  // 30
    "Picked Electric Bass", "Fretless Bass", "Slap Bass 1", "Slap Bass 2", "Synth Bass 1",  // 34
    "Synth Bass 2", "Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings",  // 39
    "Pizzicato Strings", "Harp / Orch. Stings", "Timpani", "Strings Ensemble",  // 45
    "Slow Strings", "Synth Strings 1", "Synth Strings 2", "Choir Aahs", "Voice Oohs",  // 49
    "Synth Vox", "Orchestra Hit", "Trumpet", "Trombone", "Tuba", "Muted Trumpet",  // 54
    "French Horn", "Brass Section", "Synth Brass 1", "Synth Brass 2", "Soprano Sax",  // 60
    "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Basson", "Clarinet",  // 65
    "Piccolo", "Flute", "Recorder", "Pan Flute", "Bottle Blow", "Shakuhachi", "Whistle",  // 72
    "Ocarina", "Square Wave", "Sawtooth Wave", "Calliope", "Chiffer Lead", "Charang",  // 79
    "Solo Vox", "Saw Wave 5ths", "Bass & Lead", "New Age Pad", "Warm Pad", "PolySynth",  // 85
    "Choir", "Bowed Glass", "Metal Pad", "Halo Pad", "Sweep", "Ice Rain", "Soundtrack",  // 91
    "Crystal", "Atmosphere", "Brightness", "Goblin", "Echo Drops", "Star Theme", "Sitar",  // 98
    "Banjo", "Shamisen", "Koto", "Kalimba", "Bagpipe", "Fiddle", "Shanai", "Tinkle Bell",  // 105
    "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Toms",  // 113
    "Reverse Cym.", "Gt.Fret Noise", "Breath Noise", "Seashore", "Birdies",  // 119
    "Telephone Ring", "Helicopter", "Applause", "Gunshot",  // 124
    "GM Drums", "Power Drums", "Synth Drums", "Jazz Drums", "Brushed Drums",  // 128
    "Percussion Kit", "Dance Drums", "Orchestral Percussion",  // 133
};
// clang-format on

}  // namespace

const std::array<std::string_view, kNoteListSize>& NoteList() {
    // Built on the first call and kept until the program ends, so the returned reference and its
    // views stay valid for callers.
    static const TextTable<kNoteListSize> table([](int position) {
        // The end marker has a fixed text of its own and bypasses NoteName.
        return position == kNoteListEndMarker ? std::string(kNoteListEndMarkerText)
                                              : NoteName(NoteNumberAt(position));
    });
    return table.views;
}

std::span<const std::string_view> PatchList(PatchListMode mode) {
    // Both numbered tables are built on the first call, whichever mode is asked for. Being static,
    // they outlive the spans returned.
    static const TextTable<kNumberedListSize> from00(
        [](int position) { return Numbered("Patch ", position); });
    // Numbers here run one ahead of the position: position 0 reads "Voice 01".
    static const TextTable<kNumberedListSize> from01(
        [](int position) { return Numbered("Voice ", position + 1); });
    switch (mode) {
        case PatchListMode::GeneralMidi:
            return kGeneralMidiNames;
        case PatchListMode::NumbersFrom00:
            return from00.views;
        case PatchListMode::NumbersFrom01:
            return from01.views;
    }
    // Reached only when mode matches none of the cases; the caller then gets an empty span.
    return {};
}

// Limits the text to 0 to 127 by its leading value. Text whose value lies strictly between the
// limits comes back unchanged, character for character; at or beyond a limit the whole text is
// replaced, so a value of 200 gives "127" and one of -5 gives "0".
std::string CorrectedVelocityText(std::string_view text) {
    std::string result(text);
    if (LeadingValue(result) >= 127) result = "127";
    if (!(LeadingValue(result) > 0)) result = "0";
    return result;
}

}  // namespace tempolan
