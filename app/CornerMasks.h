#pragma once

#include <QImage>
#include <cstdint>

// The masks of the page area's rounded corners: 16 x 16 pictures, black
// outside a quarter circle of radius 16 pixels centred on the page's side of
// the corner, white inside it, grey pixels on the rim between. Picture 1 is
// the top-left corner; 2 (top-right) is 1 mirrored left to right, 3
// (bottom-right) 1 turned half way round, 4 (bottom-left) 1 mirrored top to
// bottom. The null image for any other number.
inline constexpr int CornerMaskSize = 16;
QImage CornerMask(int picture);

// Every pixel that is exactly black becomes cornerColor and every other one
// (white, and the grey of the rim) backColor.
void RecolorCorner(QImage& picture, int32_t cornerColor, int32_t backColor);
