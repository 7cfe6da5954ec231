#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Pattern text: a design of W x H cells as CR LF separated lines "Width=W",
// "Height=H" and "Row1=" to "RowH=", each row W colour texts separated by
// ","; further lines may follow. These procedures write and parse it; the
// picture forms of a design are in core/services/PatternPicture.h.
namespace modMain {

// The largest design side; sizes outside 1 to this are no design.
inline constexpr int16_t MaxPatternSide = 150;

// True for a design side of 1 to MaxPatternSide.
inline bool IsPatternSide(int32_t side) { return side >= 1 && side <= MaxPatternSide; }

// A keyed list of texts in the order added; keys compare without regard to
// case, and a key keeps the first item added under it.
class KeyValueList {
public:
    // False (and nothing added) when the key is already present.
    bool Add(const std::string& key, const std::string& item);
    size_t Count() const { return items_.size(); }
    // The item under the key, or nullptr.
    const std::string* Item(const std::string& key) const;
    // Key and item at a zero-based position.
    const std::pair<std::string, std::string>& At(size_t index) const { return items_.at(index); }

private:
    std::vector<std::pair<std::string, std::string>> items_;
    std::unordered_map<std::string, size_t> positions_; // lower-cased key -> index
};

// Lower-cases the text and splits it at CR LF; every line with exactly one
// "=" adds its trimmed key and item. Never fails.
KeyValueList ParseKeyValues(const std::string& text);

// A design of one colour text in every cell.
std::string BlankPattern(int16_t Width, int16_t Height, const std::string& colorText);

// The design side a value of pattern text gives ("width", "height"): the
// text as a 16-bit whole number of 1 to MaxPatternSide, rounded as the run
// time converts; nothing for no text, no number or any other size.
std::optional<int16_t> PatternSide(const std::string* text);

} // namespace modMain
