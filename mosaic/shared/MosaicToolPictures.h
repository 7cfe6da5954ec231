#pragma once

#include "platform/gui/Picture.h"

#include <cstdint>

// The Mosaic page's tool-bar pictures (its two image lists), 24 x 24 pixels
// on pure white, which the bars let show through. Top, 1 to 7: open mosaic,
// save mosaic, print, send to, copy, paste, the e-mail and wallpaper
// drop-down. Left, 1 to 10: rotate clockwise, rotate anti-clockwise, flip
// vertical, flip horizontal, bring to front, send to back, clone, resize
// mosaic, fit to children, grid settings. Any other number gives the empty
// picture.
namespace mosaic {

inline constexpr int16_t TopToolPictures = 7;
inline constexpr int16_t LeftToolPictures = 10;

platform::gui::Picture TopToolPicture(int16_t Number);
platform::gui::Picture LeftToolPicture(int16_t Number);

} // namespace mosaic
