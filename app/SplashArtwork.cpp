/*
 * Paints the splash picture and the online banner in code, with no image files. Both lay a
 * gradient first and then cells over it, and both let scatter decide from a cell's column and row
 * whether it is drawn, so a given size and colours give the same picture on every call.
 */
#include "app/SplashArtwork.h"

#include "platform/gui/ColorValue.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cstdint>

namespace {

constexpr int CellPixels = 16;

// A fixed scatter of whole numbers: the same cells every time.
uint32_t scatter(uint32_t x, uint32_t y) {
    // Unsigned arithmetic wraps on overflow by definition, so large products are harmless here;
    // signed integers would not allow this.
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

} // namespace

QImage SplashArtwork(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(0x2C, 0x3E, 0x8F));
    ground.setColorAt(1, QColor(0x0B, 0x10, 0x2A));
    painter.fillRect(picture.rect(), ground);

    // The cells thin out and darken towards the right edge.
    const int columns = size.width() / CellPixels + 1;
    const int rows = size.height() / CellPixels + 1;
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            const double across = static_cast<double>(column) / columns;
            const uint32_t h = scatter(static_cast<uint32_t>(column), static_cast<uint32_t>(row));
            // The share of cells skipped grows with across: none in column 0, about 60 in 100
            // halfway, and every one once across passes 0.825, as the left side never exceeds
            // 0.99.
            if ((h % 100) / 100.0 < across * 1.2)
                continue;
            // Hue stays within 200 to 279 and saturation within 120 to 219, while brightness falls
            // from 220 at the left to 150 halfway.
            QColor cell = QColor::fromHsv(static_cast<int>(200 + h % 80), 120 + static_cast<int>(h / 7 % 100),
                                          220 - static_cast<int>(across * 140));
            painter.fillRect(column * CellPixels + 1, row * CellPixels + 1, CellPixels - 2, CellPixels - 2, cell);
        }

    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(std::max(size.height() / 7, 8));
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, size.height() / 8, size.width() * 29 / 30, size.height() / 4),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Tesselo!"));
    return picture;
}

QImage OnlineBanner(QSize size, int32_t buttonBackColor, int32_t fadeStartColor) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    const QColor back = platform::gui::toQColor(buttonBackColor);
    const QColor light = platform::gui::toQColor(fadeStartColor);
    QLinearGradient ground(0, 0, size.width(), 0);
    ground.setColorAt(0, back);
    ground.setColorAt(1, light);
    painter.fillRect(picture.rect(), ground);
    // A few cells along the right end.
    const int cell = std::max(size.height() / 3, 2);
    // Columns count from the right end inwards. A 300 by 60 banner has cells of 20 and columns 0
    // to 4, the first starting at x 281; about a third of the cells are drawn, darker in each
    // lower row.
    for (int column = 0; column * cell < size.width() / 3; ++column)
        for (int row = 0; row < 3; ++row)
            if (scatter(static_cast<uint32_t>(column), static_cast<uint32_t>(row)) % 3 == 0)
                painter.fillRect(size.width() - (column + 1) * cell + 1, row * cell + 1, cell - 2, cell - 2,
                                 back.darker(110 + 10 * row));
    return picture;
}
