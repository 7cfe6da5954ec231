/*
 * Turns a picture into pattern text and back, and prepares a magnified view with grid lines.
 * PictureToPattern writes the pixels out row by row. The two functions that draw a design share
 * sizeToCells and drawRows; they differ in where the size comes from and in whether old pixels are
 * cleared. For the magnified view, FitPatternPreview works out a cell size and sizes the surface
 * to it, and DrawPatternGrid paints the design and its lines at such a cell size.
 */
#include "core/services/PatternPicture.h"

#include "core/model/Variant.h"
#include "core/model/modMainColorText.h"
#include "platform/gui/Screen.h"

#include <algorithm>
#include <optional>
#include <string_view>

using core::numberToText;
using core::roundToInteger;

using platform::gui::DrawSurface;

namespace modMain {

namespace {

// The lowest byte of the colour is written first: 0x112233 gives "#332211".
void appendHexColor(std::string& out, int32_t color) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    out += '#';
    for (int shift = 0; shift < 24; shift += 8) {
        const int channel = (color >> shift) & 0xFF;
        out += Digits[channel >> 4];
        out += Digits[channel & 0xF];
    }
}

void drawRows(const KeyValueList& values, int16_t width, int16_t height, DrawSurface& picture) {
    std::vector<std::string_view> cells;
    for (int y = 0; y < height; ++y) {
        // Rows count from 1 in the text and from 0 in the picture.
        const std::string* row = values.Item("row" + std::to_string(y + 1));
        if (!row)
            return;
        cells.clear();
        // The cells are views into the text held by values, so values must not change while they
        // are in use.
        std::string_view rest(*row);
        for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
            cells.push_back(rest.substr(0, comma));
        cells.push_back(rest);
        for (int x = 0; x < width; ++x) {
            // Checked cell by cell: with a width of 3, a row of two cells still gets both drawn
            // before all drawing ends.
            if (static_cast<size_t>(x) >= cells.size())
                return;
            picture.pset(x, y, TextToColor(std::string(cells[x])));
        }
    }
}

void sizeToCells(DrawSurface& picture, int32_t columns, int32_t rows) {
    picture.setSizeTwips(static_cast<double>(platform::gui::twipsPerPixelX()) * columns,
                         static_cast<double>(platform::gui::twipsPerPixelY()) * rows);
}

} // namespace

std::string PictureToPattern(const DrawSurface& picture, int16_t Columns, int16_t Rows) {
    std::string text = "Width=" + numberToText(static_cast<float>(picture.scaleWidth())) +
                       "\r\nHeight=" + numberToText(static_cast<float>(picture.scaleHeight()));
    // An estimate to avoid regrowth: 8 characters for "#RRGGBB" and its comma, 12 for the row
    // label. Negative counts are taken as 0.
    text.reserve(text.size() + static_cast<size_t>(std::max<int>(Rows, 0)) * (12 + 8 * std::max<int>(Columns, 0)));
    std::vector<int32_t> row;
    for (int y = 0; y < Rows; ++y) {
        text += "\r\nRow" + std::to_string(y + 1) + "=";
        picture.rowPoints(y, Columns, row);
        for (int x = 0; x < Columns; ++x) {
            if (x > 0)
                text += ',';
            appendHexColor(text, row[static_cast<size_t>(x)]);
        }
    }
    return text;
}

void PatternToPicture(const std::string& patternText, DrawSurface& picture) {
    const KeyValueList values = ParseKeyValues(patternText);
    const std::optional<int16_t> width = PatternSide(values.Item("width"));
    const std::optional<int16_t> height = PatternSide(values.Item("height"));
    if (!width || !height)
        return;
    sizeToCells(picture, *width, *height);
    // drawRows may stop early, and without this the cells it did not reach would show the previous
    // picture.
    picture.cls();
    drawRows(values, *width, *height, picture);
}

void PatternValuesToPicture(const KeyValueList& values, int16_t Width, int16_t Height, DrawSurface& picture) {
    if (!IsPatternSide(Width) || !IsPatternSide(Height))
        return;
    sizeToCells(picture, Width, Height);
    drawRows(values, Width, Height, picture);
}

int16_t FitPatternPreview(int16_t Width, int16_t Height, DrawSurface& picture, int16_t Avail) {
    const bool wide = Width > Height;
    const int factor = wide ? platform::gui::twipsPerPixelX() : platform::gui::twipsPerPixelY();
    // With 15 twips to a pixel, 20 cells measure 300 twips, so an Avail of 3100 gives a cell of
    // 10: the division drops the rest.
    const int16_t longerSide = roundToInteger(static_cast<double>(wide ? Width : Height) * factor);
    // A design without cells has no side to divide by: as too little room.
    const int16_t cell = longerSide == 0 ? 0 : static_cast<int16_t>(Avail / longerSide);
    // The extra pixel holds the closing grid line, which lies at cell x Width, just past the last
    // cell.
    sizeToCells(picture, cell * Width + 1, cell * Height + 1);
    picture.cls();
    return cell;
}

void DrawPatternGrid(bool ShowGrid, const DrawSurface* patternPicture, DrawSurface& display, int16_t /*GridWidth*/,
                     int16_t /*GridHeight*/, int16_t CellSize, int16_t& ColStep, int32_t gridLineColor) {
    // Written back to the caller's variable even when no grid is drawn.
    if (ColStep == -1)
        ColStep = CellSize;
    // The pattern's own pixels, shared rather than copied.
    if (patternPicture)
        display.paintPicture(platform::gui::Picture(patternPicture->image()), 0, 0, display.scaleWidth(),
                             display.scaleHeight(), 0, 0, patternPicture->scaleWidth(), patternPicture->scaleHeight());
    // A step of 0 or less would keep the loops below from passing the edge and ending.
    if (!ShowGrid || CellSize <= 0 || ColStep <= 0)
        return;
    const double right = display.scaleWidth();
    const double bottom = display.scaleHeight();
    for (int i = 0; static_cast<double>(i) * CellSize <= bottom; ++i)
        display.line(0, i * CellSize, right, i * CellSize, gridLineColor);
    for (int i = 0; static_cast<double>(i) * ColStep <= right; ++i)
        display.line(i * ColStep, 0, i * ColStep, bottom, gridLineColor);
}

} // namespace modMain
