// The help files: one UTF-8 text file per topic, named by its key ("DELAY.txt"; a leading "."
// is written "dot_": ".WAV" -> "dot_WAV.txt"), with LF line endings. A line that is exactly
// "%%" separates paragraphs; a paragraph is its lines joined by CR LF, trailing blanks kept;
// the file's final line break is not part of the text. "@CONTACT@" stands for the maker's
// contact address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tempolan {

inline constexpr const char* kOverviewFileName = "OVERVIEW.txt";
inline constexpr std::string_view kContactToken = "@CONTACT@";

// The maker's contact address, set when the program is built (TEMPOLAN_CONTACT).
const char* ContactAddress();

std::string TopicFileName(std::string_view key);

// Splits a help file's bytes into its paragraphs (at least one) with CR LF line breaks and
// the contact address in place of its token. CR LF line endings are read as LF, and a
// byte-order mark at the start is dropped.
std::vector<std::string> ParseTopicFile(std::string_view bytes, std::string_view contact);

}  // namespace tempolan
