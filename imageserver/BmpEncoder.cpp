/*
 * Encodes a true-colour picture as BMP with a header borrowed from ImageMagick's encoding of a
 * single row. bmpForm turns down pictures and settings that do not suit, has the first row
 * encoded, checks that the result has a layout the row loop can reproduce, and patches the height
 * and sizes into the header. encodeBmp asks for that form before it touches the sink, then appends
 * the header and the pixel rows.
 */
#include "imageserver/BmpEncoder.h"

#include "imageserver/ByteSink.h"
#include "imageserver/ColorCensus.h"
#include "imageserver/LittleEndian.h"
#include "imageserver/StandIn.h"

#include <cstring>
#include <string_view>

namespace lumexa {

namespace {

using MagickCore::PixelPacket;
using MagickCore::Quantum;

bool isPlainBmp(const MagickCore::Image* image, const MagickCore::ImageInfo* settings) {
    if (std::strcmp(image->magick, "BMP") != 0 && std::strcmp(image->magick, "BMP3") != 0)
        return false;
    if (!isSrgbCompatible(image->colorspace))
        return false;
    // A palette (or a palette the writer may choose), or a colour profile,
    // which goes after the pixels.
    if (image->storage_class != MagickCore::DirectClass || MagickCore::GetImageProfile(image, "icc"))
        return false;
    // The mere presence of one of these options is enough to decline, whatever its value.
    for (const char* option : {"bmp:format", "bmp:subtype", "bmp3:alpha"})
        if (MagickCore::GetImageOption(settings, option))
            return false;
    return true;
}

// ImageMagick's encoding of the picture's first row alone.
std::optional<std::string> encodeFirstRow(const Magick::Image& image) {
    const MagickCore::Image* picture = image.constImage();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    // A null row is the only sign of failure used here, so the exception is destroyed unread.
    const PixelPacket* row = MagickCore::GetVirtualPixels(picture, 0, 0, picture->columns, 1, exception);
    MagickCore::DestroyExceptionInfo(exception);
    if (!row)
        return std::nullopt;
    return encodeOneRowInPlaceOf(image, std::span(row, picture->columns));
}

} // namespace

bool isSrgbCompatible(MagickCore::ColorspaceType space) {
    switch (space) {
    case MagickCore::sRGBColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::scRGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::LinearGRAYColorspace: return true;
    default: return false;
    }
}

std::optional<BmpForm> bmpForm(const Magick::Image& image, size_t rows) {
    const MagickCore::Image* picture = image.constImage();
    if (!isPlainBmp(picture, image.constImageInfo()))
        return std::nullopt;
    const std::optional<std::string> standIn = encodeFirstRow(image);
    // The file header, then the picture header of 40, 108 or 124 bytes.
    if (!standIn || standIn->size() < 54 || !standIn->starts_with("BM"))
        return std::nullopt;
    const uint32_t pixelsAt = little32(*standIn, 10), headerSize = little32(*standIn, 14);
    // The 32 bits at 26 hold two 16-bit fields, planes below and bits per pixel above: one plane
    // of 24 bits reads as 0x00180001, and the shift by 16 leaves 24.
    const uint32_t bitsAndPlanes = little32(*standIn, 26), compression = little32(*standIn, 30);
    const uint32_t bitsPerPixel = bitsAndPlanes >> 16;
    const bool withOpacity = bitsPerPixel == 32 && compression == 3 && picture->matte;
    const bool plain = bitsPerPixel == 24 && compression == 0;
    // Rounds a row up to whole 32-bit words: 5 columns of 24 bits are 120 bits, (120 + 31) / 32
    // gives 4 words, so 16 bytes, the last one padding.
    const size_t bytesPerRow = 4 * ((picture->columns * bitsPerPixel + 31) / 32);
    if ((headerSize != 40 && headerSize != 108 && headerSize != 124) || !(plain || withOpacity) ||
        little32(*standIn, 18) != picture->columns || little32(*standIn, 22) != 1 ||
        standIn->size() != pixelsAt + bytesPerRow)
        return std::nullopt;
    // The header's size fields have 32 bits. The sum is made in 64, so a picture of 160000 bytes a
    // row and 30000 rows comes to 4.8 billion and is declined instead of wrapping.
    const uint64_t pixelBytes = uint64_t{bytesPerRow} * rows;
    if (pixelsAt + pixelBytes > UINT32_MAX)
        return std::nullopt;
    BmpForm form{standIn->substr(0, pixelsAt), bytesPerRow, withOpacity};
    putLittle32(form.header, 2, static_cast<uint32_t>(pixelsAt + pixelBytes)); // file size
    putLittle32(form.header, 22, static_cast<uint32_t>(rows));
    putLittle32(form.header, 34, static_cast<uint32_t>(pixelBytes)); // pixel data size
    return form;
}

bool encodeBmp(Magick::Image& image, ByteSink& sink) {
    const MagickCore::Image* picture = image.constImage();
    const std::optional<BmpForm> form = bmpForm(image, picture->rows);
    if (!form)
        return false;
    sink.expect(form->header.size() + uint64_t{form->bytesPerRow} * picture->rows);
    sink.append(form->header);
    // Rows from the bottom up, each padded to whole 32-bit words.
    std::string row(form->bytesPerRow, '\0');
    PixelRows rows(picture);
    // The test comes before the decrement, so the unsigned y runs 2, 1, 0 for three rows and stops
    // without wrapping into the body.
    for (size_t y = picture->rows; y-- > 0;) {
        const PixelPacket* pixel = rows.row(y);
        char* out = row.data();
        for (size_t x = 0; x < picture->columns; ++x, ++pixel) {
            *out++ = static_cast<char>(MagickCore::ScaleQuantumToChar(pixel->blue));
            *out++ = static_cast<char>(MagickCore::ScaleQuantumToChar(pixel->green));
            *out++ = static_cast<char>(MagickCore::ScaleQuantumToChar(pixel->red));
            // ImageMagick's opacity is 0 for an opaque pixel, while the fourth byte in the file is
            // 255 for one, hence the subtraction.
            if (form->withOpacity)
                *out++ = static_cast<char>(MagickCore::ScaleQuantumToChar(QuantumRange - pixel->opacity));
        }
        // The loop does not reach the padding at the end of the row, which keeps the zeros it was
        // created with. The same buffer is overwritten for the next row, so the sink must be done
        // with these bytes when append returns.
        sink.append(row);
    }
    return true;
}

} // namespace lumexa
