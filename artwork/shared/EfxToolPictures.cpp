/*
 * Draws small tool pictures in code, choosing the drawing function from a table by number. The
 * shared pen is set before the chosen function runs, so each function sets only its brushes. What
 * is drawn later covers what was drawn before.
 */
#include "artwork/shared/EfxToolPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int Side = 24;

const QColor Ink(40, 40, 90);
const QColor Paper(250, 250, 235);
const QColor Folder(230, 190, 80);
const QColor Disk(70, 110, 180);

// A sheet of paper with a folded corner.
void sheet(QPainter& p, const QRect& r) {
    // The outline cuts straight across the top right corner, 4 pixels along each edge.
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(Paper);
    p.drawPath(path);
}

void openDesign(QPainter& p) {
    p.setBrush(Folder);
    p.drawRect(2, 7, 18, 13);
    p.drawRect(2, 5, 7, 2);
    p.setBrush(Folder.lighter(120));
    p.drawPolygon(QPolygon({QPoint(5, 11), QPoint(22, 11), QPoint(19, 20), QPoint(2, 20)}));
}

void saveDesign(QPainter& p) {
    p.setBrush(Disk);
    p.drawRect(3, 3, 18, 18);
    p.setBrush(Paper);
    p.drawRect(6, 3, 12, 7);
    p.drawRect(7, 14, 10, 7);
}

void print(QPainter& p) {
    sheet(p, QRect(7, 2, 10, 8));
    p.setBrush(Disk.lighter(150));
    p.drawRect(2, 10, 20, 8);
    // Drawn after the printer's body, so that this sheet covers the body's lower edge.
    sheet(p, QRect(6, 15, 12, 7));
}

void sendTo(QPainter& p) {
    p.setBrush(QColor(70, 160, 90));
    p.drawPolygon(QPolygon(
        {QPoint(2, 9), QPoint(13, 9), QPoint(13, 4), QPoint(22, 12), QPoint(13, 20), QPoint(13, 15), QPoint(2, 15)}));
}

void copy(QPainter& p) {
    sheet(p, QRect(3, 2, 11, 14));
    sheet(p, QRect(9, 8, 12, 14));
}

void paste(QPainter& p) {
    p.setBrush(Folder.darker(120));
    p.drawRect(3, 4, 14, 18);
    p.setBrush(Disk);
    p.drawRect(7, 2, 6, 4);
    sheet(p, QRect(10, 9, 11, 13));
}

void mailAndWallpaper(QPainter& p) {
    p.setBrush(Paper);
    p.drawRect(2, 6, 20, 13);
    p.drawPolyline(QPolygon({QPoint(2, 6), QPoint(12, 14), QPoint(22, 6)}));
}

} // namespace

platform::gui::Picture EfxToolPicture(int number) {
    using Draw = void (*)(QPainter&);
    static constexpr Draw drawings[] = {openDesign, saveDesign, print, sendTo, copy, paste, mailAndWallpaper};
    // The number counts from 1 and the table from 0, so 0 and 8 must be turned away before the
    // lookup.
    if (number < 1 || number > static_cast<int>(std::size(drawings)))
        return {};
    QImage image(Side, Side, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Ink, 1));
    drawings[number - 1](painter);
    // The painter must let go of the image before the image is moved away.
    painter.end();
    return platform::gui::Picture(std::move(image));
}
