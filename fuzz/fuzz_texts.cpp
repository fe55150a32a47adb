// The help finder, the help files' reader and the printed chart's number texts on any text.
//
// The finder's type-to-highlight match and the title look-up agree with a plain walk over the
// titles; a help file of any bytes gives at least one paragraph and topics the viewer can
// show; printed lines hold no line breaks; NumText gives a blank or "-" and a number text that
// reads back as the value it was given to 15 digits, with no "0" before the point; the print
// window's keyword is the caption in capitals and nothing else, and the chart prints the
// caption as typed and the tempo by NumText.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logic/help/help_page.h"
#include "logic/help/help_topics.h"
#include "logic/help/topic_file.h"
#include "logic/print/chart.h"
#include "logic/timing/numbers.h"

using namespace tempolan;

namespace {

void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithIgnoringCase(std::string_view title, std::string_view typed) {
    if (title.size() < typed.size()) return false;
    for (std::size_t i = 0; i < typed.size(); ++i)
        if (Lower(title[i]) != Lower(typed[i])) return false;
    return true;
}

void CheckFinder(const std::string& text) {
    const std::vector<std::string>& titles = FinderTitles();
    const int row = FirstTitleStartingWith(titles, text);
    int expected = -1;
    for (std::size_t i = 0; i < titles.size() && !text.empty(); ++i)
        if (StartsWithIgnoringCase(titles[i], text)) {
            expected = static_cast<int>(i);
            break;
        }
    Require(row == expected, "the finder highlights the first title that begins with the text");

    HelpNavigation nav;
    nav.CurrentTopic = text;
    const std::string key = HelpTopicLibrary::LocateTopic(nav);
    std::string_view expectedKey;
    for (const TopicEntry& entry : TopicTable())
        for (std::string_view title : entry.Titles)
            if (title == text) expectedKey = entry.Key;
    Require(key == expectedKey && nav.TopicKey == key, "a title finds its topic's key");
}

void CheckHelpFile(const std::string& text) {
    const std::vector<std::string> paragraphs = ParseTopicFile(text, "someone@example.org");
    Require(!paragraphs.empty(), "a help file has at least one paragraph");
    HelpTopicLibrary library([&text](const std::string&) { return text; }, "someone@example.org");
    HelpNavigation nav;
    for (std::string_view key : {std::string_view("GRID"), std::string_view(text)}) {
        const TopicContent content = library.PrepareTopic(std::string(key), nav);
        Require(content.Parags >= 1 && content.Parags <= 3,
                "a topic shows one to three paragraphs");
        (void)TopicText(content);
    }
    for (const std::string& line : PrintLines(text))
        Require(line.find_first_of("\r\n") == std::string::npos, "a printed line has no breaks");
}

void CheckChart(const std::string& text, const std::optional<std::string>& num);

void CheckNumText(const std::string& text) {
    const double value = LeadingValue(text);
    const std::optional<std::string> num = NumText(text);
    if (!std::isfinite(value)) {
        Require(!num, "no NumText beyond a double's range");
        return;
    }
    Require(num.has_value() && num->size() >= 2, "NumText of a number");
    Require((*num)[0] == (value < 0 ? '-' : ' '), "NumText starts with a blank or a minus");
    Require(num->compare(1, 2, "0.") != 0, "no 0 before the point");
    Require(IsNumeric(*num) || IsNumeric(num->substr(1)), "NumText is a number text");
    const double back = LeadingValue(*num);
    Require(back == To15Digits(value) || (value == 0 && back == 0),
            "NumText reads back as the value to 15 digits");

    const std::optional<std::string> two = TwoDecimals(text);
    if (!IsNumeric(text))
        Require(two == text, "TwoDecimals leaves a text that is not a number");
    else if (std::isfinite(NumericValue(text)))
        Require(two == Format00(NumericValue(text)), "TwoDecimals is Format00");

    CheckChart(text, num);
}

// The print window's texts: the keyword is the caption in capitals, nothing around it; the
// chart prints the typed caption as it stands and the tempo by NumText.
void CheckChart(const std::string& text, const std::optional<std::string>& num) {
    std::string upper = text;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    Require(IsDiagnosticsKeyword(text) == (upper == kDiagnosticsKeyword),
            "the keyword is the caption in any case, nothing more");

    ChartValues values;
    values.tempo = values.delay = values.songSeconds = values.barsPerMinute = text;
    values.caption = values.sampleRate = values.totalSamples = text;
    const std::optional<std::vector<ChartStep>> steps = ChartSteps(values, ChartSections{});
    if (!num) {
        Require(!steps, "a value beyond a double's range abandons the chart");
        return;
    }
    if (!steps) return;  // another value that cannot be formatted
    bool caption = false, tempo = false;
    for (const ChartStep& step : *steps) {
        if (step.kind != ChartStep::Kind::Line) continue;
        caption |= step.text == " " + text;
        tempo |= step.text == "  Tempo: " + *num + " bpm";
    }
    Require(caption, "the caption is printed as typed");
    Require(tempo, "the tempo line is NumText of the tempo box");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckFinder(text);
    CheckNumText(text);
    CheckHelpFile(text);
    return 0;
}
