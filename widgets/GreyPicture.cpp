/*
 * Sends a picture's file bytes to the image server to be greyed.
 */
#include "widgets/GreyPicture.h"

#include "core/services/modImgUtils.h"
#include "platform/gui/GreyCopy.h"

namespace widgets {

platform::gui::Picture MakeGreyPicture(const platform::gui::Picture& picture, core::ImageServer server) {
    modImgUtils::ByteArray bytes;
    modImgUtils::PictureToBytes(picture, bytes);
    const platform::Outcome<core::ImageBytes> grey =
        server.effect<core::ImageBytes>(modImgUtils::BytesToString(bytes), "grayscale", 0, 0);
    // Only a failed call falls back to the local copy; an error from decoding the answer leaves
    // this function.
    if (!grey)
        return platform::gui::GreyCopy(picture);
    return modImgUtils::BytesToPicture(grey->bytes());
}

} // namespace widgets
