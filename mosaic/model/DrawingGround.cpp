#include "mosaic/model/DrawingGround.h"

#include "platform/LargePages.h"

#include <algorithm>

QImage DrawingOnGround(QSize size, const QColor& ground, const std::function<void()>& beforeBand) {
    QImage drawing(size, QImage::Format_RGB32);
    if (drawing.isNull())
        return drawing;
    // Written first in one pass: in large pages, each first write of a small
    // one costs a page fault.
    platform::adviseLargePages(drawing.constBits(), static_cast<size_t>(drawing.sizeInBytes()));
    const QRgb pixel = ground.rgb();
    for (int top = 0; top < size.height(); top += BandRows) {
        beforeBand();
        for (int row = top; row < std::min(top + BandRows, size.height()); ++row) {
            auto* line = reinterpret_cast<QRgb*>(drawing.scanLine(row));
            std::fill(line, line + size.width(), pixel);
        }
    }
    return drawing;
}
