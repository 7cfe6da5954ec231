#pragma once

#include "platform/gui/DrawSurface.h"
#include "platform/gui/Picture.h"

#include <QFont>
#include <QSize>
#include <cstdint>
#include <string>

namespace imaging {

// The step (dx, dy) of a caption's drop shadow for its direction 0..7,
// clockwise from up-and-left, with y growing downward; (0, 0) for any other
// value.
struct ShadowStep {
    int dx = 0;
    int dy = 0;
};
ShadowStep shadowStep(int32_t direction);

// An off-screen surface on which the image objects print one caption: made
// fresh for each call, in pixels, keeping what is printed on it. Text is
// one line with its top-left corner at the given point.
class CaptionSurface {
public:
    explicit CaptionSurface(const QFont& font);

    // The picture becomes the surface's content, and its size the surface's.
    void setPicture(const platform::gui::Picture& picture);
    // Clears the surface to the colour.
    void setBackColor(int32_t color);
    // Keeps what is drawn at the top-left; new area takes the back colour.
    void setSize(int width, int height);
    int width() const { return surface_.widthPixels(); }

    double textWidth(const std::string& text) const { return surface_.textWidth(text); }
    double textHeight(const std::string& text) const { return surface_.textHeight(text); }
    // The text's width and height in whole pixels: the cell an opaque text fills.
    QSize textCell(const std::string& text) const;

    // Leaves the background around the letters as it is.
    void printTransparent(int x, int y, const std::string& text, int32_t color);
    // Fills the text's cell with the back colour first.
    void printOpaque(int x, int y, const std::string& text, int32_t color, int32_t backColor);

    // The whole surface as image text (a BMP file). RunTimeError
    // InvalidPicture when the surface holds no pixels.
    std::string imageText() const;

private:
    platform::gui::DrawSurface surface_;
};

} // namespace imaging
