// Resizing, borders and thumbnails.
#include "imageserver/ArgumentChecks.h"
#include "imageserver/ImageData.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"
#include "imageserver/Resampling.h"

#include <cmath>

namespace lumexa {

namespace {

// Half the room left beside a picture, truncated toward zero.
ssize_t centredOffset(int64_t room, size_t size) {
    return static_cast<ssize_t>(std::trunc(static_cast<double>(room - static_cast<int64_t>(size)) * 0.5));
}

} // namespace

// Modes below 10 give exactly width x height, 10 and above fit inside it;
// the last digit chooses the resampler.
void imh08(MethodResult& result, int32_t height, int32_t length, std::string_view data, int32_t mode, int32_t width) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    SizeRule rule = SizeRule::Exact;
    if (mode > 9) {
        rule = SizeRule::Fit;
        mode -= 10;
    }
    resample(image, mode, rule, width, height);
    image.quality(100);
    result = encodeImageBlob(image);
}

void imh09(MethodResult& result, std::string_view color, int32_t length, int32_t width, int32_t height,
           std::string_view data) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    within(width, 0, kMaxMargin, "Border width");
    within(height, 0, kMaxMargin, "Border height");
    requirePictureSize(static_cast<int64_t>(image.columns()) + 2 * width,
                       static_cast<int64_t>(image.rows()) + 2 * height, "Bordered picture");
    image.borderColor(colorArgument(color));
    image.border(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)));
    image.quality(100);
    result = encodeImageBlob(image);
}

// The picture fitted into maxWidth x maxHeight, optionally overlaid, centred
// on a canvas with captionSpace rows below (captionSpace 0 or more), then
// bordered and framed. reserved1 and reserved2 are never read.
void imh03(MethodResult& result, std::string_view data, int32_t length, std::string_view overlay, int32_t overlayLength,
           int32_t captionSpace, std::string_view canvasColor, int32_t borderSize, std::string_view borderColor,
           int32_t frameSize, std::string_view frameColor, int32_t /*reserved1*/, int32_t /*reserved2*/,
           int32_t maxWidth, int32_t maxHeight) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    const int32_t border = borderSize > 0 ? within(borderSize, 1, kMaxMargin, "Border size") : 0;
    const int32_t frame = frameSize > 0 ? within(frameSize, 1, kMaxMargin, "Frame size") : 0;
    const bool canvas = captionSpace > -1;
    image.quality(100);
    image.iccColorProfile(Magick::Blob());
    image.iptcProfile(Magick::Blob());
    forceTrueColor(image);

    resample(image, 1, SizeRule::Fit, maxWidth, maxHeight);
    const int64_t margins = 2 * (static_cast<int64_t>(border) + frame);
    const int64_t width = canvas ? maxWidth : static_cast<int64_t>(image.columns());
    const int64_t height = canvas ? static_cast<int64_t>(maxHeight) + captionSpace : static_cast<int64_t>(image.rows());
    requirePictureSize(width + margins, height + margins, "Thumbnail");

    if (overlayLength > 1)
        image.composite(decodeImageBlob(overlay, overlayLength), 0, 0, MagickCore::OverCompositeOp);

    if (canvas) {
        Magick::Image background(Magick::Geometry(static_cast<size_t>(width), static_cast<size_t>(height)),
                                 colorArgument(canvasColor));
        background.depth(image.depth());
        background.composite(image, centredOffset(maxWidth, image.columns()), centredOffset(maxHeight, image.rows()),
                             MagickCore::OverCompositeOp);
        background.magick(image.magick());
        background.quality(100);
        image = background;
    }
    if (border > 0) {
        image.borderColor(colorArgument(borderColor));
        image.border(Magick::Geometry(static_cast<size_t>(border), static_cast<size_t>(border)));
    }
    if (frame > 0) {
        // The frame takes the matte colour (the border step does not set it here).
        image.matteColor(colorArgument(frameColor));
        const int16_t bevel = static_cast<int16_t>(std::trunc(frame * 0.25));
        image.frame(Magick::Geometry(static_cast<size_t>(frame), static_cast<size_t>(frame), bevel, bevel));
    }
    forceTrueColor(image);
    image.quality(100);
    result = encodeImageBlob(image);
}

} // namespace lumexa
