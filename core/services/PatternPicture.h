#pragma once

#include "core/model/PatternText.h"
#include "platform/gui/DrawSurface.h"

#include <cstdint>
#include <string>

// The picture forms of pattern text (core/model/PatternText.h): a design
// drawn one pixel per cell and back, and the magnified view of a design with
// its grid lines.
namespace modMain {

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
// across in the colour gridLineColor. A ColStep of -1 becomes CellSize. No lines when
// either step is not positive.
void DrawPatternGrid(bool ShowGrid, const platform::gui::DrawSurface* patternPicture,
                     platform::gui::DrawSurface& display, int16_t GridWidth, int16_t GridHeight, int16_t CellSize,
                     int16_t& ColStep, int32_t gridLineColor);

} // namespace modMain
