#include "widgets/tests/BarTestSupport.h"

#include "widgets/tests/GradientTestSupport.h"

#include <QWidget>
#include <cstdlib>

namespace bartest {

namespace {

std::string text(std::span<const platform::AutomationValue> arguments, size_t index) {
    return std::string(std::get<std::string_view>(arguments[index]));
}

int32_t whole(std::span<const platform::AutomationValue> arguments, size_t index) {
    return std::get<int32_t>(arguments[index]);
}

} // namespace

std::string PaintingServer::call(std::string_view method, std::span<const platform::AutomationValue> arguments) {
    using gradienttest::bmpFile;
    using gradienttest::decoded;
    if (method == "imh07")
        return text(arguments, 3);
    if (method == "imh16") {
        ++stretches;
        const QImage image = decoded(text(arguments, 2));
        return bmpFile(
            image.scaled(whole(arguments, 4), whole(arguments, 0), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (method == "imh15" && text(arguments, 2) == "grayscale") {
        ++greyCopies;
        if (!greyAnswer.empty())
            return greyAnswer;
        // Its own weights, so that its copy tells apart from a local one.
        QImage image = decoded(text(arguments, 1)).convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                image.setPixel(x, y, qRgb(grey, grey, grey));
            }
        return bmpFile(image);
    }
    return core::errorResult("not offered by this server");
}

platform::gui::Picture squarePicture(const QColor& colour) {
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 6; y < 18; ++y)
        for (int x = 6; x < 18; ++x)
            image.setPixelColor(x, y, colour);
    return platform::gui::Picture(image);
}

int32_t pixelColor(const QImage& image, QPoint at) {
    const QRgb pixel = image.pixel(at);
    return qRed(pixel) | (qGreen(pixel) << 8) | (qBlue(pixel) << 16);
}

int32_t pixelColor(QWidget& widget, QPoint at) { return pixelColor(widget.grab().toImage(), at); }

bool near(int32_t a, int32_t b, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(((a >> shift) & 0xFF) - ((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

} // namespace bartest
