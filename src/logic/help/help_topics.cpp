/*
 * Turns a topic title into the text and related titles of a help page. A fixed table ties short
 * keys to titles, paragraph counts and See Also titles, while the paragraphs themselves come from
 * one file per key, read when the library is constructed. A lookup takes two steps that share a
 * HelpNavigation: LocateTopic maps the current title to a key, then PrepareTopic builds the
 * content for that key and fills the See Also slots. A title or key that isn't in the table ends
 * in a not-found page instead of an error.
 */
#include "logic/help/help_topics.h"

#include <unordered_map>

#include "logic/help/topic_file.h"

namespace tempolan {

// The table is built on the first call and stays unchanged until the program ends, so pointers and
// views into it remain valid; TitleIndex and FindTopic depend on that. The key also determines the
// topic's file name, so renaming a key means renaming its file. Rows that leave out the last two
// flags take the defaults of TopicEntry.
const std::vector<TopicEntry>& TopicTable() {
    // Key, titles, paragraphs shown, related titles in slot order, See Also link, title.
    // clang-format off
    static const std::vector<TopicEntry> kTable = {
        {".WAV", {".wav Files", "Output, Audio"}, 2,
         {"Audio Output", "Metronome - Using", "Runtime Libraries (.DLLs)"}},
        {".DLLS", {"Runtime Libraries (.DLLs)"}, 3,
         {".ocx Files", ".wav Files", "tempolan.ini File"}},
        {".OCX", {".ocx Files"}, 1,
         {".wav Files", "tempolan.ini File", "Runtime Libraries (.DLLs)"}},
        {"ALTERVAL", {"Altering Values", "Automatic Calculation", "Changing Numbers"}, 3,
         {"Copy Command", "Tap Tempo Facility", "Nudge Bar", "Tempo Calculation",
          "Delay Time Calculation", "Mouseless Operation"}},
        {"AUDIOUT", {"Audio Output"}, 1,
         {".wav Files", "Click On/Off", "Machine Limitations", "Output, MIDI"}},
        {"BARSPM", {"Bars Per Minute"}, 1, {"Song Length", "BPM (Beats Per Minute)"}},
        {"BPM", {"BPM (Beats Per Minute)"}, 2,
         {"Bars Per Minute", "Song Length", "Tempo Calculation", "Tap Tempo Facility",
          "Quantization", "Metronome - Using"}},
        {"BUGS", {"Bugs and Faults, Reporting", "Updates"}, 3, {"Disclaimer"}},
        {"CPYRTDISC", {"Copyright and Disclaimer", "Disclaimer"}, 3, {}, false, false},
        {"CCUE", {"Analysis of Chords", "Chord Cue"}, 3,
         {"MIDI Setup", "Keyboard Commands", "Metronome - Extended", "About the Tools"}},
        {"COPYPASTE", {"Copy Command", "Paste Command"}, 3,
         {"Tap Tempo Facility", "Altering Values"}},
        {"DELAY", {"Delay Time Calculation", "Delay"}, 3,
         {"Altering Values", "Nudge Bar", "Time Signatures", "Tempo Calculation"}},
        {"DISTRIB", {"Distribution of Tempolan Pro 6"}, 3,
         {"Copyright and Disclaimer", "Runtime Libraries (.DLLs)"}},
        {"DISPLAYPREF", {"Caption Colours", "Colour - Display", "Display Preferences"}, 3,
         {"Exiting Tempolan Pro", "Grid, Using the"}},
        {"EXITING", {"Closing Tempolan Pro", "Exiting Tempolan Pro"}, 2, {}, false},
        {"GRID", {"Grid, Using the"}, 3,
         {"Time Signatures", "Quantization", "Mouseless Operation", "Display Preferences"}},
        {"HLPFONT", {"Font (Help)"}, 3, {"Printing Help Topics"}},
        {"INSTTUNE", {"Instrument Tuner", "Virtual Guitar"}, 3, {"MIDI Setup", "What Does it Do?"}},
        {".INI", {"Defaults and Resetting", "tempolan.ini File", "Resetting and Defaults"}, 3,
         {".wav Files", ".ocx Files"}},
        {"KEYBOARDCMDS", {"Keyboard Commands"}, 3, {"Altering Values", "Mouseless Operation"}},
        {"MACHINELIM", {"Computer Limitations", "Machine Limitations", "System Requirements"}, 3,
         {"MIDI Hardware"}},
        {"METRO", {"Click On/Off", "Metronome - Using", "Timing, Metronome"}, 3,
         {"BPM (Beats Per Minute)", "Output, Audio", "Output, MIDI", "QTZ Checkbox",
          "Quantization", "Metronome - Extended"}},
        {"MIDIHARD", {"MIDI Hardware", "Output, MIDI"}, 2, {"Machine Limitations", "MIDI Setup"}},
        {"METEX", {"Metronome - Extended"}, 2, {"Metronome", "MIDI Setup"}},
        {"MIDISETP", {"MIDI Setup", "Setting MIDI"}, 3,
         {"MIDI Hardware", "Metronome - Using", "Virtual Guitar", "Chord Cue", "Tempo Source"}},
        {"MOUSELESS", {"Mouseless Operation"}, 3, {"Keyboard Commands", "Altering Values"}},
        {"MSCALC", {"Calculator, Microsoft", "MS Calculator"}, 3, {"Copy Command"}},
        {"NEWFEATUR", {"New Features in v6"}, 3, {"What Does it Do?"}},
        {"NUDGE", {"Nudge Bar"}, 1, {"Tempo Calculation", "Delay", "Altering Values"}},
        {"PITCH", {"Calculating Pitch", "Frequency (pitch)", "Pitch Values"}, 3, {}, false},
        {"PRINT", {"Printing from Tempolan Pro"}, 3, {"Printing Help Topics"}},
        {"PRINTHLP", {"Printing Help Topics"}, 2,
         {"Printing from Tempolan Pro", "Copy Command", "Font (Help)"}},
        {"QTZ", {"QTZ Checkbox"}, 3, {"Quantization", "Metronome - Using", "Mouseless Operation"}},
        {"QUANT", {"Quantization"}, 3, {"QTZ Checkbox", "Timing, Metronome", "Altering Values"}},
        {"SAMPCALC", {"Sample Calculator"}, 3,
         {"Sample Rate", "Samples per Note Cycle", "Transpose", "Total Samples"}},
        {"SAMPPERNOTE", {"Samples per Note Cycle"}, 2,
         {"Sample Rate", "Sample Calculator", "Transpose", "Total Samples"}},
        {"SAMPLERATES", {"Calculating Sample Rates", "Frequency, Sample", "Sample Rate"}, 2,
         {"Sample Calculator", "Samples per Note Cycle"}},
        {"SNGLTH", {"Song Length"}, 3,
         {"Bars Per Minute", "Stopwatch", "Tap Tempo Facility", "Time Signatures",
          "Total Samples"}},
        {"STOPWCH", {"Stopwatch", "Timing, Stopwatch"}, 3, {"Song Length", "Machine Limitations"}},
        {"TAPTEMP", {"Tap Tempo Facility"}, 3,
         {"Tempo Calculation", "BPM (Beats Per Minute)", "Bars Per Minute"}},
        {"TEMPO", {"Tempo Calculation"}, 3,
         {"BPM (Beats Per Minute)", "Song Length", "Bars Per Minute", "Tap Tempo Facility",
          "Quantization", "Metronome - Using"}},
        {"TEMPOSRC", {"Tempo Source", "Following a Session's Tempo", "MIDI Clock"}, 3,
         {"Tempo Calculation", "Time Signatures", "MIDI Setup", "Metronome - Using"}},
        {"TIMESIG", {"Time Signatures"}, 3, {"Altering Values", "Quantization", "QTZ Checkbox"}},
        {"TOTSAMPLES", {"Total Samples"}, 2,
         {"Sample Calculator", "Sample Rate", "Samples per Note Cycle", "Transpose"}},
        {"TRANSPOSE", {"Transpose"}, 2,
         {"Sample Calculator", "Sample Rate", "Samples per Note Cycle"}},
        {"USINGHLP", {"Finding out More", "HELP!", "Using Tempolan Pro"}, 3,
         {"Font (Help)", "Printing Help Topics", "Display Preferences", "About the Tools",
          "Tempo Source"}},
        {"WHATSITFOR", {"About the Tools", "What Does it Do?"}, 3,
         {"Sample Calculator", "Virtual Guitar", "Chord Cue", "Metronome - Using",
          "Tap Tempo Facility"}},
    };
    // clang-format on
    return kTable;
}

// The order is kept by hand and matters to a prefix search such as FirstTitleStartingWith, which
// returns the first match: typing "delay" finds "Delay Time Calculation" before "Delay".
// "Overview" has no row in TopicTable, so LocateTopic gives an empty key for it; the library loads
// the overview's paragraphs separately.
const std::vector<std::string>& FinderTitles() {
    static const std::vector<std::string> kTitles = {
        ".ocx Files",
        ".wav Files",
        "About the Tools",
        "Altering Values",
        "Analysis of Chords",
        "Audio Output",
        "Automatic Calculation",
        "Bars Per Minute",
        "BPM (Beats Per Minute)",
        "Bugs and Faults, Reporting",
        "Calculating Pitch",
        "Calculating Sample Rates",
        "Calculator, Microsoft",
        "Caption Colours",
        "Changing Numbers",
        "Chord Cue",
        "Closing Tempolan Pro",
        "Click On/Off",
        "Colour - Display",
        "Computer Limitations",
        "Copy Command",
        "Copyright and Disclaimer",
        "Defaults and Resetting",
        "Delay Time Calculation",
        "Delay",
        "Disclaimer",
        "Display Preferences",
        "Distribution of Tempolan Pro 6",
        "tempolan.ini File",
        "Exiting Tempolan Pro",
        "Finding out More",
        "Following a Session's Tempo",
        "Font (Help)",
        "Frequency (pitch)",
        "Frequency, Sample",
        "Grid, Using the",
        "Instrument Tuner",
        "Keyboard Commands",
        "Machine Limitations",
        "Metronome - Using",
        "Mouseless Operation",
        "MS Calculator",
        "MIDI Hardware",
        "MIDI Setup",
        "MIDI Clock",
        "Nudge Bar",
        "New Features in v6",
        "Output, Audio",
        "Output, MIDI",
        "Overview",
        "Paste Command",
        "Pitch Values",
        "Printing from Tempolan Pro",
        "Printing Help Topics",
        "Quantization",
        "QTZ Checkbox",
        "Resetting and Defaults",
        "Runtime Libraries (.DLLs)",
        "Sample Calculator",
        "Sample Rate",
        "Samples per Note Cycle",
        "Setting MIDI",
        "Song Length",
        "Stopwatch",
        "System Requirements",
        "Tap Tempo Facility",
        "Tempo Calculation",
        "Tempo Source",
        "Time Signatures",
        "Timing, Metronome",
        "Timing, Stopwatch",
        "Total Samples",
        "Transpose",
        "Using Tempolan Pro",
        "Updates",
        "Virtual Guitar",
        "What Does it Do?",
    };
    return kTitles;
}

namespace {

// Title -> key, from the table's Titles column.
const std::unordered_map<std::string_view, std::string_view>& TitleIndex() {
    // Built once, on first use, from views into the static table, so no title or key is copied. If
    // two rows shared a title, emplace would keep the earlier row's key. Lookups are exact,
    // including case: "Delay" leads to DELAY, "delay" to nothing.
    static const auto kIndex = [] {
        std::unordered_map<std::string_view, std::string_view> index;
        for (const TopicEntry& topic : TopicTable())
            for (std::string_view title : topic.Titles) index.emplace(title, topic.Key);
        return index;
    }();
    return kIndex;
}

// A linear scan; the result points into the static table, so callers may keep it but don't own it.
// Null means an unknown key.
const TopicEntry* FindTopic(std::string_view key) {
    for (const TopicEntry& topic : TopicTable())
        if (topic.Key == key) return &topic;
    return nullptr;
}

// The separator goes in only once there is text, so {"A", "B"} gives A, a blank line, B, while an
// empty first paragraph leaves no gap at the top. An empty paragraph further on still adds its
// separator.
std::string Joined(const std::vector<std::string>& paragraphs) {
    std::string text;
    for (const std::string& p : paragraphs) {
        if (!text.empty()) text += "\r\n\r\n";
        text += p;
    }
    return text;
}

}  // namespace

HelpTopicLibrary::HelpTopicLibrary(const TopicFileReader& read, std::string_view contact) {
    // A file that can't be read is noted in missing_ and yields no paragraphs, so one absent file
    // doesn't stop the others from loading. A file that is read but empty does not count as
    // missing. The return type is spelled out because a bare {} gives the compiler nothing to
    // deduce it from.
    auto load = [&](const std::string& fileName) -> std::vector<std::string> {
        std::optional<std::string> bytes = read(fileName);
        if (!bytes) {
            missing_.push_back(fileName);
            return {};
        }
        return ParseTopicFile(*bytes, contact);
    };
    // Each key gets an entry even when its file is missing; PrepareTopic then returns the table's
    // flags with empty text.
    for (const TopicEntry& topic : TopicTable())
        paragraphs_.emplace(std::string(topic.Key), load(TopicFileName(topic.Key)));
    overviewIntro_ = Joined(load(kOverviewFileName));
}

// For example, CurrentTopic "Virtual Guitar" sets TopicKey to INSTTUNE; an unknown title clears
// it, so no key from an earlier topic survives. The returned reference is to nav.TopicKey itself:
// it lives as long as nav and changes with the next call. It can be passed straight to
// PrepareTopic with the same nav, since that writes only SeeAlsoList.
const std::string& HelpTopicLibrary::LocateTopic(HelpNavigation& nav) {
    const auto& index = TitleIndex();
    const auto found = index.find(nav.CurrentTopic);
    nav.TopicKey = found == index.end() ? std::string() : std::string(found->second);
    return nav.TopicKey;
}

TopicContent HelpTopicLibrary::PrepareTopic(const std::string& key, HelpNavigation& nav) const {
    // Cleared before the lookup, so that neither a topic with fewer related titles nor the
    // not-found page keeps titles from the previous topic.
    nav.SeeAlsoList.fill({});
    const TopicEntry* topic = key.empty() ? nullptr : FindTopic(key);
    // An empty key, which is what LocateTopic leaves for an unknown title, and a key without a row
    // both end here. The paragraph count of 2 matches the two texts supplied.
    if (!topic) return {kNotFoundText, kNotFoundTextP2, {}, 2, false, true};

    TopicContent content;
    // The count comes from the table, not from the file. AUDIOUT has 1, so TopicText shows only
    // its first paragraph even if the file holds three; with a count of 3 and only two paragraphs
    // in the file, the text would end in a blank line.
    content.Parags = topic->Parags;
    content.SeeAlso = topic->SeeAlso;
    content.IsTitle = topic->IsTitle;
    const auto texts = paragraphs_.find(topic->Key);
    if (texts != paragraphs_.end()) {
        std::string* fields[] = {&content.CTopicTxt, &content.CTopicTxtP2, &content.CTopicTxtP3};
        // Paragraphs beyond the third are ignored, and fields the file has no paragraph for stay
        // empty.
        for (std::size_t i = 0; i < texts->second.size() && i < 3; ++i)
            *fields[i] = texts->second[i];
    }
    // The table's order becomes the slot order; titles beyond the last slot are dropped, and
    // unused slots stay empty from the clearing above.
    for (std::size_t slot = 0; slot < topic->SeeAlsoTitles.size() && slot < kSeeAlsoSlots; ++slot)
        nav.SeeAlsoList[slot] = std::string(topic->SeeAlsoTitles[slot]);
    return content;
}

}  // namespace tempolan
