/*
 * Answers a recorded image server call by doing its work with Qt: the method name picks the
 * branch, one argument holds the picture's bytes, and the result goes back as file bytes. Bytes
 * that hold no picture give an error result without failing the test, while a call with no branch
 * here fails it.
 */
#include "testsupport/QtServerAnswers.h"

#include "core/services/ImageServer.h"
#include "testsupport/ImageBytes.h"

#include <QTransform>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

std::string encoded(const char* format, const QImage& image) { return imageBytes(format, image); }

} // namespace

std::string qtServerAnswer(const RecordingImageServer::Call& call) {
    const auto picture = [&](size_t index) { return decodedImage(call.text(index)); };
    const std::string bad = core::errorResult("Bad image or unsupported image format");
    if (call.method == "imh07") {
        const QImage image = picture(3);
        const std::string format = call.text(2) == "JPG" ? "JPEG" : call.text(2);
        return image.isNull() ? bad : encoded(format.c_str(), image);
    }
    if (call.method == "imh08") {
        const QImage image = picture(2);
        const QSize box(call.whole(4), call.whole(0));
        // A 40 x 20 picture in a 10 x 10 box becomes 10 x 5 when the ratio is kept, else 10 x 10.
        const auto fit = call.whole(3) >= 10 ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
        return image.isNull() ? bad : encoded("BMP", image.scaled(box, fit));
    }
    if (call.method == "imh15") {
        const QImage image = picture(1);
        if (image.isNull())
            return bad;
        const std::string& operation = call.text(2);
        // The remainder is brought into 0 to 359 even for negative angles: -90 becomes 270, 450
        // becomes 90.
        if (operation == "rotate") // any whole turns, exactly
            return encoded("BMP", image.transformed(QTransform().rotate((call.whole(3) % 360 + 360) % 360)));
        if (operation == "flip")
            return encoded("BMP", image.mirrored(false, true));
        if (operation == "flop")
            return encoded("BMP", image.mirrored(true, false));
    }
    // An imh15 operation not handled above ends here too.
    ADD_FAILURE() << "unexpected server call " << call.method;
    return core::errorResult("unexpected call");
}

} // namespace testsupport
