#pragma once

#include "platform/gui/DrawSurface.h"

#include <cstdint>

namespace widgets {

// Pure white (#FFFFFF) in a widget's picture stands for no background: this
// paints every pure white pixel of the surface (in pixel scale) in colour;
// every other colour, #FEFEFE included, stays.
void PaintWhiteIn(platform::gui::DrawSurface& surface, int32_t color);

} // namespace widgets
