#pragma once

#include "imageserver/ByteSink.h"

#include <Magick++.h>
#include <optional>
#include <string>

namespace lumexa {

// ImageMagick's BMP encoding of a true-colour picture (24 bits a pixel, or
// 32 with its opacity), bit for bit, written from the pixels straight into
// the bytes that leave the server (or a file). ImageMagick's writer fills a raster of
// the whole picture first and then copies it into a buffer that grows as
// it goes: a 24-megapixel photo was held in three copies at once. Here
// ImageMagick writes a stand-in of one row with the picture's width,
// attributes and settings, whose header, with the picture's height and
// sizes, heads the rows, which go into the sink one by one. False, with
// nothing in the sink, for pictures the stand-in cannot speak for (palette
// pictures, colour profiles, colour spaces the writer converts first,
// explicit BMP settings): then ImageMagick's own writer is the one to use.
bool encodeBmp(Magick::Image& image, ByteSink& sink);

// What encodeBmp writes before the rows of the picture, were it `rows`
// rows high (file and pixel data sizes included), and the form of its rows.
// None where it leaves the picture to ImageMagick's writer.
struct BmpForm {
    std::string header;
    size_t bytesPerRow = 0;
    bool withOpacity = false;
};
std::optional<BmpForm> bmpForm(const Magick::Image& image, size_t rows);

// The colour spaces ImageMagick's BMP writer takes as they are; pictures in
// others it turns to sRGB first.
bool isSrgbCompatible(MagickCore::ColorspaceType space);

} // namespace lumexa
