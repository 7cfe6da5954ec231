#pragma once

#include <Magick++.h>

// Turning a picture grey and back, and separating a channel, in the
// server's own rows, the caller's stop flag read before each: ImageMagick
// makes each of these conversions in one pass over the pixels that nothing
// can stop, seconds on a photo (a separated channel's too: its pixel store
// is copied whole once the picture is named grey).
// The pixels and settings come out as ImageMagick's conversions leave them.
namespace lumexa {

// ImageMagick's grey type of an sRGB picture, which stays sRGB: each pixel
// becomes its intensity as ImageMagick weighs it, and the picture carries
// the colour space settings (gamma, primaries, rendering intent) that
// ImageMagick's conversion to grey and back leaves.
void turnGrey(Magick::Image& image);

// A direct-class grey picture made sRGB, as ImageMagick converts it; any
// other picture is left to ImageMagick.
void greyToSrgb(Magick::Image& image);

// The red, green or blue channel of a direct-class sRGB picture in all
// three, without opacity, as ImageMagick's separation of the channel and
// its return to sRGB (greyToSrgb) leave it; other pictures get
// ImageMagick's separation alone, grey.
void separateChannel(Magick::Image& image, MagickCore::ChannelType channel);

} // namespace lumexa
