/*
 * Builds a captioned thumbnail or a resized copy of the input picture, leaving the scaling,
 * canvas, border and frame to an image server and printing the caption locally. Thumbnail fits and
 * measures the caption first, because the server must be told how much room to leave under the
 * picture; only when the server's output has been taken does it draw the text on that output and
 * replace it. Resize is a single server call behind two checks. The property setters keep the
 * limits, widths and colours that the next Thumbnail call reads, and a refused value leaves the
 * old one in place.
 */
#include "imaging/clsZbimageThumb.h"

#include "core/model/clsColorLookup.h"
#include "imaging/CaptionFitting.h"
#include "imaging/CaptionSurface.h"

#include <cmath>

namespace {

// No canvas; a canvas without caption area.
constexpr int32_t NoCanvas = -1;
constexpr int32_t CanvasOnly = 0;
// Room the caption area gives beyond the caption's height.
constexpr int32_t CaptionMargin = 20;

// nearbyint follows the current rounding mode, by default halves to the even number: 2.5 gives 2
// and 3.5 gives 4.
int roundPixels(double pixels) { return static_cast<int>(std::nearbyint(pixels)); }

} // namespace

clsZbimageThumb::clsZbimageThumb(core::ImageServer server)
    : ImageObject({"clsZbimageThumb", 0, 1, true}, std::move(server)),
      borderColor_(modMain::SharedColorLookup().NameToRGB("White")),
      frameColor_(modMain::SharedColorLookup().NameToRGB("LightSteelBlue")),
      canvasColor_(modMain::SharedColorLookup().NameToRGB("White")) {}

bool clsZbimageThumb::Thumbnail() {
    clear();
    if (image_.empty())
        return fail(InvalidImage);

    // One surface both measures and prints the caption, so the width it was fitted to is the width
    // it is drawn with.
    imaging::CaptionSurface surface(captionFont());
    const imaging::ShadowStep shadow =
        CaptionShadow ? imaging::shadowStep(captionShadowDirection_) : imaging::ShadowStep{};
    std::string printed;
    int32_t captionSpace = Canvas ? CanvasOnly : NoCanvas;
    if (!caption_.empty()) {
        printed =
            imaging::FitCaption(caption_, maxWidth_, [&](const std::string& text) { return surface.textWidth(text); });
        // The height is taken from the fitted text, not the full caption: a text 13.4 high asks
        // for 13 + 20 = 33.
        captionSpace = roundPixels(surface.textHeight(printed)) + CaptionMargin;
    }

    clsColorLookup& colors = modMain::SharedColorLookup();
    const std::string canvasColor = colors.RGBtoHEX(canvasColor_);
    const std::string borderColor = colors.RGBtoHEX(borderColor_);
    const std::string frameColor = colors.RGBtoHEX(frameColor_);
    // The two reserved numbers are read by no server; they are 1 and a drawing handle, for which 0 serves.
    const core::ThumbnailRequest request{.maxWidth = maxWidth_,
                                         .maxHeight = maxHeight_,
                                         .captionSpace = captionSpace,
                                         .canvasColor = canvasColor,
                                         .borderSize = borderSize_,
                                         .borderColor = borderColor,
                                         .frameSize = frameSize_,
                                         .frameColor = frameColor,
                                         .reserved1 = 1,
                                         .reserved2 = 0};
    if (!takeOutput(server_.thumbnail(image_, request)))
        return false;
    // Without text to print, the server's picture is already the final output.
    if (printed.empty())
        return true;

    // The picture must be set before x is worked out, since the centring uses the surface's width.
    surface.setPicture(OutputPicture());
    // Centred on the whole output, border and frame included: a width of 140 and a text of 60 give
    // x = 40.
    const int x = roundPixels((surface.width() - surface.textWidth(printed)) / 2);
    // Counted from the top of the output: a frame of 4, a border of 2 and a height limit of 120
    // give 5 + 2 + 120 + 5 = 132. The limit counts here, not the height of the scaled picture.
    const int y = roundPixels(1.25 * frameSize_ + borderSize_ + maxHeight_ + 5);
    // The shadow goes first so that the caption covers it where they overlap.
    if (CaptionShadow)
        surface.printTransparent(x + shadow.dx * captionShadowOffset_, y + shadow.dy * captionShadowOffset_, printed,
                                 captionShadowColor_);
    surface.printTransparent(x, y, printed, fontColor_);
    replaceOutput(surface.imageText());
    return true;
}

bool clsZbimageThumb::Resize(int32_t Width, int32_t Height, int32_t Method) {
    clear();
    // The size is checked before the picture, so a bad size is the error reported when both are
    // wrong.
    if (Width < 1 || Height < 1)
        return fail(InvalidPropertyValue);
    if (image_.empty())
        return fail(InvalidImage);
    return takeOutput(server_.resize(image_, {.width = Width, .height = Height, .mode = Method}));
}

int32_t clsZbimageThumb::MaxWidth() {
    clear();
    return maxWidth_;
}

void clsZbimageThumb::setMaxWidth(int32_t value) {
    clear();
    if (value <= 0) {
        fail(InvalidPropertyValue);
        return;
    }
    maxWidth_ = value;
}

int32_t clsZbimageThumb::MaxHeight() {
    clear();
    return maxHeight_;
}

void clsZbimageThumb::setMaxHeight(int32_t value) {
    clear();
    if (value <= 0) {
        fail(InvalidPropertyValue);
        return;
    }
    maxHeight_ = value;
}

int32_t clsZbimageThumb::BorderSize() {
    clear();
    return borderSize_;
}

void clsZbimageThumb::setBorderSize(int32_t value) {
    clear();
    // Zero is accepted here, unlike for the maximum width and height.
    if (value < 0) {
        fail(InvalidPropertyValue);
        return;
    }
    borderSize_ = value;
}

int32_t clsZbimageThumb::FrameSize() {
    clear();
    return frameSize_;
}

void clsZbimageThumb::setFrameSize(int32_t value) {
    clear();
    if (value < 0) {
        fail(InvalidPropertyValue);
        return;
    }
    frameSize_ = value;
}

int32_t clsZbimageThumb::BorderColor() {
    clear();
    return borderColor_;
}

void clsZbimageThumb::setBorderColor(int32_t color) {
    clear();
    borderColor_ = color;
}

int32_t clsZbimageThumb::FrameColor() {
    clear();
    return frameColor_;
}

void clsZbimageThumb::setFrameColor(int32_t color) {
    clear();
    frameColor_ = color;
}

int32_t clsZbimageThumb::CanvasColor() {
    clear();
    return canvasColor_;
}

void clsZbimageThumb::setCanvasColor(int32_t color) {
    clear();
    canvasColor_ = color;
}
