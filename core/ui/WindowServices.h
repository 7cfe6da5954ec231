#pragma once

#include "platform/gui/Picture.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>

class QObject;
class QPainter;
class QRect;

// Small services for the windows of the program.
namespace modMain {

// Bits per pixel of the primary screen (0 without a screen), through the
// screen seam of platform/gui/Screen.h, so tests choose it.
int16_t GetColorDepth();

// True when the control has a position and size (a widget), false for
// helpers without one (timers, actions, other plain objects).
bool IsPositionable(const QObject* control);

// True when the clipboard holds a picture: asked of the formats it offers,
// without reading the picture, so it costs the same whatever its size.
bool ClipboardHasPicture();

// The clipboard's picture as it was put there, taken on the window's thread
// without decoding it: the bytes of an image file it offers (PNG before the
// other types), or, where it offers none, the picture it holds.
struct ClipboardPicture {
    // Shared with the clipboard's data, not copied.
    QByteArray fileBytes;
    platform::gui::Picture picture;
};

// Nothing when the clipboard holds no picture.
std::optional<ClipboardPicture> TakeClipboardPicture();

// Paints a form's client area for the window animation, which asks the
// form to paint itself into an off-screen image: the area filled with the
// back colour (system colours translated), then the form's picture, when it
// has one, at the top-left at its own size in pixels (its HIMETRIC size
// through the factor 0.56692916 and the screen's twips per pixel, rounded).
// The animation then draws the form's own content over it.
void PrintClientWndProc(QPainter& target, const QRect& clientRect, int32_t backColor,
                        const platform::gui::Picture* picture);

// The key of the mark picture for a picture of that size: "SmallMark" when
// the longer side is below 200 pixels, "Mark" below 500, else "LargeMark".
std::string WatermarkKey(int16_t Width, int16_t Height);

class MainWindowDialogs;

// Opens the window's wallpaper dialog for the picture; nothing when no
// picture is given.
void SetWallpaper(MainWindowDialogs& dialogs, const platform::gui::Picture* Workpicture, bool Smooth);

} // namespace modMain
