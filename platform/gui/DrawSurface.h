#pragma once

#include "platform/gui/Picture.h"

#include <QFont>
#include <QImage>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::gui {

// The unit of a surface's coordinates and scale size.
enum class ScaleMode : int16_t { Twips = 1, Pixels = 3 };

// A raster drawing surface that keeps what is drawn on it, as a picture box
// with persistent drawing does: the pages, dialogs and picture procedures
// draw on it and a widget shows its image.
//
// Coordinates are in the scale unit (pixels or twips, through the screen's
// twips per pixel) from the top-left corner; a coordinate falls in the pixel
// that contains it. Colours are colour values (ColorValue.h). Drawing
// outside the surface is clipped.
class DrawSurface {
public:
    DrawSurface(int widthPixels = 0, int heightPixels = 0);

    int widthPixels() const { return image_.width(); }
    int heightPixels() const { return image_.height(); }
    // Resizes the surface, keeping what is drawn at the top-left and filling
    // new area with the back colour. RunTimeError InvalidPropertyValue (380)
    // for a negative size.
    void resizePixels(int width, int height);
    // The outer size in twips (the platform's Width and Height): set in
    // twips, held as whole pixels rounded half to even.
    double widthTwips() const;
    double heightTwips() const;
    void setSizeTwips(double width, double height);

    ScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(ScaleMode mode) { scaleMode_ = mode; }
    double scaleWidth() const;
    double scaleHeight() const;
    // Scale unit to pixels, without rounding.
    double scaleXToPixels(double x) const;
    double scaleYToPixels(double y) const;

    int32_t backColor() const { return backColor_; }
    // Sets the back colour and clears the surface to it.
    void setBackColor(int32_t color);
    int32_t foreColor() const { return foreColor_; }
    void setForeColor(int32_t color) { foreColor_ = color; }
    const QFont& font() const { return font_; }
    void setFont(const QFont& font) { font_ = font; }
    // Whether print smooths the edges of the letters (the default), blending
    // them into what lies below; without smoothing every pixel a letter
    // covers takes exactly the fore colour.
    bool smoothText() const { return smoothText_; }
    void setSmoothText(bool smooth) { smoothText_ = smooth; }

    // Where the next text goes.
    double currentX = 0;
    double currentY = 0;

    // Fills the surface with the back colour; the text position goes home.
    void cls();
    void pset(double x, double y, int32_t color);
    // The colour number of the pixel, -1 outside the surface.
    int32_t point(double x, double y) const;
    // point(x, y) for x = 0, 1, ... count - 1, into colors: a whole row read
    // at once for those who walk every cell.
    void rowPoints(double y, int count, std::vector<int32_t>& colors) const;
    // A one-pixel line from the first point up to, not including, the second.
    void line(double x1, double y1, double x2, double y2, int32_t color);
    // A box with both corners included, outlined or filled.
    void box(double x1, double y1, double x2, double y2, int32_t color, bool filled);
    void circle(double x, double y, double radius, int32_t color);
    // Copies the source rectangle of the picture (its pixels, given in this
    // surface's scale unit) onto the target rectangle, stretched by taking
    // the nearest source pixel. Rectangles of no or negative size draw
    // nothing.
    void paintPicture(const Picture& picture, double x1, double y1, double width1, double height1, double x2, double y2,
                      double width2, double height2);
    // The whole picture at its own size.
    void paintPicture(const Picture& picture, double x, double y);
    // Draws the text with the fore colour and font at the current position
    // (its top-left) on a transparent background, then moves to the start of
    // the next line.
    void print(const std::string& text);
    double textWidth(const std::string& text) const;
    double textHeight(const std::string& text) const;

    const QImage& image() const { return image_; }
    // A copy of width x height pixels from (x, y); what lies outside the
    // surface comes black.
    QImage copyPixels(int x, int y, int width, int height) const;

    // Called after every change of the image (drawing, clearing, resizing),
    // so a widget showing the surface can repaint.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

private:
    int toPixelX(double x) const;
    int toPixelY(double y) const;
    void setPixel(int x, int y, QRgb rgb);
    void notifyChanged() const;

    QImage image_;
    ScaleMode scaleMode_ = ScaleMode::Pixels;
    int32_t backColor_ = 0xFFFFFF;
    int32_t foreColor_ = 0;
    QFont font_;
    bool smoothText_ = true;
    std::function<void()> changed_;
};

} // namespace platform::gui
