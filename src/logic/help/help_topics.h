// The help topic library: the topics of the help viewer, each known by a short key (GRID,
// DELAY) and reached through one or more titles ("Delay", "Delay Time Calculation").
//
//   the finder's list: 74 titles in a fixed order (FinderTitles)
//   CurrentTopic --LocateTopic (the same text character for character)--> TopicKey, "" if none
//   TopicKey --PrepareTopic--> TopicContent (three paragraphs, how many are shown, the
//            title and See Also flags) and the topic's related titles in SeeAlsoList
//
// The table of keys, titles, paragraph counts, flags and related titles is constant and lives
// here; the texts are read from one file per topic (topic_file.h) when the library is built.
// The navigation state (HelpNavigation) lives for the whole run in the program state and is
// handed in, so it outlives the help windows.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tempolan {

inline constexpr std::size_t kSeeAlsoSlots = 6;

// A topic as the viewer shows it: paragraph 1, then paragraph 2 when Parags > 1, then
// paragraph 3 when Parags > 2. Paragraphs break their lines with CR LF.
struct TopicContent {
    std::string CTopicTxt;
    std::string CTopicTxtP2;
    std::string CTopicTxtP3;
    std::int16_t Parags = 1;
    bool SeeAlso = true;  // the viewer offers the "See Also" link
    bool IsTitle = true;  // false: the header picture stands in place of the title
};

// Where the help viewer stands; one for the whole run, starting empty, never saved.
struct HelpNavigation {
    std::string CurrentTopic;   // the title last asked for
    std::string PreviousTopic;  // the viewer's one step of history
    std::string TopicKey;       // the key the last LocateTopic found
    // The related titles of the topic last prepared, slot 1 first; "" is a free slot.
    std::array<std::string, kSeeAlsoSlots> SeeAlsoList;
};

// One row of the topic table.
struct TopicEntry {
    std::string_view Key;
    std::vector<std::string_view> Titles;
    std::int16_t Parags;
    std::vector<std::string_view> SeeAlsoTitles;  // in slot order
    bool SeeAlso = true;
    bool IsTitle = true;
};

const std::vector<TopicEntry>& TopicTable();
// The finder's titles, in the order the finder shows them (nearly alphabetical). "Overview"
// names no topic; "HELP!" and "Metronome - Extended" name topics but are not listed.
const std::vector<std::string>& FinderTitles();

// The texts of the content shown for a title that names no topic.
inline constexpr const char* kNotFoundText = "This help topic does not exist.";
inline constexpr const char* kNotFoundTextP2 = "Please choose a topic from the list provided.";

// Reads one of the help files by its file name; nullopt when there is no such file.
using TopicFileReader = std::function<std::optional<std::string>(const std::string& fileName)>;

class HelpTopicLibrary {
  public:
    // Reads every topic's file and the Overview page's file through read; the token
    // @CONTACT@ in them becomes contact. A missing file leaves that topic's text empty.
    HelpTopicLibrary(const TopicFileReader& read, std::string_view contact);

    // Looks CurrentTopic up in the title index and sets TopicKey: the key of the title that
    // matches exactly (case and blanks count, nothing trimmed), else "". Returns TopicKey.
    static const std::string& LocateTopic(HelpNavigation& nav);
    // The content of the topic whose key is key, or the not-found content for "" and any
    // key the table does not hold. SeeAlsoList gets exactly this topic's related titles.
    TopicContent PrepareTopic(const std::string& key, HelpNavigation& nav) const;

    // The Overview page's introductory paragraph (OVERVIEW.txt).
    const std::string& OverviewIntro() const { return overviewIntro_; }
    // The files that could not be read, by file name.
    const std::vector<std::string>& MissingFiles() const { return missing_; }

  private:
    std::map<std::string, std::vector<std::string>, std::less<>> paragraphs_;  // by key
    std::string overviewIntro_;
    std::vector<std::string> missing_;
};

}  // namespace tempolan
