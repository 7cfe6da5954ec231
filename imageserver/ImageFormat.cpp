#include "imageserver/ImageFormat.h"

namespace lumexa {

void setFormat(Magick::Image& image, const std::string& format) {
    // Setting a format names the settings' file "FORMAT:", which the lookup
    // takes as the format asked for and leaves empty.
    const MagickCore::ImageInfo* settings = image.constImageInfo();
    const bool settingsHaveIt =
        format == settings->magick && settings->affirm == MagickCore::MagickTrue && settings->filename[0] == '\0';
    if (settingsHaveIt && format == image.constImage()->magick)
        return;
    image.magick(format);
}

} // namespace lumexa
