#pragma once

#include "core/services/ImageServer.h"
#include "platform/gui/Picture.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <string>

class QWidget;

namespace bartest {

// Stands in for the image server with the calls the bars make, done on the
// images for real: "imh07" hands the image back, "imh16" stretches it
// smoothly to width x height, "imh15" "grayscale" greys it (with Qt's grey
// levels, which differ from those of a local grey copy). It counts the
// stretches and grey copies, and can be made to fail the grey copy.
class PaintingServer : public core::ImageServerConnection {
public:
    std::string call(std::string_view method, std::span<const platform::AutomationValue> arguments) override;

    int stretches = 0;
    int greyCopies = 0;
    // When set, the answer to every grey copy (an ErrorResult, or bytes that
    // are no picture).
    std::string greyAnswer;
};

// A 24 x 24 picture: pure white with a filled square of colour from (6, 6)
// to (17, 17).
platform::gui::Picture squarePicture(const QColor& colour);

// The colour number of a pixel of a grabbed widget.
int32_t pixelColor(const QImage& image, QPoint at);
int32_t pixelColor(QWidget& widget, QPoint at);

// Whether two colour numbers differ by at most tolerance in every channel.
bool near(int32_t a, int32_t b, int tolerance = 2);

} // namespace bartest
