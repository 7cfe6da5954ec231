#pragma once

#include "platform/gui/Picture.h"

// The seven pictures of the Art Work page's top tool bar, 24 x 24 pixels on
// pure white (which the bar lets show through): 1 open design, 2 save
// design, 3 print, 4 send to, 5 copy, 6 paste, 7 the e-mail and wallpaper
// drop-down. Any other number gives the empty picture.
platform::gui::Picture EfxToolPicture(int number);
