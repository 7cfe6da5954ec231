#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>

// The Portfolio page's own pictures. Its top tool bar has the Mosaic page's
// seven pictures (open, save, print, send to, copy, paste, the e-mail and
// wallpaper drop-down: mosaic::TopToolPicture); its left bar one, 24 x 24 on
// pure white: 1 "Thumbnail size". Any other number gives the empty picture.
namespace portfolio {

platform::gui::Picture LeftToolPicture(int16_t Number);

// The pointer shown while an item is dragged, 32 x 32 with its hot spot in
// the middle.
platform::gui::Picture DragPointerPicture();

} // namespace portfolio
