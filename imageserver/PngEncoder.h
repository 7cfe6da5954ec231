#pragma once

#include "imageserver/ByteSink.h"

#include <Magick++.h>
#include <optional>
#include <string>

namespace lumexa {

// ImageMagick's PNG encoding of the picture, bit for bit, in time linear in
// its pixels. ImageMagick's writer takes a census before it chooses between
// a palette and true colour, searching the list of colours found so far for
// every pixel (259 of them for a photo): that search was most of the time
// of writing a PNG. Here a hash set takes the census; ImageMagick then
// writes a stand-in picture of one row that holds the same colours, in the
// order they first appear, with the picture's own attributes and settings,
// so that it makes every choice itself: colour type, depth, palette and its
// order, transparency, background and the other chunks. The picture's rows
// go out in that form, deflated by libpng with the settings ImageMagick's
// writer gives it for the picture's quality, in place of the stand-in's.
// The bytes go into the sink as they are made. False, with nothing in the
// sink, when the picture is not in PNG format or is one that the stand-in
// cannot speak for (more than 256 colours together with transparency, a
// colour space ImageMagick would convert first, explicit PNG settings...):
// then ImageMagick's own writer is the one to use.
bool encodePng(Magick::Image& image, ByteSink& sink);

// ImageMagick's encoding of the stand-in encodePng would write for the
// picture: every chunk as in the picture's own encoding but its header and
// pixel data. nullopt where encodePng would leave the picture to
// ImageMagick's own writer.
std::optional<std::string> pngStandIn(Magick::Image& image);

} // namespace lumexa
