/*
 * Turns a store's entries into one line of text and back. Writing walks the store by position;
 * reading splits at ";" and then at "=", and gathers the pairs in a local list before it touches
 * the store.
 */
#include "imaging/ValuesText.h"

#include "platform/RunTimeError.h"

#include <utility>
#include <vector>

namespace imaging {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        // For the last piece end is npos, and substr cuts the oversized count to what is left.
        // "a;" gives "a" and "", so a final separator adds an empty piece.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

} // namespace

std::string ValuesText(clsMemMan& store) {
    std::string text;
    for (int32_t position = 0; position <= store.VariableCount(); ++position) {
        if (position > 0)
            text += ';';
        text += store.GetVariableByIndex(position) + '=' + store.GetValueByIndex(position);
    }
    return text;
}

void SetValuesText(clsMemMan& store, const std::string& text) {
    std::vector<std::pair<std::string, std::string>> entries;
    if (!isBlank(text)) {
        for (const std::string& piece : split(text, ';')) {
            const std::vector<std::string> parts = split(piece, '=');
            if (parts.size() < 2)
                throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
            entries.emplace_back(parts[0], parts[1]);
        }
    }
    // Emptied only after every piece has parsed, so a throw above leaves the old entries.
    store.Columns(1);
    for (const auto& [name, value] : entries)
        store.SetVariableEx(name, value);
}

} // namespace imaging
