#pragma once

#include <Magick++.h>
#include <string>

namespace lumexa {

// Gives the picture, and the settings it is written with, this format, as
// Magick::Image::magick does, unless both have it already: each setting
// looks the format's name up as a path first (several calls to the file
// system, a tenth of a small picture's conversion).
void setFormat(Magick::Image& image, const std::string& format);

} // namespace lumexa
