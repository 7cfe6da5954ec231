#pragma once

#include "widgets/GradientGrid.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>

namespace core {
class ImageServer;
}

// The gradient painter's effects, applied by the image server after it has
// stretched the grid image to the target's size.
struct GradientEffects {
    bool Flip = false;     // mirror the grid top to bottom before stretching
    bool Flop = false;     // mirror it left to right
    int16_t Swirl = 0;     // swirl by these degrees, then crop
    bool Implode = false;  // implode, then crop
    bool Negate = false;   // negate every channel
    int32_t EdgeStyle = 0; // 0 none, 2 raised 3-D edge, others sunken
    uint8_t EdgeSize = 8;  // the edge's width in pixels
    int16_t Emboss = 0;    // emboss with this radius, then crop
    bool Charcoal = false; // charcoal drawing
    int16_t OilPaint = 0;  // above 0: oil painting with this radius
    int16_t Solarize = 0;  // above 0: solarize at (Solarize - 1) x 2
    int16_t Shade = 0;     // light from this azimuth at 45 degrees
    int16_t Rotate = 0;    // turn by these degrees

    bool operator==(const GradientEffects&) const = default;
};

// The grid painted one pixel per cell, cell (x, y) at pixel (x, y).
QImage GridImage(const GradientGrid& grid);

// The colour number of a pixel (red in the low byte).
int32_t PixelColor(const QImage& image, int x, int y);

// Runs the fixed chain of server calls on the image file bytes of the grid
// image: conversion to BMP, the mirrors, the stretch to width x height with
// the resize-bound effects, emboss, the crop that swirl, implode and emboss
// want (a square from the height less 8, 4 pixels in) and the stretch back,
// charcoal, oil, solarize, shade, and rotation with its stretch back. Every
// result is tested: the first call that fails ends the chain and gives
// nothing.
std::optional<std::string> RenderGradientImage(core::ImageServer& server, const std::string& gridImageFile,
                                               const GradientEffects& effects, int32_t width, int32_t height);

// The picture read into a pattern grid: the file bytes stretched by the
// server to the grid's size, turned a half turn and mirrored left to right
// (so it stands upside down). Nothing at the first call that fails.
std::optional<std::string> PatternImageFromPicture(core::ImageServer& server, const std::string& pictureFile,
                                                   int16_t width, int16_t height);
