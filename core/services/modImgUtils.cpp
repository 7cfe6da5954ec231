#include "core/services/modImgUtils.h"

#include "platform/RunTimeError.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using platform::gui::Picture;

namespace modImgUtils {

namespace {

std::string trimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The pixel count of a scale size, rounded half to even; 0 when it does not
// fit a 32-bit number.
int32_t wholePixels(double pixels) {
    const double rounded = std::nearbyint(pixels);
    if (!(rounded >= std::numeric_limits<int32_t>::min() && rounded <= std::numeric_limits<int32_t>::max()))
        return 0;
    return static_cast<int32_t>(rounded);
}

} // namespace

ByteArray StringToBytes(const std::string& imageText) { return ByteArray(imageText.begin(), imageText.end()); }

std::string BytesToString(const ByteArray& bytes) { return std::string(bytes.begin(), bytes.end()); }

void PictureToBytes(const Picture& picture, ByteArray& bytes) {
    const std::string saved = picture.save();
    bytes.assign(saved.begin() + Picture::StreamHeaderSize, saved.end());
}

Picture BytesToPicture(const ByteArray& bytes) {
    if (bytes.empty())
        throw RunTimeError(ErrorNumber::InvalidPicture);
    return Picture::fromFileBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string PictureFileOf(modMain::JobSteps& steps, const Picture& picture) {
    std::optional<std::string> file = picture.fileBytes([&steps] { return steps.Stopping(); });
    // Given up only once the job is to stop, which ends it here.
    steps.Check();
    return std::move(file).value();
}

Picture PicturePixelsOf(modMain::JobSteps& steps, std::string_view imageText) {
    std::optional<Picture> picture = Picture::pixelsOf(imageText, [&steps] { return steps.Stopping(); });
    if (!picture)
        throw modMain::JobCancelled{};
    return std::move(*picture);
}

Picture ClonePicture(const Picture& picture) {
    ByteArray bytes;
    PictureToBytes(picture, bytes);
    return BytesToPicture(StringToBytes(BytesToString(bytes)));
}

std::optional<Picture> CapturePicture(const platform::gui::DrawSurface& surface, int32_t& width, int32_t& height) {
    if (width == 0)
        width = wholePixels(surface.scaleXToPixels(surface.scaleWidth()));
    if (height == 0)
        height = wholePixels(surface.scaleYToPixels(surface.scaleHeight()));
    if (width <= 0 || height <= 0)
        return std::nullopt;
    QImage pixels = surface.copyPixels(0, 0, width, height);
    if (pixels.isNull())
        return std::nullopt;
    return Picture(std::move(pixels));
}

void GetImageInfo(const std::string& imageText, clsMemMan& store, core::ImageServer server) {
    store.Columns(store.Columns());
    const std::string info = server.imageInfo(imageText);
    // An ErrorResult is no description, even when its detail holds a "=".
    if (info.empty() || core::isErrorResult(info))
        return;
    std::string_view rest(info);
    while (true) {
        const size_t bar = rest.find('|');
        const std::string_view item = rest.substr(0, bar);
        const size_t equals = item.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view value = item.substr(equals + 1);
            store.SetVariableEx(item.substr(0, equals), std::string(value.substr(0, value.find('='))));
        }
        if (bar == std::string_view::npos)
            break;
        rest.remove_prefix(bar + 1);
    }
}

std::string ImageErrorText(int32_t code, const std::string& detail) {
    std::string text;
    switch (code) {
    case 10: text = "Invalid image"; break;
    case 20: text = "Unable to save image"; break;
    case 30: text = "Image processing error"; break;
    case 40: text = "Image type is read only"; break;
    case 100: text = "Invalid property value"; break;
    case 110: text = "Property is read only"; break;
    case 200: text = "Unable to connect to server"; break;
    case 210: text = "Unable to retrieve image using HTTP/FTP"; break;
    default: break;
    }
    if (!detail.empty())
        text += " ( " + trimBlanks(detail) + ")";
    return text;
}

std::string GetImageExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return trimBlanks(extension);
}

} // namespace modImgUtils
