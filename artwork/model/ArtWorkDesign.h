#pragma once

#include "artwork/model/EffectSettings.h"
#include "platform/gui/DrawSurface.h"

#include <cstdint>
#include <optional>
#include <string>

// The Art Work page's document: the design it was handed, kept as the text
// it came in, and the same text written back with the page's effect
// settings (the art-work design), packed in the design container.
namespace artwork {

// The lines of the text that belong to the design, each followed by CR LF:
// every line whose key begins "row", "width" or "height" in any case, as it
// came and in its order. Effect lines, other keys and blank lines are left
// out.
std::string DesignLines(const std::string& text);

// The plain art-work design: the design lines of the text, then the 26
// effect setting lines.
std::string ArtWorkText(const std::string& designText, const EffectSettings& settings);

// What an art-work or design text holds. Nothing when its width or height
// is missing, not a whole number of 1 to 150 (halves to even), or beyond
// 16 bits. The text is unpacked first when it is packed; a damaged
// container reads as the empty text, which has no size.
struct ArtWorkRead {
    std::string plainText; // as unpacked, not lower-cased
    modMain::KeyValueList values;
    int16_t width;
    int16_t height;
    EffectSettings settings;
};
std::optional<ArtWorkRead> ReadArtWork(const std::string& text);

class ArtWorkDesign {
public:
    // The packed art-work design of the stored design and the settings,
    // which also becomes the stored text; "" while no design is loaded.
    std::string Pattern(const EffectSettings& settings);
    // Loads a design or art-work text, packed or plain: the stored text,
    // the size and the design picture (one pixel per cell) are replaced, and
    // the settings it holds are given back. Nothing, with nothing changed,
    // when its size is refused (see ReadArtWork).
    std::optional<EffectSettings> setPattern(const std::string& text);

    bool Loaded() const { return loaded_; }
    // The plain text last loaded, or last written by Pattern.
    const std::string& StoredPattern() const { return storedPattern_; }
    int16_t DesignWidth() const { return designWidth_; }
    int16_t DesignHeight() const { return designHeight_; }
    // The design at one pixel per cell; empty until a design is loaded.
    const platform::gui::DrawSurface& picDraw() const { return picDraw_; }

private:
    bool loaded_ = false;
    std::string storedPattern_;
    int16_t designWidth_ = 0;
    int16_t designHeight_ = 0;
    platform::gui::DrawSurface picDraw_;
};

} // namespace artwork
