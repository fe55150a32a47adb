// The help topic library: titles to keys (exact text only), topics to content and related
// titles, the not-found content, the finder's list; the help files' format; and the real
// help files read back: every listed title and every related title leads to a topic with text.
#include "logic/help/help_topics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "logic/help/help_page.h"
#include "logic/help/topic_file.h"

using namespace tempolan;

namespace {

using Slots = std::array<std::string, kSeeAlsoSlots>;

// Gives the key for a title, or an empty string when no topic has it. A new HelpNavigation each
// time keeps one lookup from affecting another; LocateTopic is static, so no library or help file
// is needed.
std::string Key(const std::string& title) {
    HelpNavigation nav;
    nav.CurrentTopic = title;
    return HelpTopicLibrary::LocateTopic(nav);
}

// A library whose files each hold "<name> one", "<name> two", "<name> three".
HelpTopicLibrary NamedTexts() {
    return HelpTopicLibrary(
        [](const std::string& name) -> std::optional<std::string> {
            // The file name is part of each paragraph, so a test can see from the text which file
            // a topic was read from and which paragraph landed in which field.
            return name + " one\n%%\n" + name + " two\n%%\n" + name + " three\n";
        },
        "me@example.net");
}

// The library over the help files of the source tree.
const HelpTopicLibrary& RealTexts() {
    // Built at the first call and shared by the tests after it. That works because the tests get
    // it as const and keep their changing state in their own HelpNavigation.
    static const HelpTopicLibrary kLibrary(
        [](const std::string& name) -> std::optional<std::string> {
            // Binary mode hands over the line breaks as they are stored, so that ParseTopicFile,
            // not the stream, settles how they are treated.
            std::ifstream in(std::string(TEMPOLAN_HELP_DIR) + "/" + name, std::ios::binary);
            // An empty optional reports the file as missing, which differs from a file that is
            // there but has no bytes.
            if (!in) return std::nullopt;
            std::ostringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        },
        ContactAddress());
    return kLibrary;
}

}  // namespace

TEST(HelpTopics, titlesResolveOnlyWhenTheyMatchExactly) {
    const std::pair<const char*, const char*> cases[] = {
        {"Grid, Using the", "GRID"},
        {"grid, using the", ""},  // case counts
        {"Delay", "DELAY"},
        {" Delay", ""},  // so do blanks, leading and trailing
        {"Delay ", ""},
        {"", ""},
        {"HELP!", "USINGHLP"},  // not in the finder's list, but a title all the same
        {"Metronome - Extended", "METEX"},
        {"Metronome", ""},  // named in METEX's See Also list only
        {"Overview", ""},   // in the finder's list only
        {"Output, MIDI", "MIDIHARD"},
        {"tempolan.ini File", ".INI"},
        {"Runtime Libraries (.DLLs)", ".DLLS"},
        {"c", ""},
    };
    for (auto [title, key] : cases) EXPECT_EQ(Key(title), key) << '"' << title << '"';
}

// Keys have to match exactly as well: "grid" and "GRID " fail beside GRID, and "Delay" is a title,
// not a key. The answer is ordinary content with two paragraphs, so a viewer can show it like any
// topic.
TEST(HelpTopics, notFoundContentForAnyKeyTheTableDoesNotHold) {
    const HelpTopicLibrary library = NamedTexts();
    for (const char* key : {"", "grid", "GRID ", "Delay", "NOPE"}) {
        HelpNavigation nav;
        library.PrepareTopic("METRO", nav);  // related titles that must go
        const TopicContent c = library.PrepareTopic(key, nav);
        EXPECT_EQ(c.CTopicTxt, "This help topic does not exist.") << key;
        EXPECT_EQ(c.CTopicTxtP2, "Please choose a topic from the list provided.");
        EXPECT_EQ(c.CTopicTxtP3, "");
        EXPECT_EQ(c.Parags, 2);
        EXPECT_FALSE(c.SeeAlso);
        EXPECT_TRUE(c.IsTitle);
        // Clearing the list matters because METRO has just filled it; otherwise the notice would
        // keep links that belong to another topic.
        EXPECT_EQ(nav.SeeAlsoList, Slots{});
    }
}

// After each topic SeeAlsoList holds exactly its related titles, in order, the rest empty.
TEST(HelpTopics, seeAlsoListHoldsThePreparedTopicsTitlesOnly) {
    const HelpTopicLibrary library = NamedTexts();
    struct Case {
        const char* key;
        Slots list;
    } cases[] = {
        {"METRO",
         {"BPM (Beats Per Minute)", "Output, Audio", "Output, MIDI", "QTZ Checkbox", "Quantization",
          "Metronome - Extended"}},
        {"BUGS", {"Disclaimer"}},
        {"CCUE", {"MIDI Setup", "Keyboard Commands", "Metronome - Extended", "About the Tools"}},
        {"CPYRTDISC", {}},
        {"METEX", {"Metronome", "MIDI Setup"}},
        {"PITCH", {}},
        {"DELAY", {"Altering Values", "Nudge Bar", "Time Signatures", "Tempo Calculation"}},
    };
    // One navigation object serves all the cases, and their order is deliberate: long lists come
    // before shorter or empty ones (METRO before BUGS, CCUE before CPYRTDISC), so a slot that was
    // not cleared shows up.
    HelpNavigation nav;
    for (const Case& c : cases) {
        library.PrepareTopic(c.key, nav);
        EXPECT_EQ(nav.SeeAlsoList, c.list) << c.key;
    }
}

TEST(HelpTopics, displayFlagsAndParagraphs) {
    const HelpTopicLibrary library = NamedTexts();
    HelpNavigation nav;
    const TopicContent copyright = library.PrepareTopic("CPYRTDISC", nav);
    EXPECT_FALSE(copyright.IsTitle);
    EXPECT_FALSE(copyright.SeeAlso);
    for (const char* key : {"EXITING", "PITCH"}) {
        const TopicContent c = library.PrepareTopic(key, nav);
        EXPECT_FALSE(c.SeeAlso) << key;
        EXPECT_TRUE(c.IsTitle) << key;
    }
    // Three topics have no See Also link and were checked above. For the rest the flag and the
    // titles have to agree: a topic added with the flag but without related titles fails here.
    for (const TopicEntry& topic : TopicTable()) {
        if (topic.Key == "CPYRTDISC" || topic.Key == "EXITING" || topic.Key == "PITCH") continue;
        EXPECT_TRUE(topic.SeeAlso && topic.IsTitle) << topic.Key;
        EXPECT_FALSE(topic.SeeAlsoTitles.empty()) << topic.Key;  // the link always leads somewhere
    }
    // Parags, not the number of paragraphs in the file, decides what TopicText joins. The file
    // gives three paragraphs, but .WAV shows two and .OCX one, with a blank line between
    // neighbours.
    const TopicContent wav = library.PrepareTopic(".WAV", nav);
    EXPECT_EQ(wav.Parags, 2);
    EXPECT_EQ(wav.CTopicTxt, "dot_WAV.txt one");
    EXPECT_EQ(wav.CTopicTxtP3, "dot_WAV.txt three");  // held, though not shown
    EXPECT_EQ(TopicText(wav), "dot_WAV.txt one\r\n\r\ndot_WAV.txt two");
    EXPECT_EQ(TopicText(library.PrepareTopic(".OCX", nav)), "dot_OCX.txt one");
    EXPECT_EQ(TopicText(library.PrepareTopic("GRID", nav)),
              "GRID.txt one\r\n\r\nGRID.txt two\r\n\r\nGRID.txt three");
}

// Two titles of one topic: the same content and the same related titles.
TEST(HelpTopics, sharedTopicsGiveTheSameContent) {
    const HelpTopicLibrary library = NamedTexts();
    for (auto [a, b] :
         {std::pair{"Delay", "Delay Time Calculation"}, std::pair{"HELP!", "Finding out More"},
          std::pair{".wav Files", "Output, Audio"}}) {
        // Separate navigation objects, so that equal lists come from two independent calls and not
        // from one list compared with itself.
        HelpNavigation na, nb;
        na.CurrentTopic = a;
        nb.CurrentTopic = b;
        const TopicContent ca = library.PrepareTopic(HelpTopicLibrary::LocateTopic(na), na);
        const TopicContent cb = library.PrepareTopic(HelpTopicLibrary::LocateTopic(nb), nb);
        EXPECT_EQ(TopicText(ca), TopicText(cb)) << a;
        EXPECT_EQ(na.SeeAlsoList, nb.SeeAlsoList) << a;
        EXPECT_EQ(na.TopicKey, nb.TopicKey);
    }
}

TEST(HelpTopics, finderListInItsOwnOrder) {
    const std::vector<std::string>& titles = FinderTitles();
    // Rows are positions in this list, and the finder tests further down use them as plain
    // numbers. Adding or moving a title therefore changes this count and those rows too.
    ASSERT_EQ(titles.size(), 77u);
    EXPECT_EQ(titles.front(), ".ocx Files");
    EXPECT_EQ(titles[28], "tempolan.ini File");  // not sorted at run time
    EXPECT_EQ(titles[49], "Overview");
    EXPECT_EQ(titles.back(), "What Does it Do?");
    // A set drops duplicates, so an equal size proves that no title is listed twice.
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), 77u);
    for (const std::string& title : titles)
        if (title != "Overview") {
            // "Overview" is left out because it has no key in the topic table; its page is built
            // by OverviewPage.
            EXPECT_NE(Key(title), "") << title;
        }
    for (const char* unlisted : {"HELP!", "Metronome - Extended"})
        EXPECT_EQ(std::count(titles.begin(), titles.end(), unlisted), 0);
}

// A leading dot in a key becomes "dot_" in the file name.
TEST(TopicFile, namesAndParagraphs) {
    EXPECT_EQ(TopicFileName(".WAV"), "dot_WAV.txt");
    EXPECT_EQ(TopicFileName("DELAY"), "DELAY.txt");
    const std::string contact = "me@example.net";
    struct Case {
        const char* bytes;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"One line.\n", {"One line."}},
        {"One line.", {"One line."}},  // no final line break
        {"Ends in a blank. \n%%\nSecond\n", {"Ends in a blank. ", "Second"}},
        {"a\nb\n\nc\n%%\n\nd\n",
         {"a\r\nb\r\n\r\nc", "\r\nd"}},  // a paragraph may begin with a break
        {"a\n\n", {"a\r\n"}},            // only the last line break is the file's own
        {"a\n%%\n%%\nc\n", {"a", "", "c"}},
        {"a\n%% \n %%\n", {"a\r\n%% \r\n %%"}},  // only a line of exactly %% separates
        {"a\r\nb\r\n%%\r\nc\r\n", {"a\r\nb", "c"}},
        {"\xEF\xBB\xBFWrite to @CONTACT@, or @CONTACT@.\n",
         {"Write to me@example.net, or me@example.net."}},
        {"", {""}},
    };
    // Line breaks come out as CR LF whatever the file uses, and a byte order mark at the start is
    // dropped. The break just before a separator or the end belongs to the file, not to the
    // paragraph: "a\n\n" keeps one of its two breaks. An empty file still gives one paragraph, an
    // empty one.
    for (const Case& c : cases)
        EXPECT_EQ(ParseTopicFile(c.bytes, contact), c.paragraphs) << c.bytes;
}

TEST(HelpTopics, missingFilesLeaveTheirTopicsEmpty) {
    const HelpTopicLibrary library(
        [](const std::string& name) -> std::optional<std::string> {
            // GRID is the one file found. It takes one off the number of missing topic files and
            // OVERVIEW.txt adds one, which is why the count below equals the size of the table.
            if (name == "GRID.txt") return "Grid text @CONTACT@\n";
            return std::nullopt;
        },
        "me@example.net");
    HelpNavigation nav;
    EXPECT_EQ(library.PrepareTopic("GRID", nav).CTopicTxt, "Grid text me@example.net");
    // DELAY shows three paragraphs, so three empty ones still leave the two joins of two line
    // breaks each.
    EXPECT_EQ(TopicText(library.PrepareTopic("DELAY", nav)), "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(library.MissingFiles().size(), TopicTable().size());  // the others and OVERVIEW.txt
    EXPECT_EQ(library.OverviewIntro(), "");
}

// ---- The help files of the program -----------------------------------------------------

TEST(HelpFiles, quotedTopicsReadBackExactly) {
    HelpNavigation nav;
    const TopicContent delay = RealTexts().PrepareTopic("DELAY", nav);
    // The blank at the end of this paragraph is part of the text. An editor that strips trailing
    // blanks from the help files would break this comparison.
    EXPECT_EQ(delay.CTopicTxt,
              "The delay time shown in the display is basically the actual time between beats, "
              "fractions of a "
              "beat or numbers of beats at a given time-signature, it is shown in milliseconds. ");
    EXPECT_EQ(delay.CTopicTxtP3,
              "You can of course alter the delay time manually, this has the effect of altering "
              "the tempo "
              "display accordingly.");
    const TopicContent font = RealTexts().PrepareTopic("HLPFONT", nav);
    EXPECT_EQ(
        font.CTopicTxt,
        "When viewing or printing help topics it is possible to alter the size of the text... ");
    EXPECT_EQ(
        font.CTopicTxtP3,
        "Keyboard shortcuts are: large='Alt + S,F,L' normal='Alt + S,F,N', small='Alt + S,F,S'.");
    EXPECT_EQ(TopicText(RealTexts().PrepareTopic("PRINTHLP", nav)),
              "Clicking 'Print' in the Help window will use your default printer to print the "
              "current help topic."
              "\r\n\r\nIf you want change the type size, you can do this via the Settings menu in "
              "the Help window.");
    EXPECT_EQ(RealTexts().PrepareTopic("TIMESIG", nav).CTopicTxtP3,
              "You can enter digits directly from the keyboard or use the Up/Down buttons. The "
              "'Reset Time "
              "Signature' item in the Options menu lets you instantly set the time signature to "
              "3/4 (F3) or 4/4 "
              "(F4) .");
    EXPECT_TRUE(RealTexts()
                    .PrepareTopic("GRID", nav)
                    .CTopicTxt.starts_with("The grid is designed to give a visual representation "
                                           "of sounds occuring at the given intervals. "));

    // The list topic: sections two blank lines apart across the paragraph joins too.
    const std::string tools = TopicText(RealTexts().PrepareTopic("WHATSITFOR", nav));
    // A join adds two line breaks, which is one blank line. The second blank line at a seam has to
    // come from a break kept at the edge of a paragraph, so trimming paragraphs when they are
    // parsed would pull the sections together.
    for (const char* seam :
         {"Tempolan Pro:\r\n\r\n\r\nTHE DELAY TIME CALCULATOR (MAIN WINDOW)\r\n\r\n- finding a "
          "precise",
          "specific delay time.\r\n\r\n\r\nTHE DELAY TIME GRID\r\n",
          "(even one you have in your head).\r\n\r\n\r\nChord Cue\r\n\r\n- to obtain names",
          "acceptable combinations.\r\n\r\n\r\nBARS PER MINUTE DISPLAY\r\n\r\n- seemed like",
          "- programming sample modules and pitch generators\r\n\r\n\r\nPRINTING FEATURES\r\n",
          "for future reference.\r\n\r\n\r\n\r\nPlease refer to the individual help topics for "
          "more details about "
          "the tools."})
        EXPECT_NE(tools.find(seam), std::string::npos) << seam;
    EXPECT_TRUE(tools.starts_with("Here are just a few typical uses"));
    EXPECT_TRUE(tools.ends_with("the tools."));
}

// Every title the finder lists (but "Overview") and every related title (but "Metronome")
// leads to a topic whose shown paragraphs all have text.
TEST(HelpFiles, everyTitleLeadsToText) {
    const HelpTopicLibrary& library = RealTexts();
    // Comparing with an empty list, not just testing for emptiness, makes a failure print the
    // names of the missing files.
    EXPECT_EQ(library.MissingFiles(), std::vector<std::string>{});
    std::vector<std::string> titles;
    for (const std::string& t : FinderTitles())
        if (t != "Overview") titles.push_back(t);
    // Related titles are stored as views, so emplace_back makes strings of them. A title that
    // occurs in several lists is simply checked again.
    for (const TopicEntry& topic : TopicTable())
        for (std::string_view t : topic.SeeAlsoTitles)
            if (t != "Metronome") titles.emplace_back(t);
    for (const std::string& title : titles) {
        HelpNavigation nav;
        nav.CurrentTopic = title;
        const TopicContent c = library.PrepareTopic(HelpTopicLibrary::LocateTopic(nav), nav);
        // This has to stop the test: an unknown title gets the "does not exist" notice, which is
        // text too and would pass the checks below.
        ASSERT_NE(nav.TopicKey, "") << title;
        // The pointers let the loop reach the three fields by number. Parags must not exceed 3, or
        // the loop would read past this array.
        const std::string* shown[] = {&c.CTopicTxt, &c.CTopicTxtP2, &c.CTopicTxtP3};
        for (int p = 0; p < c.Parags; ++p)
            EXPECT_NE(shown[p]->find_first_not_of(" \r\n"), std::string::npos)
                << title << " (" << nav.TopicKey << "), paragraph " << p + 1;
        EXPECT_EQ(TopicText(c).find("@CONTACT@"), std::string::npos) << title;
    }
    // The introduction is not in the topic table, so the loop above does not reach it.
    EXPECT_NE(library.OverviewIntro().find_first_not_of(" \r\n"), std::string::npos);
}

// ---- The viewer's page rules -----------------------------------------------------------

TEST(HelpPage, overviewAndFontSizes) {
    // The page is a heading, the introduction from the help file and a closing paragraph that is
    // fixed in the program.
    EXPECT_EQ(OverviewPage("Intro."),
              "OVERVIEW\r\n\r\nIntro.\r\n\r\nTempolan Pro 6 is designed to plug the gaps in the "
              "music software "
              "market. It is NOT a MIDI sequencer program, there are plenty of those on the market "
              "already.");
    EXPECT_EQ(ScreenPoints(HelpFont::Small), 8);
    EXPECT_EQ(ScreenPoints(HelpFont::Normal), 10);
    EXPECT_EQ(ScreenPoints(HelpFont::Large), 16);
    // Screen and print sizes are separate scales: Normal is larger on paper (11 against 10), Large
    // is smaller (14 against 16). One cannot be derived from the other by a common factor.
    EXPECT_EQ(PrintPoints(HelpFont::Small), 8);
    EXPECT_EQ(PrintPoints(HelpFont::Normal), 11);
    EXPECT_EQ(PrintPoints(HelpFont::Large), 14);
}

// Upper and lower case are equal here, unlike in LocateTopic. The first match in list order wins,
// rows count from 0, and -1 means no match. Blanks count as typed, so " c" finds nothing, and text
// longer than a title does not match it.
TEST(HelpPage, finderHighlightsTheFirstTitleBeginningWithTheTypedLetters) {
    const std::pair<const char*, int> cases[] = {
        {"c", 10},       // "Calculating Pitch"
        {"CH", 14},      // "Changing Numbers"
        {"cHoRd", 15},   // "Chord Cue"
        {"t", 28},       // "tempolan.ini File", listed among the E's
        {"Delay ", 23},  // "Delay Time Calculation"
        {"delay", 23},    {"Overview", 49}, {"What Does it Do?", 76}, {"What Does it Do?!", -1},
        {"x", -1},        {"", -1},         {"\xF0\x9F\x8E\xB8", -1},  // an emoji
        {"\xC3\xA9", -1}, {" c", -1},
    };
    for (auto [typed, row] : cases)
        EXPECT_EQ(FirstTitleStartingWith(FinderTitles(), typed), row) << typed;
    EXPECT_EQ(FirstTitleStartingWith(FinderTitles(), std::string(1000, 'a')), -1);
}

TEST(HelpPage, printedLinesBreakAtTheFirstBlankFromThe50thCharacter) {
    // These lengths sit at the limit: after 49 letters a blank is the 50th character and breaks
    // the line, after 48 it is the 49th and does not.
    const std::string a49(49, 'a'), a50(50, 'a'), x40(40, 'x');
    std::string accented;  // 49 two-byte letters: a blank after them is the 50th character
    for (int i = 0; i < 49; ++i) accented += "\xC3\xA9";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"short", "Short text.", {"Short text."}},
        {"no blank from the 50th on", std::string(120, 'z'), {std::string(120, 'z')}},
        {"blank at 49 only",
         std::string(48, 'a') + " " + std::string(30, 'b'),
         {std::string(48, 'a') + " " + std::string(30, 'b')}},
        {"blank at 50", a49 + " bbb", {a49 + " ", "bbb"}},
        {"leading blanks dropped", a50 + "    bbb", {a50 + " ", "bbb"}},
        {"three lines", a50 + " " + a50 + " " + "ccc", {a50 + " ", a50 + " ", "ccc"}},
        {"the rest under 50 after a break",
         a50 + " " + std::string(40, 'b') + " c",
         {a50 + " ", std::string(40, 'b') + " c"}},
        {"breaks do not restart the count",
         "first line\r\n" + x40 + " tail",
         {"first line", x40 + " ", "tail"}},
        {"empty lines kept", "one\r\n\r\ntwo", {"one", "", "two"}},
        {"lone LF", "one\ntwo", {"one", "two"}},
        {"leading blanks of the text", "   indented", {"indented"}},
        {"characters, not bytes", accented + " x", {accented + " ", "x"}},
        {"empty", "", {""}},
    };
    // The breaking blank stays at the end of its line and further blanks are dropped. Line breaks
    // count as characters: "first line" is 10, CR LF makes 12 and forty x make 52, so the blank
    // after them is the 53rd and breaks, though its own line has just 40 letters.
    for (const Case& c : cases) EXPECT_EQ(PrintLines(c.text), c.lines) << c.name;
}

// The wrapping rule read as plainly as it is written: count the rest's characters for every
// line. PrintLines must give the same lines without counting the whole rest each time.
std::vector<std::string> PrintLinesByTheRule(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx. Leaving them out counts one for each
    // character, whatever its length in bytes.
    auto characters = [](std::string_view s) {
        std::size_t n = 0;
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
        return n;
    };
    // Counts characters but returns a byte position, as substr needs. CR and LF are counted like
    // letters.
    auto breakingBlank = [](std::string_view s) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
            if (++n >= 50 && s[i] == ' ') return i;
        }
        return std::string_view::npos;
    };
    // Drops blanks but not line breaks, so empty lines at the start of the rest are kept.
    auto trimmed = [](std::string_view s) {
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        return s;
    };
    std::vector<std::string> lines;
    // Splits a piece at CR LF, CR or LF and adds what follows the last break even when it is
    // empty. An empty text therefore gives one empty line. Pieces end at a blank, so a CR LF pair
    // is not divided between two calls.
    auto add = [&lines](std::string_view chunk) {
        std::size_t start = 0;
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            if (chunk[i] != '\r' && chunk[i] != '\n') continue;
            lines.emplace_back(chunk.substr(start, i - start));
            // Steps over the LF of a pair, which would otherwise add an empty line.
            if (chunk[i] == '\r' && i + 1 < chunk.size() && chunk[i + 1] == '\n') ++i;
            start = i + 1;
        }
        lines.emplace_back(chunk.substr(start));
    };
    std::string_view rest = text;
    for (std::size_t blank = breakingBlank(rest); blank != std::string_view::npos;
         blank = breakingBlank(rest)) {
        add(rest.substr(0, blank + 1));
        // The rest starts at the breaking blank itself, which was already printed; trimming
        // removes it along with the blanks after it.
        rest = trimmed(rest.substr(blank));
        if (characters(rest) < 50) break;
    }
    // Blanks at the start of the text go here if no break came first; a first piece cut off in the
    // loop keeps them. When the breaking blank ends the text, the rest is empty and adds an empty
    // last line.
    add(trimmed(rest));
    return lines;
}

TEST(HelpPage, printedLinesAgreeWithThePlainReadingOfTheRuleOnRandomTexts) {
    // Pieces that meet the rule's edges: blanks in runs, line breaks of every kind, letters of
    // two and four bytes, and words near the 50-character mark.
    const std::string pieces[] = {" ",
                                  "   ",
                                  "\r\n",
                                  "\n",
                                  "\r",
                                  "a",
                                  "word",
                                  "\xC3\xA9",
                                  "\xF0\x9F\x8E\xB8",
                                  std::string(45, 'w'),
                                  std::string(49, 'v')};
    // A fixed seed gives the same texts on every run, so a failure can be repeated. Taking the
    // remainder avoids the standard distributions, whose results differ between libraries.
    std::mt19937 random(21);
    for (int run = 0; run < 5000; ++run) {
        std::string text;
        // From 0 to 39 pieces, so the empty text occurs too. The long words reach the limit
        // quickly: 45 letters, "word" and a blank put that blank at exactly 50.
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        // Stops at the first difference and prints its text, where EXPECT_EQ could report
        // thousands of failures.
        ASSERT_EQ(PrintLines(text), PrintLinesByTheRule(text)) << text;
    }
}
