#include "imageserver/ReadBackForm.h"

#include "imageserver/ImageData.h"
#include "imageserver/PngEncoder.h"

#include <cstring>
#include <optional>
#include <string>

namespace lumexa {

namespace {

// The picture's first pixel with all its attributes and none of its
// settings; empty when the library cannot make it.
Magick::Image onePixelOf(const Magick::Image& image) {
    const MagickCore::Image* picture = image.constImage();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    MagickCore::Image* copy = MagickCore::CloneImage(picture, 1, 1, MagickCore::MagickTrue, exception);
    if (copy) {
        const MagickCore::PixelPacket* from = MagickCore::GetVirtualPixels(picture, 0, 0, 1, 1, exception);
        const MagickCore::IndexPacket* fromIndex = MagickCore::GetVirtualIndexQueue(picture);
        MagickCore::PixelPacket* to = MagickCore::QueueAuthenticPixels(copy, 0, 0, 1, 1, exception);
        MagickCore::IndexPacket* toIndex = MagickCore::GetAuthenticIndexQueue(copy);
        if (from && to) {
            *to = *from;
            // A palette index, or the black of CMYK.
            if (fromIndex && toIndex)
                *toIndex = *fromIndex;
        }
        if (!from || !to || !MagickCore::SyncAuthenticPixels(copy, exception)) {
            MagickCore::DestroyImage(copy);
            copy = nullptr;
        }
    }
    MagickCore::DestroyExceptionInfo(exception);
    return copy ? Magick::Image(copy) : Magick::Image();
}

std::optional<std::string> standInEncoding(Magick::Image& image, std::string_view format) {
    if (format == "PNG")
        return pngStandIn(image);
    // The BMP writer turns pictures of other colour spaces to sRGB first,
    // and that sets attributes of its own.
    switch (image.colorSpace()) {
    case MagickCore::sRGBColorspace:
    case MagickCore::RGBColorspace:
    case MagickCore::scRGBColorspace:
    case MagickCore::GRAYColorspace:
    case MagickCore::LinearGRAYColorspace: break;
    default: image.colorSpace(MagickCore::sRGBColorspace);
    }
    Magick::Image standIn = onePixelOf(image);
    if (!standIn.isValid())
        return std::nullopt;
    standIn.magick(std::string(format));
    Magick::Blob blob;
    standIn.write(&blob);
    return std::string(static_cast<const char*>(blob.data()), blob.length());
}

// What the reader sets besides the pixels and their storage, in the order
// that lets the attributes win over texts that name them.
void adoptReadBackAttributes(Magick::Image& image, const Magick::Image& readBack) {
    const MagickCore::Image* from = readBack.constImage();
    image.magick(from->magick);
    MagickCore::Image* to = image.image();
    MagickCore::ResetImagePropertyIterator(from);
    while (const char* key = MagickCore::GetNextImageProperty(from))
        MagickCore::SetImageProperty(to, key, MagickCore::GetImageProperty(from, key));
    MagickCore::DestroyImageProfiles(to);
    MagickCore::ResetImageProfileIterator(from);
    while (const char* name = MagickCore::GetNextImageProfile(from))
        MagickCore::SetImageProfile(to, name, MagickCore::GetImageProfile(from, name));
    to->gamma = from->gamma;
    to->chromaticity = from->chromaticity;
    to->rendering_intent = from->rendering_intent;
    to->x_resolution = from->x_resolution;
    to->y_resolution = from->y_resolution;
    to->units = from->units;
}

} // namespace

bool takeReadBackForm(Magick::Image& image, std::string_view format) {
    if (format != "BMP" && format != "PNG")
        return false;
    // As encoding does first.
    image.repage();
    image.magick(std::string(format));
    std::optional<std::string> standIn = standInEncoding(image, format);
    if (!standIn)
        return false;
    Magick::Image readBack =
        decodeImageBlob(*standIn, static_cast<int32_t>(standIn->size()), Warnings::ToStandardError, format);
    if (!readBack.isValid())
        return false;
    adoptReadBackAttributes(image, readBack);
    // A picture read back has the encoder's default settings.
    image.quality(0);
    return true;
}

} // namespace lumexa
