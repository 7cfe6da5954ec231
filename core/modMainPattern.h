#pragma once

#include "platform/gui/DrawSurface.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Pattern text: a design of W x H cells as CR LF separated lines "Width=W",
// "Height=H" and "Row1=" to "RowH=", each row W colour texts separated by
// ","; further lines may follow. These procedures write it, parse it and
// turn it into a picture (one pixel per cell) and back, and size and draw
// the magnified view of a design with its grid lines.
namespace modMain {

// The largest design side; sizes outside 1 to this are no design.
inline constexpr int16_t MaxPatternSide = 150;

// The colour of grid lines: 0 until the main window sets it to "#aaaaaa".
extern int32_t GridLineColor;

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

// The pattern text of a picture of Columns x Rows pixels: its scale size,
// then every pixel as "#RRGGBB" (a pixel outside the picture as "#FFFFFF").
std::string PictureToPattern(const platform::gui::DrawSurface& picture, int16_t Columns, int16_t Rows);

// Redraws the picture as the design, one pixel per cell: resized to it and
// cleared first. A text without a usable width and height (whole numbers of
// 1 to 150) leaves the picture untouched; a missing row or a row with too
// few cells stops the drawing there.
void PatternToPicture(const std::string& patternText, platform::gui::DrawSurface& picture);
// The same from parsed pattern text and a given size, without clearing.
void PatternValuesToPicture(const KeyValueList& values, int16_t Width, int16_t Height,
                            platform::gui::DrawSurface& picture);

// Sizes the preview picture for a design of Width x Height cells in Avail
// twips and returns the cell size in pixels: the picture becomes
// cell x Width + 1 by cell x Height + 1 pixels and is cleared. A design
// without cells, or too little room, gives 0 and a 1 x 1 picture. Meant for
// designs of up to 150 cells a side; a side of more than 2184 cells cannot
// be measured in twips (RunTimeError Overflow).
int16_t FitPatternPreview(int16_t Width, int16_t Height, platform::gui::DrawSurface& picture, int16_t Avail);

// Paints the pattern picture (when given) stretched over the display and,
// when ShowGrid, draws grid lines every CellSize down and every ColStep
// across in GridLineColor. A ColStep of -1 becomes CellSize. No lines when
// either step is not positive.
void DrawPatternGrid(bool ShowGrid, const platform::gui::DrawSurface* patternPicture,
                     platform::gui::DrawSurface& display, int16_t GridWidth, int16_t GridHeight, int16_t CellSize,
                     int16_t& ColStep);

} // namespace modMain
