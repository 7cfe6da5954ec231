/*
 * Draws points, lines, boxes, circles, pictures and text into one QImage and reads pixels back
 * from it. Coordinates arrive in the scale unit, become fractional pixels in scaleXToPixels and
 * scaleYToPixels, and are floored to whole ones by toPixel. The direct writes to scan lines depend
 * on two things: the image is in Format_RGB32, four bytes a pixel, and positions have been clipped
 * beforehand. Drawing methods end by calling the change listener, some of them even when nothing
 * fell on the surface. cls and print also move the public text position.
 */
#include "platform/gui/DrawSurface.h"

#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform::gui {

namespace {

QRgb rgbOf(int32_t color) { return toQColor(color).rgb(); }

// Flooring instead of truncating sends -0.5 to -1, outside the surface, and not to column 0. The
// clamp keeps the conversion to int defined and leaves room to add a width of up to 1e9 later. NaN
// becomes -1, which also lies outside.
int toPixel(double pixels) {
    if (std::isnan(pixels))
        return -1;
    return static_cast<int>(std::clamp(std::floor(pixels), -1e9, 1e9));
}

// Moves the start of the segment (in pixels) to where it enters the surface
// (Liang-Barsky), so a line from far outside is not walked pixel by pixel.
// False when the segment misses the surface.
bool enterSurface(double& x1, double& y1, double x2, double y2, int width, int height) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double enter = 0;
    double leave = 1;
    // The four entries stand for the left, right, top and bottom borders: q is how far inside a
    // border the start lies, p how fast the segment moves towards it. A negative p therefore
    // crosses inwards and raises enter; a positive one crosses outwards and lowers leave. From
    // (-5, 2) to (5, 2) on a width of 10, the left border gives -5 / -10 = 0.5, so the start moves
    // to x = 0.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1, width - x1, y1, height - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this border, so it misses altogether if it starts beyond
        // it; the division below would have no meaning.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return false;
    if (enter > 0) {
        // Entering from the right lands exactly on x = width, one column too far, so the clamp
        // brings it back to the last column. It also absorbs rounding errors.
        x1 = std::clamp(x1 + enter * dx, 0.0, width - 1.0);
        y1 = std::clamp(y1 + enter * dy, 0.0, height - 1.0);
    }
    return true;
}

QFontMetricsF metricsOn(const QFont& font, const QImage& image) {
    // A null image cannot serve as a paint device, so this one-pixel image lets text be measured
    // while the surface has no size.
    static const QImage fallback(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(font, image.isNull() ? &fallback : &image);
}

// What the walk below draws for a line along one axis, filled at once: the
// pixels from the start up to, not including, the end that lie on the
// surface.
void axisLine(QImage& image, int x, int y, int endX, int endY, QRgb rgb) {
    // Turns either direction into a rising half-open range cut to the surface. From 2 to 5 gives
    // 2, 3, 4; from 5 to 2 gives 3, 4, 5, so the start is kept and the end left out both ways.
    // Equal ends give an empty range.
    const auto span = [](int from, int to, int size) {
        return from <= to ? std::pair(std::max(from, 0), std::min(to, size))
                          : std::pair(std::max(to + 1, 0), std::min(from + 1, size));
    };
    if (y == endY) {
        if (y < 0 || y >= image.height())
            return;
        const auto [first, end] = span(x, endX, image.width());
        if (first < end)
            std::fill(reinterpret_cast<QRgb*>(image.scanLine(y)) + first,
                      reinterpret_cast<QRgb*>(image.scanLine(y)) + end, rgb);
        return;
    }
    if (x < 0 || x >= image.width())
        return;
    const auto [first, end] = span(y, endY, image.height());
    if (first >= end)
        return;
    uchar* row = image.scanLine(first);
    // Rows lie bytesPerLine apart, so the column is followed by adding that stride to the first
    // row's address.
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int i = first; i < end; ++i, row += bytesPerLine)
        reinterpret_cast<QRgb*>(row)[x] = rgb;
}

} // namespace

// The default member values are in place before this body runs: the back colour is known and there
// is no listener to call yet.
DrawSurface::DrawSurface(int widthPixels, int heightPixels) { resizePixels(widthPixels, heightPixels); }

void DrawSurface::resizePixels(int width, int height) {
    if (width < 0 || height < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    // An unchanged size keeps the image and does not call the listener.
    if (width == image_.width() && height == image_.height() && !image_.isNull())
        return;
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(rgbOf(backColor_));
    // A side of 0 makes a null image, which a painter cannot draw on, so the copy is skipped and
    // the old drawing is dropped.
    if (!image_.isNull() && width > 0 && height > 0) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(resized);
    notifyChanged();
}

double DrawSurface::widthTwips() const { return static_cast<double>(pixelsToTwipsX(widthPixels())); }
double DrawSurface::heightTwips() const { return static_cast<double>(pixelsToTwipsY(heightPixels())); }

void DrawSurface::setSizeTwips(double width, double height) {
    // Checked before the conversion, since a small negative size such as -1 twip could round to 0
    // pixels and pass the check in resizePixels.
    if (width < 0 || height < 0)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue);
    resizePixels(twipsToPixelsX(width), twipsToPixelsY(height));
}

double DrawSurface::scaleWidth() const { return scaleMode_ == ScaleMode::Pixels ? widthPixels() : widthTwips(); }

double DrawSurface::scaleHeight() const { return scaleMode_ == ScaleMode::Pixels ? heightPixels() : heightTwips(); }

double DrawSurface::scaleXToPixels(double x) const {
    return scaleMode_ == ScaleMode::Pixels ? x : x / twipsPerPixelX();
}

double DrawSurface::scaleYToPixels(double y) const {
    return scaleMode_ == ScaleMode::Pixels ? y : y / twipsPerPixelY();
}

int DrawSurface::toPixelX(double x) const { return toPixel(scaleXToPixels(x)); }
int DrawSurface::toPixelY(double y) const { return toPixel(scaleYToPixels(y)); }

void DrawSurface::setPixel(int x, int y, QRgb rgb) {
    if (x >= 0 && y >= 0 && x < image_.width() && y < image_.height())
        reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
}

void DrawSurface::notifyChanged() const {
    if (changed_)
        changed_();
}

void DrawSurface::setBackColor(int32_t color) {
    backColor_ = color;
    cls();
}

void DrawSurface::cls() {
    image_.fill(rgbOf(backColor_));
    currentX = 0;
    currentY = 0;
    notifyChanged();
}

void DrawSurface::pset(double x, double y, int32_t color) {
    setPixel(toPixelX(x), toPixelY(y), rgbOf(color));
    notifyChanged();
}

int32_t DrawSurface::point(double x, double y) const {
    const int px = toPixelX(x);
    const int py = toPixelY(y);
    if (px < 0 || py < 0 || px >= image_.width() || py >= image_.height())
        return -1;
    const QRgb rgb = image_.pixel(px, py);
    return colorValue(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void DrawSurface::rowPoints(double y, int count, std::vector<int32_t>& colors) const {
    // Every cell starts as -1, so cells off the surface need no further work. A negative count
    // gives an empty list.
    colors.assign(static_cast<size_t>(std::max(count, 0)), -1);
    const int py = toPixelY(y);
    if (py < 0 || py >= image_.height())
        return;
    const auto* row = reinterpret_cast<const QRgb*>(image_.constScanLine(py));
    // The index is a coordinate in the scale unit, not a pixel: at 15 twips per pixel, entries 0
    // to 14 all read pixel 0.
    for (int x = 0; x < count; ++x)
        if (const int px = toPixelX(x); px >= 0 && px < image_.width())
            colors[static_cast<size_t>(x)] = colorValue(qRed(row[px]), qGreen(row[px]), qBlue(row[px]));
}

void DrawSurface::line(double x1, double y1, double x2, double y2, int32_t color) {
    const QRgb rgb = rgbOf(color);
    double startX = scaleXToPixels(x1);
    double startY = scaleYToPixels(y1);
    const double endPixelsX = scaleXToPixels(x2);
    const double endPixelsY = scaleYToPixels(y2);
    // A line that misses the surface returns without calling the listener.
    if (!enterSurface(startX, startY, endPixelsX, endPixelsY, image_.width(), image_.height()))
        return;
    // Bresenham from where the line enters the surface, stopping before the
    // end point as the platform's lines do, or once it has left the surface.
    int x = toPixel(startX);
    int y = toPixel(startY);
    // The end stays where the caller put it, even far outside. If it were pulled in to the border,
    // the rule that leaves out the end point would drop a visible pixel.
    const int endX = toPixelX(x2);
    const int endY = toPixelY(y2);
    if (x == endX || y == endY) {
        axisLine(image_, x, y, endX, endY, rgb);
        notifyChanged();
        return;
    }
    // The sums are 64-bit because an end may lie 1e9 pixels away and the error is doubled below.
    const int64_t dx = std::llabs(int64_t(endX) - x);
    const int64_t dy = -std::llabs(int64_t(endY) - y);
    const int stepX = x < endX ? 1 : -1;
    const int stepY = y < endY ? 1 : -1;
    // dy is held negative, so one error term serves both axes. From (0, 0) to (4, 2) it starts at
    // 4 - 2 = 2, and the walk sets (0, 0), (1, 1), (2, 1) and (3, 2), stopping at the end point.
    int64_t error = dx + dy;
    const QRect bounds = image_.rect();
    // A straight line that has left the rectangle cannot come back, so the walk may stop at the
    // first outside pixel after an inside one.
    bool reached = false;
    while (x != endX || y != endY) {
        if (bounds.contains(x, y)) {
            reinterpret_cast<QRgb*>(image_.scanLine(y))[x] = rgb;
            reached = true;
        } else if (reached) {
            break;
        }
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    notifyChanged();
}

void DrawSurface::box(double x1, double y1, double x2, double y2, int32_t color, bool filled) {
    const int left = std::min(toPixelX(x1), toPixelX(x2));
    const int right = std::max(toPixelX(x1), toPixelX(x2));
    const int top = std::min(toPixelY(y1), toPixelY(y2));
    const int bottom = std::max(toPixelY(y1), toPixelY(y2));
    // Only the visited area is clipped; the outline test below compares with the unclipped
    // corners. A box reaching past the surface thus shows no false edge along the border.
    const QRect area = QRect(QPoint(left, top), QPoint(right, bottom)).intersected(image_.rect());
    const QRgb rgb = rgbOf(color);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (filled || x == left || x == right || y == top || y == bottom)
                setPixel(x, y, rgb);
    notifyChanged();
}

void DrawSurface::circle(double x, double y, double radius, int32_t color) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 is cosmetic: one pixel wide whatever the scale.
    painter.setPen(QPen(toQColor(color), 0));
    painter.setBrush(Qt::NoBrush);
    // The horizontal scale serves both radii, which keeps the shape round in pixels.
    const double r = scaleXToPixels(radius);
    painter.drawEllipse(QPointF(toPixelX(x), toPixelY(y)), r, r);
    // The painter must let go of the image before the listener runs, since that may use the image.
    painter.end();
    notifyChanged();
}

void DrawSurface::paintPicture(const Picture& picture, double x1, double y1, double width1, double height1, double x2,
                               double y2, double width2, double height2) {
    const QImage& source = picture.image();
    const int targetLeft = toPixelX(x1);
    const int targetTop = toPixelY(y1);
    // Capped at 1e9 before the conversion; with a left edge of at most 1e9, the right edge
    // computed below still fits an int.
    const int targetWidth = static_cast<int>(std::nearbyint(std::min(scaleXToPixels(width1), 1e9)));
    const int targetHeight = static_cast<int>(std::nearbyint(std::min(scaleYToPixels(height1), 1e9)));
    const int sourceLeft = toPixelX(x2);
    const int sourceTop = toPixelY(y2);
    const double sourceWidth = scaleXToPixels(width2);
    const double sourceHeight = scaleYToPixels(height2);
    if (source.isNull() || targetWidth <= 0 || targetHeight <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    // Only target pixels on the surface are visited.
    const int fromX = std::max(0, targetLeft);
    const int toX = std::min(image_.width(), targetLeft + targetWidth);
    const int fromY = std::max(0, targetTop);
    const int toY = std::min(image_.height(), targetTop + targetHeight);
    // A negative width would turn into a huge vector size. The rows need no such check, as their
    // loop simply does not run.
    if (fromX >= toX)
        return;
    // Every target row takes the same source columns: find them once.
    std::vector<int> sourceColumns(static_cast<size_t>(toX - fromX));
    for (int tx = fromX; tx < toX; ++tx) {
        // Samples at the middle of each target pixel. Stretching 2 source columns over 4 gives
        // 0.25, 0.75, 1.25 and 1.75, hence columns 0, 0, 1, 1. A column outside the picture is
        // marked -1 and leaves the target pixel as it was.
        const int sx = sourceLeft + static_cast<int>(std::floor((tx - targetLeft + 0.5) * sourceWidth / targetWidth));
        sourceColumns[static_cast<size_t>(tx - fromX)] = sx >= 0 && sx < rgb.width() ? sx : -1;
    }
    for (int ty = fromY; ty < toY; ++ty) {
        const int sy = sourceTop + static_cast<int>(std::floor((ty - targetTop + 0.5) * sourceHeight / targetHeight));
        if (sy < 0 || sy >= rgb.height())
            continue;
        const auto* sourceRow = reinterpret_cast<const QRgb*>(rgb.constScanLine(sy));
        // Starts at fromX so that one index serves both this row and sourceColumns.
        auto* targetRow = reinterpret_cast<QRgb*>(image_.scanLine(ty)) + fromX;
        for (size_t i = 0; i < sourceColumns.size(); ++i)
            if (sourceColumns[i] >= 0)
                targetRow[i] = sourceRow[sourceColumns[i]];
    }
    notifyChanged();
}

void DrawSurface::paintPicture(const Picture& picture, double x, double y) {
    // The size is put into the scale unit because the full overload converts it back to pixels;
    // source and target then have equal size and nothing is stretched.
    const double width =
        scaleMode_ == ScaleMode::Pixels ? picture.widthPixels() : pixelsToTwipsX(picture.widthPixels());
    const double height =
        scaleMode_ == ScaleMode::Pixels ? picture.heightPixels() : pixelsToTwipsY(picture.heightPixels());
    paintPicture(picture, x, y, width, height, 0, 0, width, height);
}

void DrawSurface::print(const std::string& text) {
    const QString line = QString::fromStdString(text);
    {
        // This inner block ends the painter before the listener is called.
        QPainter painter(&image_);
        QFont font = font_;
        // Smoothing is turned off in the font as well as in the painter's hint, on a copy that
        // leaves font_ untouched.
        if (!smoothText_)
            font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
        painter.setRenderHint(QPainter::TextAntialiasing, smoothText_);
        painter.setFont(font);
        painter.setPen(toQColor(foreColor_));
        const QFontMetricsF metrics = metricsOn(font_, image_);
        // drawText places the baseline, so the ascent is added to make the current position the
        // top of the text.
        painter.drawText(QPointF(scaleXToPixels(currentX), scaleYToPixels(currentY) + metrics.ascent()), line);
    }
    currentX = 0;
    // The step is one line of the font whatever the text holds, so an empty text moves down too.
    currentY += textHeight(text);
    notifyChanged();
}

double DrawSurface::textWidth(const std::string& text) const {
    const double pixels = metricsOn(font_, image_).horizontalAdvance(QString::fromStdString(text));
    return scaleMode_ == ScaleMode::Pixels ? pixels : pixels * twipsPerPixelX();
}

double DrawSurface::textHeight(const std::string&) const {
    // The height comes from the font alone, which is why the text parameter has no name.
    const double pixels = metricsOn(font_, image_).height();
    return scaleMode_ == ScaleMode::Pixels ? pixels : pixels * twipsPerPixelY();
}

QImage DrawSurface::copyPixels(int x, int y, int width, int height) const {
    QImage copy(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    copy.fill(Qt::black);
    const QRect visible = QRect(x, y, width, height).intersected(image_.rect());
    if (!copy.isNull() && !visible.isEmpty()) {
        QPainter painter(&copy);
        // Shifts the visible part to its place in the copy: with x = -2 it begins at surface
        // column 0 and lands in column 2, leaving two black columns before it.
        painter.drawImage(visible.topLeft() - QPoint(x, y), image_, visible);
    }
    return copy;
}

} // namespace platform::gui
