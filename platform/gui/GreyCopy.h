#pragma once

#include "platform/gui/Picture.h"

#include <QImage>

namespace platform::gui {

// A grey copy made here, without the image server: every pixel becomes its
// grey level (0.298839 red + 0.586811 green + 0.114350 blue, the weights the
// image library uses for its "grayscale" operation, rounded half to even);
// transparency is kept. Disabled pictures fall back to it when the server
// cannot make the grey copy. The empty image gives the empty image.
QImage GreyCopy(const QImage& image);
Picture GreyCopy(const Picture& picture);

} // namespace platform::gui
