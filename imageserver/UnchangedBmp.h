#pragma once

#include "imageserver/ImageData.h"

#include <optional>
#include <string_view>

namespace lumexa {

// A BMP that is already, byte for byte, what the server writes for its
// picture in `format` (empty: its own) at that quality, taken as it is. A
// picture that has been through the server once, as a document's parents
// have, is converted to BMP again on its way to the page and the canvas;
// decoding it and encoding it again gives the same bytes, in two passes over
// the whole picture and two copies of it. The picture's attributes are read
// from its header over its top row alone: 24-bit rows decode to 16-bit
// channels and encode back exactly. None for any BMP whose bytes this cannot
// vouch for (a palette, opacity, rows from the top, padding that is not zero,
// sizes that do not add up, a picture larger than the server takes, a
// header the writer would write otherwise): those are decoded and encoded as
// any other.
std::optional<EncodedImage> unchangedBmp(std::string_view bytes, std::string_view format, size_t quality);

} // namespace lumexa
