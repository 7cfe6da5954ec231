#pragma once

#include <Magick++.h>
#include <cstdint>
#include <optional>

// ImageMagick 6 numbers colour spaces, compressions, interlaces and image
// types differently from the interface's numbers (which callers store and
// compare); these map both ways. The interface's "RGB" is the ordinary
// non-linear RGB, which this ImageMagick calls sRGB.
namespace lumexa {

int32_t colorSpaceNumber(MagickCore::ColorspaceType space);
int32_t imageTypeNumber(MagickCore::ImageType type);
int32_t interlaceNumber(MagickCore::InterlaceType interlace);
int32_t compressionNumber(MagickCore::CompressionType compression);
int32_t classNumber(MagickCore::ClassType type);

// nullopt for a number the interface does not define.
std::optional<MagickCore::ColorspaceType> colorSpaceFromNumber(int32_t number);
std::optional<MagickCore::ImageType> imageTypeFromNumber(int32_t number);
std::optional<MagickCore::CompressionType> compressionFromNumber(int32_t number);

} // namespace lumexa
