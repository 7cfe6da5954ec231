// Watermarks, hidden pictures and signatures.
#include "imageserver/ArgumentChecks.h"
#include "imageserver/ColorCensus.h"
#include "imageserver/ImageData.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"
#include "imageserver/Shading.h"

#include <optional>

namespace lumexa {

namespace {

// The watermark's transparency in percent on the 8-bit opacity scale
// (0 opaque, 255 transparent), then on this ImageMagick's 16-bit scale.
MagickCore::Quantum markOpacity(int32_t transparency) {
    within(transparency, 0, 100, "Transparency");
    const int32_t percentOf255 = transparency * 255;
    const auto opacity8 = static_cast<MagickCore::Quantum>(percentOf255 * 0.01);
    return static_cast<MagickCore::Quantum>(opacity8 * 257);
}

// Prepares the mark by its style and stamps it; other styles stamp nothing.
void stamp(Magick::Image& cover, Magick::Image& mark, int32_t markType, int32_t markX, int32_t markY) {
    MagickCore::CompositeOperator operation;
    switch (markType) {
    case 0: // Liquid
        mark.negate();
        operation = MagickCore::DifferenceCompositeOp;
        break;
    case 1: // Layer
        operation = MagickCore::OverCompositeOp;
        break;
    case 2: // Shading
        operation = MagickCore::BumpmapCompositeOp;
        break;
    case 3: // Ghost
        operation = MagickCore::ThresholdCompositeOp;
        break;
    case 4: // Inverse ghost
        mark.negate();
        operation = MagickCore::ThresholdCompositeOp;
        break;
    case 5: // Stamp
        shade(mark, 30, 30, Shading::Grey);
        operation = MagickCore::OverCompositeOp;
        break;
    default: return;
    }
    cover.composite(mark, markX, markY, operation);
}

// ImageMagick hides the grey level of each hidden pixel, all its bits, in
// one bit of one sample per cover pixel, walking the cover's first
// columns x columns pixels and then the next bit plane. A cover wider than
// high stops at its last pixel instead of starting the next plane. What does
// not fit is dropped without a word, so it is refused here.
void requireRoomToHide(const Magick::Image& hidden, const Magick::Image& cover) {
    const uint64_t depth = MAGICKCORE_QUANTUM_DEPTH;
    const uint64_t needed = static_cast<uint64_t>(hidden.columns()) * hidden.rows() * depth;
    const uint64_t columns = cover.columns(), rows = cover.rows();
    const uint64_t room = columns <= rows ? columns * columns * depth : columns * rows;
    if (needed > room)
        throw Refusal{"The hidden picture (" + std::to_string(hidden.columns()) + "x" + std::to_string(hidden.rows()) +
                      ") is larger than the " + std::to_string(columns) + "x" + std::to_string(rows) +
                      " picture can carry"};
}

// Whether two pictures of one size hold the same red, green, blue and
// opacity samples at full depth, compared a row at a time: a photo's
// samples take a while to go through, and the call may stop part-way.
bool sameSamples(const Magick::Image& one, const Magick::Image& other) {
    PixelRows oneRows(one.constImage()), otherRows(other.constImage());
    const size_t columns = one.columns();
    for (size_t y = 0; y < one.rows(); ++y) {
        const MagickCore::PixelPacket* a = oneRows.row(y);
        const MagickCore::PixelPacket* b = otherRows.row(y);
        for (size_t x = 0; x < columns; ++x)
            if (a[x].red != b[x].red || a[x].green != b[x].green || a[x].blue != b[x].blue ||
                a[x].opacity != b[x].opacity)
                return false;
    }
    return true;
}

// The hidden picture lives in the low bits of the carrier's samples: it
// comes back only when the encoded bytes give back every sample.
void requireHiddenPictureKept(const Magick::Image& carrier, std::string_view bytes, const std::string& format) {
    Magick::Image written = decodeImageBlob(bytes, static_cast<int32_t>(bytes.size()), Warnings::AreErrors, format);
    if (written.columns() != carrier.columns() || written.rows() != carrier.rows() || !sameSamples(written, carrier))
        throw Refusal{format + " does not keep the hidden picture: its samples change when written"};
}

} // namespace

void imh04(MethodResult& result, std::string_view cover, std::string_view mark, std::string_view stegano,
           std::string_view overlay, int32_t coverLength, int32_t markLength, int32_t steganoLength,
           int32_t overlayLength, int32_t markType, int32_t markX, int32_t markY, int32_t transparency) {
    Magick::Image image = decodeImageBlob(cover, coverLength);
    requireValid(image);
    forceTrueColor(image);
    if (markLength > 0) {
        Magick::Image markImage = decodeImageBlob(mark, markLength);
        requireValid(markImage);
        if (markImage.colorSpace() == MagickCore::UndefinedColorspace)
            markImage.colorSpace(MagickCore::sRGBColorspace);
        markImage.opacity(markOpacity(transparency));
        stamp(image, markImage, markType, markX, markY);
    }
    if (overlayLength > 1)
        image.composite(decodeImageBlob(overlay, overlayLength), 0, 0, MagickCore::OverCompositeOp);
    std::optional<Magick::Image> carrier;
    if (steganoLength > 0) {
        Magick::Image hidden = decodeImageBlob(stegano, steganoLength);
        requireValid(hidden);
        requireRoomToHide(hidden, image);
        image.stegano(hidden);
        carrier = image;
    }
    forceTrueColor(image);
    image.quality(100);
    result = encodeImageBlob(image);
    if (carrier)
        requireHiddenPictureKept(*carrier, result.bytes(), image.magick());
}

// Recovers a hidden picture of width x height from the carrier file.
void imh05(MethodResult& result, int32_t height, std::string_view resultPath, int32_t quality,
           std::string_view /*reserved*/, int32_t width, std::string_view imagePath) {
    requirePictureSize(width, height, "Hidden picture");
    // (A result path that names no format takes the carrier's.)
    Magick::Image image = readHiddenPicture(imagePath, static_cast<size_t>(width), static_cast<size_t>(height));
    requireValid(image);
    image.quality(qualityValue(quality));
    writeImageFile(image, resultPath);
    result.clear();
}

// Hides the picture of markPath in the carrier of imagePath.
void imh06(MethodResult& result, std::string_view markPath, std::string_view resultPath, int32_t quality,
           std::string_view imagePath) {
    Magick::Image image = readImageFile(imagePath, Warnings::ToStandardError);
    Magick::Image hidden = readImageFile(markPath, Warnings::ToStandardError);
    requireValid(image);
    requireValid(hidden);
    requireRoomToHide(hidden, image);
    image.stegano(hidden);
    const Magick::Image carrier = image;
    image.quality(qualityValue(quality));
    writeImageFile(image, resultPath,
                   [&](std::string_view bytes) { requireHiddenPictureKept(carrier, bytes, image.magick()); });
    result.clear();
}

void imh11(MethodResult& result, std::string_view path) {
    Magick::Image image = readImageFile(path, Warnings::ToStandardError);
    requireValid(image);
    result = image.signature(true);
}

} // namespace lumexa
