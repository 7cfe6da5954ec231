/*
 * Recolours a surface in place, visiting each pixel once and comparing its whole colour number
 * with white.
 */
#include "widgets/SeeThroughWhite.h"

namespace widgets {

void PaintWhiteIn(platform::gui::DrawSurface& surface, int32_t color) {
    constexpr int32_t pureWhite = 0xFFFFFF;
    for (int y = 0; y < surface.heightPixels(); ++y)
        for (int x = 0; x < surface.widthPixels(); ++x)
            if (surface.point(x, y) == pureWhite)
                surface.pset(x, y, color);
}

} // namespace widgets
