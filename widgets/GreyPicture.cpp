#include "widgets/GreyPicture.h"

#include "core/services/modImgUtils.h"
#include "platform/gui/GreyCopy.h"

namespace widgets {

platform::gui::Picture MakeGreyPicture(const platform::gui::Picture& picture, core::ImageServer server) {
    modImgUtils::ByteArray bytes;
    modImgUtils::PictureToBytes(picture, bytes);
    const std::string grey = server.effect(modImgUtils::BytesToString(bytes), "grayscale", 0, 0);
    if (core::isErrorResult(grey))
        return platform::gui::GreyCopy(picture);
    return modImgUtils::BytesToPicture(modImgUtils::StringToBytes(grey));
}

} // namespace widgets
