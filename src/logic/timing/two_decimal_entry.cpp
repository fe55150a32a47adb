/*
 * Works out a key's edit from plain values: the result is a complete new text with cursor and
 * selection, or nothing, which leaves the key to its usual effect. Text in any other form is
 * turned away first, so later index arithmetic can rely on a point with two digits after it. A
 * selection is settled next, so the cursor cases below it assume none.
 */
#include "logic/timing/two_decimal_entry.h"

#include <algorithm>

namespace tempolan {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, a point and exactly two digits after it.
bool ShowsTwoDecimals(const std::string& text) {
    const auto point = text.find('.');
    // The size test comes first and keeps both digit indices in range; an empty whole-number part
    // passes, as in ".50".
    return point != std::string::npos && text.size() == point + 3 &&
           std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(point), IsDigit) &&
           IsDigit(text[point + 1]) && IsDigit(text[point + 2]);
}

}  // namespace

std::optional<EntryEdit> TwoDecimalKey(const std::string& text, int cursor, int selectionStart,
                                       int selectionLength, EntryKey key, char typed) {
    if (!ShowsTwoDecimals(text)) return std::nullopt;
    const int point = static_cast<int>(text.find('.'));
    const int size = static_cast<int>(text.size());
    const auto at = [](std::string t, int c) { return EntryEdit{std::move(t), c, c, 0}; };
    // Deleting [from, from + count) of the whole-number part deletes as usual, unless it would
    // leave no digit there but zeros (a value below 1): then the whole-number part is selected.
    const auto deleteInWhole = [&](int from, int count) -> std::optional<EntryEdit> {
        const std::string whole =
            text.substr(0, static_cast<std::size_t>(point))
                .erase(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
        // "100.00" without its 1 leaves "00", so "100" is selected instead; "105.00" leaves "05"
        // and deletes as usual.
        if (std::any_of(whole.begin(), whole.end(), [](char c) { return c != '0'; }))
            return std::nullopt;
        return EntryEdit{text, point, 0, point};
    };
    const bool erase = key == EntryKey::Backspace || key == EntryKey::Delete;
    if (selectionLength > 0) {
        if (erase && selectionStart + selectionLength <= point)
            return deleteInWhole(selectionStart, selectionLength);
        return std::nullopt;
    }
    const auto replaced = [&](int index, char c) {
        std::string t = text;
        t[static_cast<std::size_t>(index)] = c;
        return t;
    };
    if (key == EntryKey::Typed && typed == '.') return at(text, point + 1);
    if (key == EntryKey::Typed && IsDigit(typed) && cursor > point) {
        // Returns the text unchanged, because returning nothing would let the digit be inserted.
        if (cursor >= size) return at(text, cursor);  // no third decimal
        return at(replaced(cursor, typed), cursor + 1);
    }
    if (key == EntryKey::Backspace && cursor > 0) {
        if (cursor == point + 1) return at(text, point);
        // With the cursor at the end, "97.58" becomes "97.50" and the cursor moves before that 0.
        if (cursor > point + 1) return at(replaced(cursor - 1, '0'), cursor - 1);
        return deleteInWhole(cursor - 1, 1);
    }
    if (key == EntryKey::Delete && cursor < size) {
        if (cursor == point) return at(text, point + 1);
        if (cursor > point) return at(replaced(cursor, '0'), cursor + 1);
        return deleteInWhole(cursor, 1);
    }
    return std::nullopt;
}

}  // namespace tempolan
