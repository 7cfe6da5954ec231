#pragma once

#include <Magick++.h>

namespace lumexa {

enum class Shading { Colour, Grey };

// Lights the picture from `azimuth` at `elevation` degrees. Magick++ hands
// its third argument (named colorShading) to ImageMagick's ShadeImage as the
// switch for grey shading, so true there gives grey, not colour.
inline void shade(Magick::Image& image, double azimuth, double elevation, Shading shading) {
    image.shade(azimuth, elevation, shading == Shading::Grey);
}

} // namespace lumexa
