/*
 * Turns a picture and the print settings into a placed sheet, then paints it. PrepareSheet works
 * in a fixed order: stamp, grey, resize, and the turn for landscape, each step taking the image
 * the one before left in thumb. Only the finished picture is measured, in twips, to centre it.
 * PaintSheet divides those twips by the printer's own twips per pixel, so the printed size does
 * not depend on the printer's resolution.
 */
#include "app/PrintJob.h"

#include "app/MarkStamp.h"
#include "app/PrintLayout.h"
#include "core/services/ProgramSite.h"
#include "core/services/modImgUtils.h"
#include "imaging/clsZbimageThumb.h"
#include "platform/RunTimeError.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

using PrintLayout::HalfOf;
using PrintLayout::Whole;

namespace {

// The resize method to exactly the size, smoothly.
constexpr int32_t ExactSmooth = 1;

// Never returns, so callers may use the outcome's value straight after their test.
[[noreturn]] void failOnServer(const std::string& reason) {
    throw RunTimeError(ErrorNumber::InvalidPicture, "Image processing error: " + reason);
}

platform::gui::Picture pictureOf(std::string_view imageText) { return modImgUtils::BytesToPicture(imageText); }

} // namespace

platform::gui::Picture MakeGrayscale(const std::string& ImageText, core::ImageServer server) {
    const platform::Outcome<core::ImageBytes> grey = server.effect<core::ImageBytes>(ImageText, "grayscale", 0, 0);
    if (!grey)
        failOnServer(grey.Reason());
    return pictureOf(grey->bytes());
}

std::string GreyscaleImage(const std::string& ImageText, core::ImageServer server) {
    platform::Outcome<std::string> grey = server.effect(ImageText, "grayscale", 0, 0);
    if (!grey)
        failOnServer(grey.Reason());
    return std::move(*grey);
}

QImage ResizedForPreview(const QImage& picture, int32_t Width, int32_t Height, int32_t Method) {
    // QImage::scaled would answer these cases with a null image, which would show as nothing
    // instead of an error.
    if (picture.isNull() || Width < 1 || Height < 1)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue, "The picture cannot be shown at that size.");
    // For a 400 x 200 picture and a size of 100 x 100, method 1 gives 100 x 100 and method 11
    // gives 100 x 50, both smooth.
    const Qt::AspectRatioMode aspect = Method >= 10 ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio;
    const Qt::TransformationMode filter = Method % 10 == 1 ? Qt::SmoothTransformation : Qt::FastTransformation;
    return picture.scaled(Width, Height, aspect, filter);
}

int32_t PrintResizeMethod(bool asArtWork, bool advanced) {
    if (!asArtWork)
        return clsZbimageThumb::FitPlain;
    return advanced ? ExactSmooth : clsZbimageThumb::FitSmooth;
}

PreparedSheet PrepareSheet(modMain::JobSteps& steps, const PrintJobSettings& settings,
                           const modMain::MainWindowMarks& marks, core::ImageServer server) {
    const double tx = settings.screenTwipsPerPixelX;
    const double ty = settings.screenTwipsPerPixelY;
    core::ImageServer stoppable = steps.Server(server);

    // The stamped picture stays the server's image text from step to step:
    // made into a picture and back, a camera's photo would be decoded and
    // encoded whole, with no stop meanwhile.
    clsZbimageThumb thumb(stoppable);
    thumb.setImage(MarkStampedBitmap(steps, settings.picture, marks, server, settings.markCorner));
    // Grey follows the stamp, so the mark loses its colour together with the picture.
    if (!settings.colorPrinter)
        thumb.setImage(GreyscaleImage(std::string(thumb.Image().bytes()), stoppable));

    const int32_t method = PrintResizeMethod(settings.asArtWork, settings.advanced);
    // The Basic size goes from twips to screen pixels: an area 10800 twips wide, at a scale of
    // 0.75 and 15 twips per pixel, gives a box 540 pixels wide.
    if (!settings.advanced)
        thumb.Resize(Whole(settings.printAreaWidth * settings.printScale / tx),
                     Whole(settings.printAreaHeight * settings.printScale / ty), method);
    else if (settings.asArtWork)
        thumb.Resize(settings.sliderWidth, settings.sliderHeight, method);
    else
        thumb.Resize(settings.sliderWidth, settings.sliderWidth, method);

    PreparedSheet sheet;
    if (!settings.landscape) {
        sheet.picture = thumb.OutputPicture();
        // A picture 540 pixels wide at 15 twips covers 8100 of 10800 twips, which leaves 1350 on
        // the left. A picture larger than the area gets a negative offset and overhangs both sides
        // equally.
        sheet.left = HalfOf(settings.printAreaWidth - tx * sheet.picture.widthPixels());
        sheet.top = HalfOf(settings.printAreaHeight - ty * sheet.picture.heightPixels());
    } else {
        // The sheet stays upright: its printable width is the landscape
        // area's height.
        const platform::Outcome<std::string> turned = stoppable.effect(thumb.OutputImage().bytes(), "rotate", 90, 0);
        if (!turned)
            failOnServer(turned.Reason());
        thumb.setImage(*turned);
        sheet.picture = thumb.Picture();
        sheet.left = HalfOf(settings.printAreaHeight - ty * sheet.picture.widthPixels());
        sheet.top = HalfOf(settings.printAreaWidth - tx * sheet.picture.heightPixels());
    }
    // Both branches meet here, so an empty picture is caught before it becomes a sheet of no size.
    if (sheet.picture.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidPicture, "The picture could not be made ready for printing.");
    sheet.width = tx * sheet.picture.widthPixels();
    sheet.height = ty * sheet.picture.heightPixels();
    return sheet;
}

void PaintSheet(QPainter& painter, const PreparedSheet& sheet, double twipsPerDevicePixelX, double twipsPerDevicePixelY,
                const std::string& creditLine) {
    // At 600 dots per inch a device pixel is 2.4 twips, so a width of 8100 twips becomes 3375
    // device pixels.
    const QRectF place(sheet.left / twipsPerDevicePixelX, sheet.top / twipsPerDevicePixelY,
                       sheet.width / twipsPerDevicePixelX, sheet.height / twipsPerDevicePixelY);
    painter.drawImage(place, sheet.picture.image());

    // Measured before the credit font is set below, because the line's position depends on the
    // font the painter arrived with.
    const double textHeight = QFontMetricsF(painter.font(), painter.device()).height() * twipsPerDevicePixelY;
    const double left = 20 * PrintLayout::TwipsPerMillimeter;
    const double top = textHeight + 5 * PrintLayout::TwipsPerMillimeter;
    QFont credit(QStringLiteral("Tahoma"));
    credit.setPointSize(10);
    painter.setFont(credit);
    painter.setPen(Qt::black);
    painter.setBackground(Qt::white);
    painter.setBackgroundMode(Qt::OpaqueMode);
    const double ascent = QFontMetricsF(credit, painter.device()).ascent();
    // drawText takes the baseline, so the ascent, already in device pixels, is added to put the
    // top of the text at top.
    painter.drawText(QPointF(left / twipsPerDevicePixelX, top / twipsPerDevicePixelY + ascent),
                     QString::fromStdString(creditLine));
}
