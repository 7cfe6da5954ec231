#pragma once

#include "platform/gui/Picture.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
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
// Another program's offer under X11 is the last its owner told the
// clipboard's watch (ClipboardOffers): nothing is asked of that program
// here, and an owner that has not answered holds no picture.
bool ClipboardHasPicture();

// How another program's clipboard data reaches this one: its bytes as the
// type, transferred on the thread that calls it (a job's), never on the
// window's. stopped is asked while it waits; once it says so the transfer
// throws JobCancelled. A transfer that fails throws RunTimeError
// (InvalidPicture) with the reason.
using ClipboardTransfer =
    std::function<std::string(const std::string& type, const std::function<bool()>& stopped)>;

// The clipboard's picture as it was put there, taken on the window's thread
// without decoding it: the bytes of an image file it offers (PNG before the
// other types), or, where it offers none, the picture it holds. Another
// program's file, where the platform transfers it off the window's thread
// (X11), is only chosen here, from the types its owner told the clipboard's
// watch: its bytes come through TakeFile.
struct ClipboardPicture {
    // Shared with the clipboard's data, not copied.
    QByteArray fileBytes;
    platform::gui::Picture picture;
    // The type of another program's file still to transfer, and how.
    std::string offeredType;
    ClipboardTransfer transfer;

    // Whether the picture comes as a file (taken or still to transfer).
    bool HasFile() const { return !fileBytes.isEmpty() || transfer; }
    // The file's bytes: another program's transferred now (so called in a
    // job), the clipboard's own copied.
    std::string TakeFile(const std::function<bool()>& stopped) const;
};

// Nothing when the clipboard holds no picture.
std::optional<ClipboardPicture> TakeClipboardPicture();

// The transfer from the X11 display named (":0") through a connection of
// its own, which an owner must answer within 5 s at each step.
ClipboardTransfer X11ClipboardTransferFrom(const std::string& display);

// The transfer of another program's clipboard data: on X11 through a
// connection to the display of its own; elsewhere none, and the
// platform's clipboard hands the data over on the window's thread. Tests
// put theirs in its place; an empty one gives the platform's back.
void SetClipboardTransfer(ClipboardTransfer transfer);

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
