#pragma once

#include "imageserver/ImageData.h"

#include <Magick++.h>
#include <optional>

// Writers of this ImageMagick that, for some pictures, write bytes its own
// readers refuse or read back as another picture, while reporting success:
// - PICT, for pictures under 8 pixels wide, writes some contents in some
//   storage forms so that its reader refuses them, finds no picture in them
//   or reads other colours, and which ones cannot be told beforehand. Such a
//   picture's encoding is read back and compared; where it differs, the
//   picture is encoded in another form that shows the same pixels (palette
//   or direct, with an opaque opacity channel or without); where none reads
//   back, the picture is refused.
// - PDB pads every row to a multiple of 16 pixels, which its reader gives
//   back as part of the picture: other widths are refused.
// - SUN writes the length of 24-bit rows of an odd width without their
//   padding, and its reader then loses the picture's last bytes: the length
//   is set right.
// - DIB and PSD (PSB) write a palette picture, of any size, so that their
//   readers refuse it: such a picture is written in direct class.
namespace lumexa {

// The picture's encoding in its current format and settings (prepared for
// encoding already) where that format is one of these; none for any other
// format, or a picture whose usual encoding is sound once given the storage
// its writer needs. Throws a Refusal that says why a picture cannot be
// written in its format.
std::optional<EncodedImage> encodedAroundWriterFaults(Magick::Image& image);

} // namespace lumexa
