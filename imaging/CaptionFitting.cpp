#include "imaging/CaptionFitting.h"

#include <string_view>
#include <vector>

namespace imaging {

namespace {

bool startsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (char byte : text)
        count += startsCharacter(byte) ? 1 : 0;
    return count;
}

void trimTrailingBlanks(std::string& text) { text.erase(text.find_last_not_of(' ') + 1); }

} // namespace

size_t CharacterEnd(const std::string& text, size_t at) {
    ++at;
    while (at < text.size() && !startsCharacter(text[at]))
        ++at;
    return at;
}

qsizetype CharacterEnd(const QString& text, qsizetype at) {
    ++at;
    if (at < text.size() && text.at(at).isLowSurrogate())
        ++at;
    return at;
}

std::string FitCaption(const std::string& caption, double maxWidth, const TextWidth& textWidth) {
    const std::optional<size_t> wider = WiderBeginning(caption, maxWidth, textWidth);
    if (!wider && textWidth(caption) <= maxWidth)
        return caption;
    // No text of the wider beginning's length or more fits: the cut lies
    // within it.
    const std::string_view searched(caption.data(), wider.value_or(caption.size()));
    // prefixBytes[n]: the byte length of the caption's first n characters.
    std::vector<size_t> prefixBytes;
    for (size_t i = 0; i < searched.size(); ++i)
        if (startsCharacter(searched[i]))
            prefixBytes.push_back(i);
    prefixBytes.push_back(searched.size());
    const size_t characters = prefixBytes.size() - 1;
    if (characters == 0)
        return "...";

    auto remainder = [&](size_t keep) {
        std::string text = caption.substr(0, prefixBytes[keep]);
        trimTrailingBlanks(text);
        return text;
    };
    // Where shortening one character at a time stops: true for every length
    // up to the one it reaches and false above it, as long as a longer text
    // is never narrower.
    auto stopsAt = [&](size_t keep) {
        const std::string text = remainder(keep);
        return characterCount(text) < 2 || textWidth(text + "...") <= maxWidth;
    };
    size_t low = 0; // stopsAt(0): nothing remains
    size_t high = characters - 1;
    while (low < high) {
        const size_t middle = low + (high - low + 1) / 2;
        if (stopsAt(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return remainder(low) + "...";
}

} // namespace imaging
