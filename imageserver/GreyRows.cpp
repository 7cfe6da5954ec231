#include "imageserver/GreyRows.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/ColorCensus.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace lumexa {

namespace {

// Writes each row of the picture in place: change(row, y) for its pixels,
// the caller's stop flag read before each.
template <typename RowChange>
void changeEachRow(MagickCore::Image* picture, RowChange change) {
    const std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
        MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
    const std::unique_ptr<MagickCore::CacheView, decltype(&MagickCore::DestroyCacheView)> view(
        MagickCore::AcquireAuthenticCacheView(picture, exception.get()), &MagickCore::DestroyCacheView);
    for (size_t y = 0; y < picture->rows; ++y) {
        stopIfRequested();
        MagickCore::PixelPacket* row = MagickCore::GetCacheViewAuthenticPixels(
            view.get(), 0, static_cast<ssize_t>(y), picture->columns, 1, exception.get());
        if (!row)
            throw std::runtime_error("The pixels of row " + std::to_string(y) + " cannot be changed");
        change(row, y);
        if (MagickCore::SyncCacheViewAuthenticPixels(view.get(), exception.get()) == MagickCore::MagickFalse)
            throw std::runtime_error("The pixels of row " + std::to_string(y) + " cannot be changed");
    }
}

// The settings ImageMagick's return from grey to sRGB gives the picture.
void settingsBackFromGrey(MagickCore::Image* picture) {
    // Named grey first: the library leaves a picture that is sRGB already
    // as it is.
    picture->colorspace = MagickCore::GRAYColorspace;
    MagickCore::SetImageColorspace(picture, MagickCore::sRGBColorspace);
}

// Whether ImageMagick brings a grey picture of this intensity method back
// to sRGB by copying its grey into each channel: the luminance methods put
// the grey through a gamma on its way back.
bool comesBackPlain(const MagickCore::Image* picture) {
    return picture->storage_class == MagickCore::DirectClass &&
           picture->intensity != MagickCore::Rec601LuminancePixelIntensityMethod &&
           picture->intensity != MagickCore::Rec709LuminancePixelIntensityMethod;
}

// A new picture of the source's size whose pixel store is sRGB from the
// start: once a store's colour space changes, ImageMagick copies it whole
// in one step that nothing stops. The new picture takes the source's
// settings at the size of a pixel (its store opens there at no cost),
// `settle` changes them, it is named sRGB as ImageMagick's return from grey
// names it and given its full size, and fill(row, sourceRow) then writes
// each row from the source's.
template <typename Settle, typename RowFill>
Magick::Image newSrgbPicture(const MagickCore::Image* source, Settle settle, RowFill fill) {
    const std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
        MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
    MagickCore::Image* picture = MagickCore::CloneImage(source, 1, 1, MagickCore::MagickTrue, exception.get());
    if (!picture)
        Magick::throwException(exception.get());
    Magick::Image made(picture);
    settle(picture);
    settingsBackFromGrey(picture);
    if (MagickCore::SetImageExtent(picture, source->columns, source->rows) == MagickCore::MagickFalse)
        Magick::throwException(&picture->exception);
    // Cloning at another size scales these.
    picture->page = source->page;
    picture->tile_offset = source->tile_offset;
    PixelRows sourceRows(source);
    changeEachRow(picture, [&](MagickCore::PixelPacket* row, size_t y) { fill(row, sourceRows.row(y)); });
    return made;
}

// The sample of the channel ImageMagick separates.
MagickCore::Quantum channelSample(const MagickCore::PixelPacket& pixel, MagickCore::ChannelType channel) {
    switch (channel) {
    case MagickCore::GreenChannel: return pixel.green;
    case MagickCore::BlueChannel: return pixel.blue;
    default: return pixel.red;
    }
}

} // namespace

void turnGrey(Magick::Image& image) {
    image.modifyImage();
    MagickCore::Image* picture = image.image();
    changeEachRow(picture, [&](MagickCore::PixelPacket* row, size_t) {
        for (size_t x = 0; x < picture->columns; ++x)
            row[x].red = row[x].green = row[x].blue =
                MagickCore::ClampToQuantum(MagickCore::GetPixelIntensity(picture, &row[x]));
    });
    settingsBackFromGrey(picture);
}

void greyToSrgb(Magick::Image& image) {
    const MagickCore::Image* grey = image.constImage();
    if (grey->colorspace != MagickCore::GRAYColorspace || !comesBackPlain(grey))
        return;
    const size_t columns = grey->columns;
    image = newSrgbPicture(
        grey, [](MagickCore::Image*) {},
        [&](MagickCore::PixelPacket* row, const MagickCore::PixelPacket* source) {
            for (size_t x = 0; x < columns; ++x) {
                row[x] = source[x];
                row[x].green = row[x].blue = row[x].red;
            }
        });
}

void separateChannel(Magick::Image& image, MagickCore::ChannelType channel) {
    const MagickCore::Image* colour = image.constImage();
    if (colour->colorspace != MagickCore::sRGBColorspace || !comesBackPlain(colour)) {
        image.channel(channel);
        return;
    }
    const size_t columns = colour->columns;
    // ImageMagick's separated channel drops the opacity.
    image = newSrgbPicture(
        colour, [](MagickCore::Image* picture) { picture->matte = MagickCore::MagickFalse; },
        [&](MagickCore::PixelPacket* row, const MagickCore::PixelPacket* source) {
            for (size_t x = 0; x < columns; ++x) {
                row[x] = source[x];
                row[x].red = row[x].green = row[x].blue = channelSample(source[x], channel);
            }
        });
}

} // namespace lumexa
