/*
 * Gives the bar tests a scripted image server, a sample picture and colour helpers. The server
 * really transforms the images it is sent, so a test can render a widget, read a pixel with
 * pixelColor and compare it through near. Colours are numbers with red in the low byte.
 */
#include "widgets/tests/BarTestSupport.h"

#include "core/model/clsColorLookup.h"
#include "testsupport/ImageBytes.h"
#include "widgets/ColorScheme.h"

#include <QWidget>
#include <cstdlib>

namespace bartest {

int32_t schemeColour(int32_t scheme, int colour) {
    return ColorSchemeColor(scheme, colour, modMain::SharedColorLookup());
}

std::shared_ptr<testsupport::RecordingImageServer> paintingServer() {
    auto server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = [](const testsupport::RecordingImageServer::Call& call) {
        using testsupport::decodedImage;
        using testsupport::imageBytes;
        if (call.method == "imh07")
            return call.text(3);
        // The image is argument 2, the width argument 4 and the height argument 0; the aspect
        // ratio is not kept.
        if (call.method == "imh16")
            return imageBytes(
                "BMP", decodedImage(call.text(2))
                           .scaled(call.whole(4), call.whole(0), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (call.method == "imh15" && call.text(2) == "grayscale") {
            // Its own weights, so that its copy tells apart from a local one.
            QImage image = decodedImage(call.text(1)).convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    // qGray weighs the channels 11, 16 and 5 out of 32, so pure red becomes 255 *
                    // 11 / 32 = 87.
                    const int grey = qGray(image.pixel(x, y));
                    image.setPixel(x, y, qRgb(grey, grey, grey));
                }
            return imageBytes("BMP", image);
        }
        // Reached for other methods and for "imh15" with another operation.
        return core::errorResult("not offered by this server");
    };
    return server;
}

platform::gui::Picture squarePicture(const QColor& colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 18; ++x)
            image.setPixelColor(x, y, colour);
    return platform::gui::Picture(image);
}

// QRgb keeps red above blue, so the channels are repacked: #123456 becomes 0x563412.
int32_t pixelColor(const QImage& image, QPoint at) {
    const QRgb pixel = image.pixel(at);
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

int32_t pixelColor(QWidget& widget, QPoint at) { return pixelColor(widget.grab().toImage(), at); }

// Compares channel by channel, since whole numbers mislead: 0x0100 and 0x00FF differ by 1, yet
// their red channels differ by 255.
bool near(int32_t a, int32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace bartest
