#pragma once

#include <Magick++.h>
#include <string_view>

namespace lumexa {

// A picture converted to another format is encoded, read back and encoded
// again with the encoder's default settings (and the compression, where
// one is given, set on the picture read back), so that the result carries
// the format's own reading of the picture. Where one encoding gives the
// same bytes, this gives the picture what that encoding needs and returns
// true; the conversion then encodes it once.
// - GIF, TGA and PCX, and PPM for a picture without a comment: the readers
//   give back what the writers wrote (GIF's colours reduced once, by the
//   first writing), and the writers write it again as it was. The first
//   encoding, with the caller's settings, is the conversion's.
// - BMP, PNG and TIFF give back every pixel as it was written, but the
//   readers set attributes of their own: the format name (BMP3 for a BMP
//   without colour information), gamma, primaries, rendering intent and
//   resolution, and for PNG the texts and profiles, which the PNG writer
//   writes (the BMP writer writes none but a colour profile, which reads
//   back as it was; TIFF keeps them). The picture takes them from reading
//   back the encoding of a stand-in (its first pixel for BMP and TIFF,
//   whose headers depend on the picture's attributes alone, and so for
//   BMP is known again for pictures like the last few; the PNG writer's
//   stand-in of its colours for PNG), and the encoder's default settings.
// False for other formats (JPEG loses more at each encoding), for a
// compression with a format but TIFF, and for pictures the stand-in cannot
// speak for: they take the long way.
bool takeReadBackForm(Magick::Image& image, std::string_view format, bool withCompression);

} // namespace lumexa
