#pragma once

#include <Magick++.h>
#include <optional>
#include <span>
#include <string>

namespace lumexa {

// ImageMagick's encoding, with the picture's attributes and settings, of a
// picture of one row of `pixels` in its place (and `indexes`, where the
// picture has them: palette indexes, or the black of CMYK). The encoders
// learn from it what ImageMagick's writer would choose for the picture.
std::optional<std::string> encodeOneRowInPlaceOf(const Magick::Image& image,
                                                 std::span<const MagickCore::PixelPacket> pixels,
                                                 std::span<const MagickCore::IndexPacket> indexes = {});

} // namespace lumexa
