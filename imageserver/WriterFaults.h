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
// - PSD (PSB) holds samples of 8 or 16 bits, or a two-colour picture in 1
//   bit a pixel; of any other picture of fewer bits a sample it wrote 8 in
//   its header and fewer in its rows, which its reader refuses: such a
//   picture is written in 8 bits.
// - PNG, asked for a palette picture (by the image type) of more than 8
//   bits a sample, writes one of 8-bit entries, as PNG's palettes hold them;
//   but for a grey picture it exported 16-bit grey samples into its row of
//   8-bit indexes, overrunning the heap (its own converter does too). Such
//   a picture is written in 8 bits, as any other palette picture is.
namespace lumexa {

// The picture's encoding in its current format and settings (prepared for
// encoding already) where that format is one of these; none for any other
// format, or a picture whose usual encoding is sound once given the storage
// its writer needs. Throws a Refusal that says why a picture cannot be
// written in its format.
std::optional<EncodedImage> encodedAroundWriterFaults(Magick::Image& image);

} // namespace lumexa
