#pragma once

#include <Magick++.h>
#include <string_view>

namespace lumexa {

// A picture converted to another format used to be encoded, read back and
// encoded again, so that the result carries the format's own reading of
// the picture. For BMP and PNG, whose readers give back every pixel as it
// was written, the same bytes come from one encoding of the picture once it
// has what the reader would give it besides its pixels: the format name
// (BMP3 for a BMP without colour information), gamma, primaries, rendering
// intent and resolution, and for PNG the texts and profiles, which the PNG
// writer writes (the BMP writer writes none but a colour profile, which
// reads back as it was); and the encoder's default settings. This learns
// them by reading back the encoding of a stand-in of the picture (its
// first pixel for BMP, whose header depends on the picture's attributes
// alone, and so is known again for pictures like the last few; the PNG
// writer's stand-in of its colours for PNG) and gives them to the picture.
// False for other formats and for pictures the stand-in cannot speak for:
// they take the long way.
bool takeReadBackForm(Magick::Image& image, std::string_view format);

} // namespace lumexa
