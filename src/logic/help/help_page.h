// What the help viewer puts on screen and on paper, apart from the topic library: a topic's
// paragraphs joined into the text box's text, the Overview page, the text sizes of the Font
// menu on screen and on paper, the finder's type-to-highlight match, and the printed page's
// fixed lines and its wrapping of the text at the first blank from the 50th character on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "logic/help/help_topics.h"

namespace tempolan {

// The shown paragraphs, each later one after a blank line (CR LF CR LF).
std::string TopicText(const TopicContent& content);

// "OVERVIEW", a blank line, the introductory paragraph, a blank line, and the closing words.
std::string OverviewPage(std::string_view intro);
inline constexpr const char* kOverviewClosing =
    "Tempolan Pro 6 is designed to plug the gaps in the music software market. It is NOT a MIDI "
    "sequencer program, there are plenty of those on the market already.";

// The Font menu's choices: the text box's size on screen and the printed text's size.
enum class HelpFont { Small, Normal, Large };
inline constexpr double kHelpTextStartPoints = 9.75;  // before any choice
double ScreenPoints(HelpFont font);
double PrintPoints(HelpFont font);

// The index of the first title that begins with typed, ignoring the case of ASCII letters;
// -1 when typed is empty or no title begins with it.
int FirstTitleStartingWith(const std::vector<std::string>& titles, std::string_view typed);

// The printed page's fixed lines; the heading is indented by two blanks.
inline constexpr const char* kPrintHeading = "  Version 5 - Online Help";
inline constexpr const char* kPrintEnquiries = "enquiries by e-mail to: ";
inline constexpr double kPrintBannerAt = 60;   // twips from the top left of the printable area
inline constexpr double kPrintLogoSize = 480;  // twips square

// The printed lines of a text. While the rest of the text holds a blank at or after its 50th
// character, the rest up to and including the first such blank is printed as one line and
// the rest goes on from that blank, leading blanks removed, until it is shorter than 50
// characters; what is left is printed with its leading blanks removed. Line breaks (CR LF, or
// a lone LF or CR) within a printed line start new lines without restarting the count of 50.
// Characters are counted as Unicode code points.
std::vector<std::string> PrintLines(std::string_view text);

}  // namespace tempolan
