#include "imageserver/GifColours.h"

#include "imageserver/CancelMonitor.h"
#include "imageserver/LeftBehindWork.h"

#include <memory>

namespace lumexa {

void reduceColoursForGif(Magick::Image& image) {
    const std::string format = image.magick();
    // (The writer first turns other colour spaces into sRGB; such pictures
    // are left to it.)
    if ((format != "GIF" && format != "GIF87") || image.colorSpace() != MagickCore::sRGBColorspace)
        return;
    const MagickCore::Image* picture = image.constImage();
    if (picture->storage_class != MagickCore::DirectClass && picture->colors <= 256)
        return;
    MagickCore::ExceptionInfo* exception = MagickCore::AcquireExceptionInfo();
    const bool opaque = MagickCore::IsOpaqueImage(picture, exception) != MagickCore::MagickFalse;
    MagickCore::DestroyExceptionInfo(exception);
    const MagickCore::ImageType type = opaque ? MagickCore::PaletteType : MagickCore::PaletteBilevelMatteType;
    // The work holds the only reference to the picture, so that reducing it
    // copies no pixels, and it is the work's to free if the caller stops.
    auto held = std::make_shared<Magick::Image>(image);
    image = Magick::Image();
    ignoreStop(*held);
    runLeavingBehindOnStop([held, type] {
        held->modifyImage();
        // (As the writer, which leaves what went wrong to its encoding.)
        MagickCore::SetImageType(held->image(), type);
    });
    image = *held;
    watchForStop(image);
}

} // namespace lumexa
