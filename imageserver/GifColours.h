#pragma once

#include <Magick++.h>

namespace lumexa {

// A GIF holds at most 256 colours, and ImageMagick's GIF writer reduces a
// picture of more (with dithering: the longest step of a photo's encoding,
// seconds long) in a step that reads no stop. For a picture about to be
// encoded as a GIF, reduces its colours beforehand as the writer would, in
// work the caller's stop leaves behind (runLeavingBehindOnStop); the writer
// then finds them reduced and writes the same bytes. Any other picture is
// left as it is.
void reduceColoursForGif(Magick::Image& image);

} // namespace lumexa
