// Moving pictures between files, image bytes and formats.
#include "imageserver/Enumerations.h"
#include "imageserver/ImageData.h"
#include "imageserver/MethodFrame.h"
#include "imageserver/Methods.h"
#include "imageserver/ReadBackForm.h"
#include "imageserver/UnchangedBmp.h"

#include <optional>
#include <utility>

namespace lumexa {

namespace {

MagickCore::CompressionType compressionArgument(int32_t number) {
    auto compression = compressionFromNumber(number);
    if (!compression)
        throw Refusal{"Unknown compression " + std::to_string(number)};
    return *compression;
}

// Raw fax strips carry nothing of the picture's size: no reader takes them
// back from their bytes alone.
bool readsBackFromBytes(std::string_view format) { return format != "G4" && format != "GROUP4"; }

// Encodes in `format`, decodes that again and returns the second picture,
// which then carries the format's own reading of the pixels. The first
// picture is let go as soon as it is encoded. A format that cannot be read
// back gives the picture itself, to be encoded once.
Magick::Image reencoded(Magick::Image& image, std::string_view format, Warnings warnings) {
    refuseDrawingFormat(format);
    image.magick(std::string(format));
    if (!readsBackFromBytes(format))
        return std::exchange(image, Magick::Image());
    const EncodedImage first = encodeImageBlob(std::move(image));
    return decodeImageBlob(first.bytes(), static_cast<int32_t>(first.bytes().size()), warnings, format);
}

// Image bytes in another format; the picture is re-read in that format (or
// given the form it would be re-read in, where one encoding then gives the
// same bytes), and the compression, when given, applies to the final
// encoding only.
EncodedImage convertedBlob(int32_t quality, int32_t length, std::string_view format, std::string_view data,
                           std::optional<int32_t> compression) {
    if (!compression && length >= 0 && static_cast<uint64_t>(length) <= data.size())
        if (std::optional<EncodedImage> unchanged =
                unchangedBmp(data.substr(0, static_cast<size_t>(length)), format, qualityValue(quality)))
            return std::move(*unchanged);
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    image.quality(qualityValue(quality));
    if (format.empty() || format == image.magick())
        return encodeImageBlob(std::move(image));
    if (takeReadBackForm(image, format, compression.has_value())) {
        if (compression)
            image.compressType(compressionArgument(*compression));
        return encodeImageBlob(std::move(image));
    }
    Magick::Image second = reencoded(image, format, Warnings::ToStandardError);
    if (compression)
        second.compressType(compressionArgument(*compression));
    return encodeImageBlob(std::move(second));
}

} // namespace

void imh01(MethodResult& result, std::string_view path, std::string_view format) {
    Magick::Image image = readImageFile(path, Warnings::ToStandardError);
    requireValid(image);
    image.quality(100);
    if (!format.empty() && format != image.magick()) {
        refuseDrawingFormat(format);
        image.magick(std::string(format));
        forceTrueColor(image);
    }
    result = encodeImageBlob(std::move(image));
}

void imh02(MethodResult& result, int32_t length, std::string_view path, std::string_view data, int32_t quality) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    image.quality(qualityValue(quality));
    writeImageFile(image, path);
    result.clear();
}

void imh17(MethodResult& result, int32_t length, std::string_view path, std::string_view data, int32_t quality,
           int32_t compression) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    if (compression >= 0)
        image.compressType(compressionArgument(compression));
    image.quality(qualityValue(quality));
    writeImageFile(image, path);
    result.clear();
}

void imh07(MethodResult& result, int32_t quality, int32_t length, std::string_view format, std::string_view data) {
    result = convertedBlob(quality, length, format, data, std::nullopt);
}

void imh18(MethodResult& result, int32_t quality, int32_t length, std::string_view format, std::string_view data,
           int32_t compression) {
    result = convertedBlob(quality, length, format, data, compression);
}

void imh13(MethodResult& result, std::string_view data, std::string_view format, int32_t colorSpace, int32_t imageType,
           int32_t length, int32_t depth, int32_t compression) {
    Magick::Image image = decodeImageBlob(data, length);
    requireValid(image);
    if (!format.empty() && format != image.magick())
        image = reencoded(image, format, Warnings::AreErrors);
    if (depth > 0)
        image.depth(static_cast<size_t>(depth));
    if (colorSpace > 0) {
        auto space = colorSpaceFromNumber(colorSpace);
        if (!space)
            throw Refusal{"Unknown colour space " + std::to_string(colorSpace)};
        image.colorSpace(*space);
    }
    if (imageType > 0) {
        auto type = imageTypeFromNumber(imageType);
        if (!type)
            throw Refusal{"Unknown image type " + std::to_string(imageType)};
        image.type(*type);
    }
    if (compression > 0)
        image.compressType(compressionArgument(compression));
    image.quality(100);
    result = encodeImageBlob(std::move(image));
}

} // namespace lumexa
