#include "imageserver/ReadBackForm.h"

#include "imageserver/BmpEncoder.h"
#include "imageserver/ImageFormat.h"
#include "imageserver/PngEncoder.h"
#include "imageserver/StandIn.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumexa {

namespace {

struct DestroyImage {
    void operator()(MagickCore::Image* image) const { MagickCore::DestroyImageList(image); }
};
using OwnedImage = std::unique_ptr<MagickCore::Image, DestroyImage>;

struct Exception {
    MagickCore::ExceptionInfo* info = MagickCore::AcquireExceptionInfo();
    ~Exception() { MagickCore::DestroyExceptionInfo(info); }
};

struct Settings {
    explicit Settings(std::string_view format) { format.copy(info->magick, MaxTextExtent - 1); }
    ~Settings() { MagickCore::DestroyImageInfo(info); }
    MagickCore::ImageInfo* info = MagickCore::AcquireImageInfo();
};

// The picture's first pixel in its place, encoded as the picture would be.
std::optional<std::string> onePixelEncoding(const Magick::Image& image) {
    const MagickCore::Image* picture = image.constImage();
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const MagickCore::PixelPacket* pixel = MagickCore::GetVirtualPixels(picture, 0, 0, 1, 1, exception);
    MagickCore::DestroyExceptionInfo(exception);
    if (!pixel)
        return std::nullopt;
    const MagickCore::IndexPacket* index = MagickCore::GetVirtualIndexQueue(picture);
    return encodeOneRowInPlaceOf(image, std::span(pixel, 1),
                                 index ? std::span(index, 1) : std::span<const MagickCore::IndexPacket>());
}

// The stand-in as the format's reader gives it back.
OwnedImage readBack(const std::string& standIn, std::string_view format) {
    Settings settings(format);
    Exception exception;
    OwnedImage image(MagickCore::BlobToImage(settings.info, standIn.data(), standIn.size(), exception.info));
    if (image && (image->columns == 0 || image->rows == 0))
        image.reset();
    return image;
}

// What a reader sets besides the pixels and their storage, texts and
// profiles.
struct ReadBackAttributes {
    std::string magick;
    double gamma;
    MagickCore::ChromaticityInfo chromaticity;
    MagickCore::RenderingIntent renderingIntent;
    double xResolution, yResolution;
    MagickCore::ResolutionType units;

    explicit ReadBackAttributes(const MagickCore::Image* from)
        : magick(from->magick), gamma(from->gamma), chromaticity(from->chromaticity),
          renderingIntent(from->rendering_intent), xResolution(from->x_resolution), yResolution(from->y_resolution),
          units(from->units) {}

    void giveTo(Magick::Image& image) const {
        setFormat(image, magick);
        MagickCore::Image* to = image.image();
        to->gamma = gamma;
        to->chromaticity = chromaticity;
        to->rendering_intent = renderingIntent;
        to->x_resolution = xResolution;
        to->y_resolution = yResolution;
        to->units = units;
    }
};

// The texts and profiles a reader gave, in place of the picture's own; the
// attributes are given after them, so that they win over texts that name
// them.
void adoptTextsAndProfiles(Magick::Image& image, const MagickCore::Image* from) {
    MagickCore::Image* to = image.image();
    MagickCore::ResetImagePropertyIterator(from);
    while (const char* key = MagickCore::GetNextImageProperty(from))
        MagickCore::SetImageProperty(to, key, MagickCore::GetImageProperty(from, key));
    MagickCore::DestroyImageProfiles(to);
    MagickCore::ResetImageProfileIterator(from);
    while (const char* name = MagickCore::GetNextImageProfile(from))
        MagickCore::SetImageProfile(to, name, MagickCore::GetImageProfile(from, name));
}

template <typename T>
void appendBytes(std::string& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything the BMP writer reads of a picture but its pixels and size (and
// its settings, the same for every conversion), and a few attributes more
// to be safe: its header, and so what its reader gives back, follows from
// these. (Its texts and other profiles it does not write.)
std::string bmpHeaderKey(const MagickCore::Image* picture) {
    std::string key;
    appendBytes(key, picture->colorspace);
    appendBytes(key, picture->storage_class);
    appendBytes(key, picture->colors);
    appendBytes(key, picture->matte);
    appendBytes(key, picture->rendering_intent);
    appendBytes(key, picture->gamma);
    appendBytes(key, picture->chromaticity);
    appendBytes(key, picture->x_resolution);
    appendBytes(key, picture->y_resolution);
    appendBytes(key, picture->units);
    appendBytes(key, picture->compression);
    appendBytes(key, picture->depth);
    appendBytes(key, picture->type);
    appendBytes(key, picture->endian);
    appendBytes(key, picture->orientation);
    if (const MagickCore::StringInfo* icc = MagickCore::GetImageProfile(picture, "icc"))
        key.append(reinterpret_cast<const char*>(MagickCore::GetStringInfoDatum(icc)),
                   MagickCore::GetStringInfoLength(icc));
    return key;
}

// The answers for the last few pictures: conversions come in runs of
// pictures from the same source.
class RecentBmpReadBacks {
public:
    std::optional<ReadBackAttributes> find(const std::string& key) {
        std::lock_guard lock(mutex_);
        for (const auto& [seen, attributes] : entries_)
            if (seen == key)
                return attributes;
        return std::nullopt;
    }
    void keep(std::string key, const ReadBackAttributes& attributes) {
        std::lock_guard lock(mutex_);
        if (entries_.size() == kEntries)
            entries_.pop_back();
        entries_.emplace(entries_.begin(), std::move(key), attributes);
    }

private:
    static constexpr size_t kEntries = 8;
    std::mutex mutex_;
    std::vector<std::pair<std::string, ReadBackAttributes>> entries_;
};

bool takeBmpReadBackForm(Magick::Image& image) {
    static RecentBmpReadBacks recent;
    // The writer turns other colour spaces to sRGB first, and that sets
    // attributes of its own.
    if (!isSrgbCompatible(image.colorSpace()))
        image.colorSpace(MagickCore::sRGBColorspace);
    std::string key = bmpHeaderKey(image.constImage());
    std::optional<ReadBackAttributes> attributes = recent.find(key);
    if (!attributes) {
        const std::optional<std::string> standIn = onePixelEncoding(image);
        const OwnedImage read = standIn ? readBack(*standIn, "BMP") : nullptr;
        if (!read)
            return false;
        attributes.emplace(read.get());
        recent.keep(std::move(key), *attributes);
    }
    attributes->giveTo(image);
    return true;
}

bool takePngReadBackForm(Magick::Image& image) {
    const std::optional<std::string> standIn = pngStandIn(image);
    const OwnedImage read = standIn ? readBack(*standIn, "PNG") : nullptr;
    if (!read)
        return false;
    adoptTextsAndProfiles(image, read.get());
    ReadBackAttributes(read.get()).giveTo(image);
    return true;
}

// TIFF keeps the picture as it is given (pixels, resolution, texts and
// profiles), but its reader gives gamma, chromaticity and rendering intent
// defaults of its own where the file holds none, and the writer then
// writes the chromaticity. Those come from reading back the encoding of
// the picture's first pixel (chromaticity is written, or not, whatever the
// pixels).
bool takeTiffReadBackForm(Magick::Image& image) {
    const std::optional<std::string> standIn = onePixelEncoding(image);
    const OwnedImage read = standIn ? readBack(*standIn, "TIFF") : nullptr;
    if (!read)
        return false;
    ReadBackAttributes(read.get()).giveTo(image);
    return true;
}

bool hasComment(const Magick::Image& image) {
    return MagickCore::GetImageProperty(image.constImage(), "comment") != nullptr;
}

} // namespace

bool takeReadBackForm(Magick::Image& image, std::string_view format, bool withCompression) {
    // As encoding does first.
    image.repage();
    // Writers that write again what their readers give back (GIF's colours
    // reduced once), whatever the settings: the first encoding is the
    // conversion's. The PPM reader gives a comment back changed.
    if (format == "GIF" || format == "TGA" || format == "PCX" || (format == "PPM" && !hasComment(image))) {
        setFormat(image, std::string(format));
        return !withCompression;
    }
    if (format != "BMP" && format != "PNG" && format != "TIFF")
        return false;
    if (withCompression && format != "TIFF")
        return false;
    setFormat(image, std::string(format));
    const bool taken = format == "BMP"   ? takeBmpReadBackForm(image)
                       : format == "PNG" ? takePngReadBackForm(image)
                                         : takeTiffReadBackForm(image);
    if (!taken)
        return false;
    // A picture read back has the encoder's default settings.
    image.quality(0);
    return true;
}

} // namespace lumexa
