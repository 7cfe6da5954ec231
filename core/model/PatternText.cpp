/*
 * Writes and parses pattern text. ParseKeyValues cuts the text into lines and hands their trimmed
 * halves to KeyValueList, where a vector keeps the order added and a map leads from the
 * lower-cased key to the vector index. PatternSide accepts the nullptr that Item gives for an
 * absent key, so a lookup can be passed on unchecked.
 */
#include "core/model/PatternText.h"

#include "core/model/Variant.h"
#include "platform/RunTimeError.h"

#include <string_view>

namespace modMain {

namespace {

constexpr std::string_view LineBreak = "\r\n";

// ASCII only: pattern text is ASCII, and other bytes pass unchanged.
std::string lowerCase(std::string text) {
    // Without a branch a character: a design is tens of kilobytes of text.
    for (char& c : text)
        c = static_cast<char>(c + (static_cast<unsigned char>(c - 'A') < 26 ? 'a' - 'A' : 0));
    return text;
}

std::string trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    // For "  a b " first is 2 and the last non-blank 4, so 3 characters remain; tabs are kept.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

} // namespace

bool KeyValueList::Add(const std::string& key, const std::string& item) {
    // The size before the append is the new item's index, so this must precede emplace_back.
    if (!positions_.emplace(lowerCase(key), items_.size()).second)
        return false;
    items_.emplace_back(key, item);
    return true;
}

// The pointer leads into items_, so a later Add may invalidate it.
const std::string* KeyValueList::Item(const std::string& key) const {
    const auto found = positions_.find(lowerCase(key));
    return found == positions_.end() ? nullptr : &items_[found->second].second;
}

KeyValueList ParseKeyValues(const std::string& text) {
    const std::string lower = lowerCase(text);
    KeyValueList values;
    std::string_view rest(lower);
    while (true) {
        const size_t end = rest.find(LineBreak);
        // Without a further CR LF, end is npos and the line is all that remains.
        const std::string_view line = rest.substr(0, end);
        const size_t equals = line.find('=');
        // "a=" adds an empty item, while "a=b=c" is skipped.
        if (equals != std::string_view::npos && line.find('=', equals + 1) == std::string_view::npos)
            values.Add(trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1)));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + LineBreak.size());
    }
    return values;
}

std::string BlankPattern(int16_t Width, int16_t Height, const std::string& colorText) {
    std::string text = "Width=" + std::to_string(Width) + "\r\nHeight=" + std::to_string(Height);
    // An int counter can pass a Height of 32767, so the loop ends.
    for (int y = 1; y <= Height; ++y) {
        text += "\r\nRow" + std::to_string(y) + "=";
        for (int x = 0; x < Width; ++x) {
            if (x > 0)
                text += ',';
            text += colorText;
        }
    }
    return text;
}

std::optional<int16_t> PatternSide(const std::string* text) {
    if (!text)
        return std::nullopt;
    try {
        const int16_t side = core::Variant(*text).toInteger();
        if (IsPatternSide(side))
            return side;
    } catch (const RunTimeError&) {
    }
    return std::nullopt;
}

} // namespace modMain
