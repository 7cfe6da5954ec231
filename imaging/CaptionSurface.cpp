/*
 * Prints a caption on an off-screen DrawSurface and turns the surface into image text. The font
 * comes with the constructor, the size from setSize or from a picture, and the printing calls then
 * draw over what is there. imageText captures the surface as it stands, so it belongs after the
 * last print.
 */
#include "imaging/CaptionSurface.h"

#include "core/services/modImgUtils.h"
#include "platform/RunTimeError.h"

#include <cmath>

namespace imaging {

ShadowStep shadowStep(int32_t direction) {
    static constexpr ShadowStep steps[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    // Direction 4 gives (1, 1), down and right. The range test has to come before the indexing.
    return direction >= 0 && direction < 8 ? steps[direction] : ShadowStep{};
}

CaptionSurface::CaptionSurface(const QFont& font) { surface_.setFont(font); }

void CaptionSurface::setPicture(const platform::gui::Picture& picture) {
    // Sized first, so that the picture painted at (0, 0) covers the surface exactly.
    surface_.resizePixels(picture.widthPixels(), picture.heightPixels());
    surface_.paintPicture(picture, 0, 0);
}

void CaptionSurface::setBackColor(int32_t color) { surface_.setBackColor(color); }

void CaptionSurface::setSize(int width, int height) { surface_.resizePixels(width, height); }

void CaptionSurface::printTransparent(int x, int y, const std::string& text, int32_t color) {
    surface_.setForeColor(color);
    surface_.currentX = x;
    surface_.currentY = y;
    surface_.print(text);
}

QSize CaptionSurface::textCell(const std::string& text) const {
    return QSize(static_cast<int>(std::nearbyint(textWidth(text))), static_cast<int>(std::nearbyint(textHeight(text))));
}

void CaptionSurface::printOpaque(int x, int y, const std::string& text, int32_t color, int32_t backColor) {
    const QSize cell = textCell(text);
    // The box takes inclusive corners: a cell 10 wide at x = 5 runs from 5 to 14. An empty cell
    // would put the far corner before the near one.
    if (!cell.isEmpty())
        surface_.box(x, y, x + cell.width() - 1, y + cell.height() - 1, backColor, true);
    printTransparent(x, y, text, color);
}

std::string CaptionSurface::imageText() const {
    int32_t width = 0;
    int32_t height = 0;
    const auto picture = modImgUtils::CapturePicture(surface_, width, height);
    if (!picture)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    modImgUtils::ByteArray bytes;
    modImgUtils::PictureToBytes(*picture, bytes);
    return modImgUtils::BytesToString(bytes);
}

} // namespace imaging
