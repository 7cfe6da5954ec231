/*
 * Draws the tile separately for each icon size, with its measures scaled from a grid of 64 units,
 * so that a small icon is not a shrunken copy of a large one.
 */
#include "app/ProgramIcon.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

// Four colours in diagonal bands on a 4 x 4 grid.
constexpr std::array<QRgb, 4> CellColors{0xFF3B6FB6, 0xFFF2C14E, 0xFFE15554, 0xFF4DA167};
constexpr QRgb Ground = 0xFF2E3440;

QPixmap drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const double unit = size / 64.0;
    painter.setBrush(QColor(Ground));
    painter.drawRoundedRect(QRectF(0, 0, size, size), 8 * unit, 8 * unit);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            // Cells with the same row plus column share a colour, which makes the diagonals.
            painter.setBrush(QColor(CellColors[static_cast<size_t>((row + column) % 4)]));
            // Cells of 12 units start every 14 from 5, so the last ends at 5 + 42 + 12 = 59 and
            // leaves the same margin of 5.
            painter.drawRoundedRect(QRectF((5 + column * 14) * unit, (5 + row * 14) * unit, 12 * unit, 12 * unit),
                                    2 * unit, 2 * unit);
        }
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(drawIcon(size));
    return icon;
}
