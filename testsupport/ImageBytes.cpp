/*
 * Makes test pictures, turns them into file bytes and back through Qt, and describes or compares
 * the result. Encoding and decoding run in memory, so no test needs a picture file on disk.
 */
#include "testsupport/ImageBytes.h"

#include "core/services/ImageServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testsupport {

QImage solidImage(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage imageRecordingItsFreeing(QImage& pixels, PixelsFreed& freed) {
    // The new image shares the memory of pixels instead of copying it; Qt calls the function below
    // once the last copy sharing that memory goes.
    return QImage(
        pixels.bits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), pixels.format(),
        [](void* info) {
            auto* record = static_cast<PixelsFreed*>(info);
            // Stored before done, so a thread that sees done set reads a settled answer here.
            record->onWindowThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            record->done = true;
        },
        &freed);
}

std::string imageBytes(const char* format, const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed write does not stop the function: the caller still gets whatever the buffer holds.
    EXPECT_TRUE(image.save(&buffer, format)) << "Qt cannot write " << format;
    return bytes.toStdString();
}

std::string imageBytes(const char* format, int width, int height, const QColor& colour) {
    return imageBytes(format, solidImage(width, height, colour));
}

QImage decodedImage(std::string_view bytes) {
    return QImage::fromData(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string imageInfoText(std::string_view bytes) {
    QBuffer buffer;
    buffer.setData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QImageReader reader(&buffer);
    const QImage image = reader.read();
    if (image.isNull())
        return core::errorResult("no decode delegate for this image format");
    // Qt names formats in lower case, so "png" becomes type=PNG.
    return "type=" + reader.format().toUpper().toStdString() + "|width=" + std::to_string(image.width()) +
           "|height=" + std::to_string(image.height());
}

// The bound is strict: with a tolerance of 12 a channel may differ by 11 but not by 12, and a
// tolerance of 0 matches nothing.
bool nearColour(const QColor& actual, const QColor& expected, int tolerance) {
    return std::abs(actual.red() - expected.red()) < tolerance &&
           std::abs(actual.green() - expected.green()) < tolerance &&
           std::abs(actual.blue() - expected.blue()) < tolerance;
}

} // namespace testsupport
