/*
 * Turns a topic key into its file name and a help file's bytes into paragraphs. Parsing drops the
 * byte-order mark, reduces line ends to LF and cuts one final break before it splits at the
 * separator lines. The contact token is replaced last, within finished paragraphs, so the inserted
 * text is never split.
 */
#include "logic/help/topic_file.h"

#ifndef TEMPOLAN_CONTACT
#error "TEMPOLAN_CONTACT, the maker's contact address, is set by the build"
#endif

namespace tempolan {

const char* ContactAddress() {
    return TEMPOLAN_CONTACT;
}

std::string TopicFileName(std::string_view key) {
    std::string name;
    if (key.starts_with('.')) {
        name = "dot_";
        key.remove_prefix(1);
    }
    name += key;
    name += ".txt";
    return name;
}

std::vector<std::string> ParseTopicFile(std::string_view bytes, std::string_view contact) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) text += bytes[i];
    if (text.ends_with('\n')) text.pop_back();

    std::vector<std::string> paragraphs(1);
    bool firstLine = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line(text.data() + start, end - start);
        if (line == "%%") {
            paragraphs.emplace_back();
            firstLine = true;
        } else {
            if (!firstLine) paragraphs.back() += "\r\n";
            paragraphs.back() += line;
            firstLine = false;
        }
        // Empty text still passes through once and yields one empty paragraph.
        if (end == text.size()) break;
        start = end + 1;
    }

    // The search resumes after the inserted contact, so a contact that holds the token cannot loop
    // forever.
    for (std::string& p : paragraphs)
        for (std::size_t at = p.find(kContactToken); at != std::string::npos;
             at = p.find(kContactToken, at + contact.size()))
            p.replace(at, kContactToken.size(), contact);
    return paragraphs;
}

}  // namespace tempolan
