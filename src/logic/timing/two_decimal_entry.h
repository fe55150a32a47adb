// How a key edits a number box that the program always writes with two decimals (the tempo,
// the song length), as a person expects of a box with a fixed point. A "." moves the cursor
// just past the point; a digit typed in the decimals replaces the digit after the cursor (none
// is added past the second); Backspace or Delete next to the point steps over it and, in the
// decimals, clears the digit to 0; in the whole-number part they delete as usual, but one that
// would leave no whole number (or only zeros) selects the whole-number part instead, so that
// the next digit replaces it and no out-of-range value ever passes through the box.
#pragma once

#include <optional>
#include <string>

namespace tempolan {

enum class EntryKey { Typed, Backspace, Delete };

// The text and cursor after the key, with the selection that follows (start, length; length 0
// for none).
struct EntryEdit {
    std::string text;
    int cursor = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};

// What the key (with typed, the character it types, for EntryKey::Typed) does to text with the
// cursor and selection as given; nothing when the text does not show two decimals or the key
// edits as usual.
std::optional<EntryEdit> TwoDecimalKey(const std::string& text, int cursor, int selectionStart,
                                       int selectionLength, EntryKey key, char typed = 0);

}  // namespace tempolan
