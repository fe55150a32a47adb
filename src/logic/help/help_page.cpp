#include "logic/help/help_page.h"

namespace tempolan {
namespace {

constexpr const char* kBlankLine = "\r\n\r\n";
constexpr std::size_t kWrapFrom = 50;  // the count of characters from which a blank breaks

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string_view LeftTrimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// The byte offset of the first blank at or after the kWrapFrom-th character; npos when none.
std::size_t BreakingBlank(std::string_view s) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (IsContinuation(s[i])) continue;
        ++characters;
        if (characters >= kWrapFrom && s[i] == ' ') return i;
    }
    return std::string_view::npos;
}

// Whether s holds fewer than n characters; looks at no more of s than it needs, so that a
// check on each printed line costs that line's length, not the rest of the text's.
bool ShorterThan(std::string_view s, std::size_t n) {
    std::size_t characters = 0;
    for (char c : s) {
        if (!IsContinuation(c) && ++characters >= n) return false;
    }
    return true;
}

// A printed line holding line breaks becomes one line per break.
void AddSplitAtBreaks(std::string_view chunk, std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        if (chunk[i] != '\r' && chunk[i] != '\n') continue;
        lines.emplace_back(chunk.substr(start, i - start));
        if (chunk[i] == '\r' && i + 1 < chunk.size() && chunk[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.emplace_back(chunk.substr(start));
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string TopicText(const TopicContent& content) {
    std::string text = content.CTopicTxt;
    if (content.Parags > 1) text += kBlankLine + content.CTopicTxtP2;
    if (content.Parags > 2) text += kBlankLine + content.CTopicTxtP3;
    return text;
}

std::string OverviewPage(std::string_view intro) {
    std::string text = "OVERVIEW";
    text += kBlankLine;
    text += intro;
    text += kBlankLine;
    text += kOverviewClosing;
    return text;
}

double ScreenPoints(HelpFont font) {
    switch (font) {
        case HelpFont::Small:
            return 8;
        case HelpFont::Large:
            return 16;
        case HelpFont::Normal:
            break;
    }
    return 10;
}

double PrintPoints(HelpFont font) {
    switch (font) {
        case HelpFont::Small:
            return 8;
        case HelpFont::Large:
            return 14;
        case HelpFont::Normal:
            break;
    }
    return 11;
}

int FirstTitleStartingWith(const std::vector<std::string>& titles, std::string_view typed) {
    if (typed.empty()) return -1;
    for (std::size_t row = 0; row < titles.size(); ++row) {
        const std::string& title = titles[row];
        if (title.size() < typed.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < typed.size() && same; ++i)
            same = AsciiLower(title[i]) == AsciiLower(typed[i]);
        if (same) return static_cast<int>(row);
    }
    return -1;
}

std::vector<std::string> PrintLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string_view rest = text;
    for (std::size_t blank = BreakingBlank(rest); blank != std::string_view::npos;
         blank = BreakingBlank(rest)) {
        AddSplitAtBreaks(rest.substr(0, blank + 1), lines);
        rest = LeftTrimmed(rest.substr(blank));
        if (ShorterThan(rest, kWrapFrom)) break;
    }
    AddSplitAtBreaks(LeftTrimmed(rest), lines);
    return lines;
}

}  // namespace tempolan
