#pragma once

#include "core/model/clsMemMan.h"

#include <cstdint>
#include <string>
#include <vector>

// The marks of the watermark dialog: the items of a portfolio store and the
// sizes a mark takes.
namespace artwork {

// One item of a portfolio as the dialog lists it.
struct WatermarkItem {
    std::string image;     // value 0, image text
    std::string caption;   // value 2, the item's name
    std::string asArtWork; // value 3 as text ("True" for art work)
    bool operator==(const WatermarkItem&) const = default;
};

// The items in the store's order (names compared in lower case), the
// "$$Header$$" entry left out. A value that is no text reads as "".
std::vector<WatermarkItem> WatermarkItems(clsMemMan& portfolio);

// Whether an item's AsArtWork text reads True (then the mark is resized
// smoothly).
bool ReadsTrue(const std::string& text);

// The side in pixels of the square a mark is fitted into, for the size
// slider's percentage: 80 pixels at 100%, halves to even.
int32_t MarkSquare(int32_t sizePercent);

// The size slider's maximum for a picture: the largest mark square is 1.25
// times the picture's longer side.
int16_t SizeSliderMax(int32_t widthPixels, int32_t heightPixels);

} // namespace artwork
