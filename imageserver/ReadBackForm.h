#pragma once

#include <Magick++.h>
#include <string_view>

namespace lumexa {

// A picture converted to another format used to be encoded, read back and
// encoded again, so that the result carries the format's own reading of
// the picture. For BMP and PNG, whose readers give back every pixel as it
// was written, the same bytes come from one encoding of the picture once it
// has what the reader would give it besides its pixels: the format name
// (BMP3 for a plain BMP), gamma, primaries, rendering intent, resolution,
// the texts and profiles, and the encoder's default settings. This learns
// them by reading back the encoding of a stand-in of the picture (one pixel
// for BMP, whose header depends on the picture's attributes alone; the PNG
// writer's stand-in of its colours for PNG) and gives them to the picture.
// False, changing nothing, for other formats and for pictures the stand-in
// cannot speak for.
bool takeReadBackForm(Magick::Image& image, std::string_view format);

} // namespace lumexa
