#pragma once

#include "app/MarkStamp.h"
#include "core/services/ImageServer.h"
#include "core/services/Job.h"
#include "platform/gui/Picture.h"

#include <QImage>
#include <cstdint>
#include <string>

class QPainter;

namespace modMain {
class MainWindowMarks;
}

// The print job's picture work and its sheet, apart from the dialog.

// What a print is made from, as the print dialog holds it. Lengths in twips.
struct PrintJobSettings {
    platform::gui::Picture picture;
    bool asArtWork = false;
    MarkCorner markCorner = MarkCorner::BottomRight;
    // The Advanced tab: the sliders' exact size in pixels (a design is
    // fitted into sliderWidth both ways); else the Basic share of the
    // printable area.
    bool advanced = false;
    double printScale = 0.75;
    int32_t sliderWidth = 0;
    int32_t sliderHeight = 0;
    // In the set-up's orientation (wider than high in landscape).
    double printAreaWidth = 0;
    double printAreaHeight = 0;
    bool landscape = false;
    bool colorPrinter = true;
    // The screen's twips per pixel, read on the window's thread: a pixel of
    // a print is a screen pixel.
    double screenTwipsPerPixelX = 15;
    double screenTwipsPerPixelY = 15;
};

// The picture as it goes on the upright sheet, and where: its top-left
// corner in twips from the printable area's, and its size in twips.
struct PreparedSheet {
    platform::gui::Picture picture;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// All the image work of a print, done before the printer is touched: the
// mark in the picture's corner, grey for a printer without colour, the size
// (Basic: fitted into the share of the area, smooth for art work; Advanced:
// art work exactly the sliders' size, a design fitted plainly into the
// square of Size, so that its cells keep their shape), and a quarter turn
// clockwise for a landscape set-up, the picture then centred on the upright
// sheet. A step of a job, which a cancel stops part-way, so it may run on
// the job's worker (the marks a copy of the window's). Raises RunTimeError
// when any step fails, an image-server failure included.
PreparedSheet PrepareSheet(modMain::JobSteps& steps, const PrintJobSettings& settings,
                           const modMain::MainWindowMarks& marks, core::ImageServer server);

// Paints the picture at its natural size where the sheet says, then the
// credit line near the top-left corner of the printable area: at 20 mm from
// the left, 5 mm below the height of "Ag" in the painter's font, in Tahoma
// 10 pt on an opaque background. The printer's twips per device pixel turn
// twips into the painter's units.
void PaintSheet(QPainter& painter, const PreparedSheet& sheet, double twipsPerDevicePixelX, double twipsPerDevicePixelY,
                const std::string& creditLine);

// The picture resized on this side of the image server, by the server's
// resize methods (below 10 exactly Width x Height, from 10 on fitted inside
// keeping its proportions; an odd method smooth, an even one plain): fast
// enough for a preview that is redrawn at every step of a slider.
QImage ResizedForPreview(const QImage& picture, int32_t Width, int32_t Height, int32_t Method);

// The resize method of a print: fitted (smoothly for art work, plainly for a
// design) on the Basic tab and for a design on the Advanced tab; art work
// on the Advanced tab takes the sliders' size exactly.
int32_t PrintResizeMethod(bool asArtWork, bool advanced);

// The picture of the image text in grey levels, through the image server.
// Raises RunTimeError when the server fails or gives no picture.
platform::gui::Picture MakeGrayscale(const std::string& ImageText, core::ImageServer server);
// The same as the image text the server gives, for work that hands it on to
// the server again. Raises RunTimeError when the server fails.
std::string GreyscaleImage(const std::string& ImageText, core::ImageServer server);
