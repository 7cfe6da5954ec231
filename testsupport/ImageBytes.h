#pragma once

#include <QColor>
#include <QImage>
#include <atomic>
#include <string>
#include <string_view>

namespace testsupport {

// A width x height picture of one colour.
QImage solidImage(int width, int height, const QColor& colour);

// Whether a picture's pixels were freed, and on which thread.
struct PixelsFreed {
    std::atomic<bool> done = false;
    std::atomic<bool> onWindowThread = false;
};
// An image over the pixels (which must outlive it) whose last copy's going
// records in freed whether it went on the window's (the application's)
// thread.
QImage imageRecordingItsFreeing(QImage& pixels, PixelsFreed& freed);

// The file bytes of a picture in a format Qt writes ("PNG", "BMP", "ICO",
// "JPG", ...); a format it cannot write fails the running test.
std::string imageBytes(const char* format, const QImage& image);
std::string imageBytes(const char* format, int width, int height, const QColor& colour);

// The picture that file bytes hold; a null image when they hold none.
QImage decodedImage(std::string_view bytes);
// Each channel of actual less than tolerance away from expected's, for
// pictures that went through filtering or a lossy format.
bool nearColour(const QColor& actual, const QColor& expected, int tolerance);

// What the image server's description (imh10) answers for file bytes, as
// far as Qt can tell: "type=PNG|width=W|height=H" for a picture Qt reads,
// else an ErrorResult.
std::string imageInfoText(std::string_view bytes);

} // namespace testsupport
