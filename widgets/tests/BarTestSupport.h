#pragma once

#include "platform/gui/Picture.h"
#include "testsupport/RecordingImageServer.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <memory>

class QWidget;

namespace bartest {

// A colour of the colour scheme, as the bars take it.
int32_t schemeColour(int32_t scheme, int colour);

// A recording stand-in for the image server that does the calls the bars
// make on the images for real: "imh07" hands the image back, "imh16"
// stretches it smoothly to width x height, "imh15" "grayscale" greys it (with
// Qt's grey levels, which differ from those of a local grey copy). A scripted
// "imh15" answer takes the place of every grey copy.
std::shared_ptr<testsupport::RecordingImageServer> paintingServer();

// A 24 x 24 picture: pure white with a filled square of colour from (6, 6)
// to (17, 17).
platform::gui::Picture squarePicture(const QColor& colour);

// The colour number of a pixel of a grabbed widget.
int32_t pixelColor(const QImage& image, QPoint at);
int32_t pixelColor(QWidget& widget, QPoint at);

// Whether two colour numbers differ by at most tolerance in every channel.
bool near(int32_t a, int32_t b, int tolerance = 2);

} // namespace bartest
