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
    // The luminance methods put the grey through a gamma on its way back.
    const bool plainGrey = grey->colorspace == MagickCore::GRAYColorspace &&
                           grey->storage_class == MagickCore::DirectClass &&
                           grey->intensity != MagickCore::Rec601LuminancePixelIntensityMethod &&
                           grey->intensity != MagickCore::Rec709LuminancePixelIntensityMethod;
    if (!plainGrey)
        return;
    // Into a new picture whose pixel store is sRGB from the start: once a
    // store's colour space changes, ImageMagick copies it whole in one step
    // that nothing stops. The new picture takes the grey one's settings at
    // the size of a pixel (its store opens there, grey, at no cost) and is
    // then named sRGB and given its full size, its pixels not yet written.
    const std::unique_ptr<MagickCore::ExceptionInfo, decltype(&MagickCore::DestroyExceptionInfo)> exception(
        MagickCore::AcquireExceptionInfo(), &MagickCore::DestroyExceptionInfo);
    MagickCore::Image* picture = MagickCore::CloneImage(grey, 1, 1, MagickCore::MagickTrue, exception.get());
    if (!picture)
        Magick::throwException(exception.get());
    Magick::Image rgb(picture);
    settingsBackFromGrey(picture);
    if (MagickCore::SetImageExtent(picture, grey->columns, grey->rows) == MagickCore::MagickFalse)
        Magick::throwException(&picture->exception);
    // Cloning at another size scales these.
    picture->page = grey->page;
    picture->tile_offset = grey->tile_offset;
    PixelRows greyRows(grey);
    changeEachRow(picture, [&](MagickCore::PixelPacket* row, size_t y) {
        const MagickCore::PixelPacket* source = greyRows.row(y);
        for (size_t x = 0; x < picture->columns; ++x) {
            row[x] = source[x];
            row[x].green = row[x].blue = row[x].red;
        }
    });
    image = rgb;
}

} // namespace lumexa
