/*
 * Draws the program's mark in three sizes, keeps marks by key and stamps one into a corner of a
 * picture through the image server. MarkStamp takes the whole path: the picture goes into a
 * clsZbimageMark, SetCornerMark chooses, shrinks and places the stamp, and the bitmap that comes
 * out is made a picture again. MarkStampedBitmap stops one step earlier and returns the bitmap's
 * bytes.
 */
#include "app/MarkStamp.h"

#include "core/services/modImgUtils.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/WindowServices.h"
#include "imaging/clsZbimageMark.h"
#include "platform/RunTimeError.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace {

// The image type (of clsImageTypes) of a stamped picture as the server hands
// it out: BMP.
constexpr int32_t StampedBitmapType = 0;

// The mark: a rounded plate with a small three-by-three grid of coloured
// cells and the program's name, drawn at any size.
QImage drawMark(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // The format has no alpha, so what lies outside the plate's rounded corners stays white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset centres the one-pixel border on the outermost pixels; without it, half
    // the line would fall outside the image.
    const QRectF plate(0.5, 0.5, width - 1.0, height - 1.0);
    QLinearGradient fill(plate.topLeft(), plate.bottomLeft());
    fill.setColorAt(0, QColor(0xF0, 0xF0, 0xFF));
    fill.setColorAt(1, QColor(0xB3, 0xB3, 0xC7));
    QPainterPath rounded;
    rounded.addRoundedRect(plate, height / 6.0, height / 6.0);
    painter.fillPath(rounded, fill);
    painter.setPen(QPen(QColor(0x6E, 0x6E, 0x8A), 1));
    painter.drawPath(rounded);

    constexpr std::array<QRgb, 9> cells{0xD62828, 0xF77F00, 0xFCBF49, 0x2A9D8F, 0x264653,
                                        0xE9C46A, 0x457B9D, 0x8338EC, 0x06A77D};
    // For a height of 36 the margin is 6.12 and a cell 7.92. Two margins and three cells add up to
    // the height, so the name's room starts at x = 36.
    const double margin = height * 0.17;
    const double cell = (height - 2 * margin) / 3;
    // Cells run row by row: index 5 is column 2 of row 1, both counted from 0. Filling nine tenths
    // of a cell leaves the gaps.
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRectF square(margin + static_cast<double>(i % 3) * cell, margin + static_cast<double>(i / 3) * cell,
                            cell * 0.9, cell * 0.9);
        painter.fillRect(square, QColor::fromRgb(cells[i]));
    }

    // The name fills the room right of the cells; the named face is asked
    // for and fontconfig puts the nearest installed one in its place.
    const QRectF room(2 * margin + 3 * cell, margin, width - 3 * margin - 3 * cell, height - 2 * margin);
    QFont font(QStringLiteral("Tahoma"));
    font.setBold(true);
    font.setPixelSize(std::max(1, static_cast<int>(room.height() * 0.6)));
    const QString name = QStringLiteral("Tesselo!");
    // A name too wide for the room is shrunk by the ratio of the two widths. The size stays at 1
    // or more because Qt does not accept a pixel size of 0.
    const double wide = QFontMetricsF(font).horizontalAdvance(name);
    if (wide > room.width())
        font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * room.width() / wide)));
    painter.setFont(font);
    painter.setPen(QColor(0x26, 0x26, 0x4A));
    painter.drawText(room, Qt::AlignCenter, name);
    painter.end();
    return image;
}

// The drawing goes through JPEG at quality 95, so the picture can differ slightly from what was
// drawn.
platform::gui::Picture jpegPicture(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 95);
    return platform::gui::Picture::fromFileBytes(
        std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace

void MarkPictures::Add(const std::string& key, platform::gui::Picture picture) { pictures_[key] = std::move(picture); }

// An unknown key gives an empty picture, not an error.
platform::gui::Picture MarkPictures::Item(const std::string& key) const {
    const auto found = pictures_.find(key);
    return found == pictures_.end() ? platform::gui::Picture() : found->second;
}

MarkPictures MarkPictures::Of(const modMain::MainWindowMarks& marks) {
    MarkPictures copied;
    for (const char* key : {"SmallMark", "Mark", "LargeMark"})
        copied.Add(key, marks.MarkStamp(key));
    return copied;
}

MarkPictures MarkPictures::ProgramMarks() {
    // All three sizes are 25 to 12, so the drawing, measured from its height, keeps the same
    // proportions in each.
    MarkPictures marks;
    marks.Add("SmallMark", jpegPicture(drawMark(75, 36)));
    marks.Add("Mark", jpegPicture(drawMark(150, 72)));
    marks.Add("LargeMark", jpegPicture(drawMark(250, 120)));
    return marks;
}

QSize CornerMarkSize(QSize pictureSize, QSize markSize) {
    if (pictureSize.isEmpty() || markSize.isEmpty())
        return {};
    // Widened: a side times four stays exact for any picture's side.
    const auto leavesAQuarter = [](int64_t mark, int64_t side) { return 4 * mark <= 3 * side; };
    // A mark 150 wide just fits a picture 200 wide, as 4 * 150 equals 3 * 200; on one 199 wide it
    // is shrunk.
    if (leavesAQuarter(markSize.width(), pictureSize.width()) &&
        leavesAQuarter(markSize.height(), pictureSize.height()))
        return markSize;
    // A mark of 160 by 80 on a picture of 160 by 160 is too wide (640 > 480): longest is 40, the
    // scale 0.25 and the result 40 by 20. Only a mark longer than three quarters of a side gets
    // here, so the scale is below 1 and nothing is enlarged.
    const int longest = std::min(pictureSize.width(), pictureSize.height()) / 4;
    const double scale = static_cast<double>(longest) / std::max(markSize.width(), markSize.height());
    const QSize scaled(static_cast<int>(markSize.width() * scale), static_cast<int>(markSize.height() * scale));
    if (scaled.height() < MinimumMarkHeight)
        return {};
    return scaled;
}

void SetCornerMark(clsZbimageMark& mark, QSize coverSize, const modMain::MainWindowMarks& marks, MarkCorner corner) {
    const int32_t width = coverSize.width();
    const int32_t height = coverSize.height();
    platform::gui::Picture stamp =
        marks.MarkStamp(modMain::WatermarkKey(static_cast<int16_t>(width), static_cast<int16_t>(height)));
    const QSize size = CornerMarkSize(QSize(width, height), stamp.image().size());
    // Nothing has been set on mark yet, so it stays as it was.
    if (size.isEmpty())
        return;
    // The size already has the mark's proportions apart from rounding; ignoring the aspect ratio
    // makes the stamp exactly that size.
    if (size != stamp.image().size())
        stamp = platform::gui::Picture(stamp.image().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    mark.setWatermarkPicture(stamp);
    mark.setWatermarkType(0);
    // The offsets use the width and height that mark reports for its stamp, so the stamp has to be
    // set before them.
    mark.setWatermarkXoffset(static_cast<int16_t>(width - mark.WatermarkImageWidth()));
    mark.setWatermarkYoffset(
        static_cast<int16_t>(corner == MarkCorner::TopRight ? 0 : height - mark.WatermarkImageHeight()));
}

void StampCornerMark(modMain::JobSteps& steps, clsZbimageMark& mark, const platform::gui::Picture& picture,
                     const modMain::MainWindowMarks& marks, MarkCorner corner) {
    mark.setImage(modImgUtils::PictureFileOf(steps, picture));
    SetCornerMark(mark, picture.image().size(), marks, corner);
    mark.Watermark();
}

std::string MarkStampedBitmap(modMain::JobSteps& steps, const platform::gui::Picture& picture,
                              const modMain::MainWindowMarks& marks, core::ImageServer server, MarkCorner corner) {
    clsZbimageMark mark(steps.Server(server));
    StampCornerMark(steps, mark, picture, marks, corner);
    // The server hands its own bitmap out as it is.
    mark.setBlobType(StampedBitmapType);
    std::string bitmap(mark.OutputImage().bytes());
    // Empty output is thrown as an error, so callers never receive an empty string.
    if (bitmap.empty())
        throw RunTimeError(ErrorNumber::InvalidPicture, "The mark could not be stamped on the picture.");
    return bitmap;
}

platform::gui::Picture MarkStamp(modMain::JobSteps& steps, const platform::gui::Picture& picture,
                                 const modMain::MainWindowMarks& marks, core::ImageServer server, MarkCorner corner) {
    return modImgUtils::PicturePixelsOf(steps, MarkStampedBitmap(steps, picture, marks, std::move(server), corner));
}
