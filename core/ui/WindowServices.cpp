#include "core/ui/WindowServices.h"

#include "core/ui/MainWindowServices.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QObject>
#include <QPainter>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace modMain {

int16_t GetColorDepth() { return static_cast<int16_t>(platform::gui::screenMetrics().depth); }

bool IsPositionable(const QObject* control) {
    if (!control)
        return false;
    // Qt's names for the platform's Top, Left, Height and Width.
    for (const char* name : {"y", "x", "height", "width"}) {
        bool isNumber = false;
        control->property(name).toInt(&isNumber);
        if (!isNumber)
            return false;
    }
    return true;
}

bool ClipboardHasPicture() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->image().isNull();
}

void PrintClientWndProc(QPainter& target, const QRect& clientRect, int32_t backColor,
                        const platform::gui::Picture* picture) {
    target.fillRect(clientRect, platform::gui::toQColor(backColor));
    if (!picture || picture->isEmpty())
        return;
    const auto toPixels = [](int32_t himetric, int twipsPerPixel) {
        return static_cast<int>(std::nearbyint(himetric * platform::gui::HimetricToTwips / twipsPerPixel));
    };
    const int width = toPixels(picture->widthHimetric(), platform::gui::twipsPerPixelX());
    const int height = toPixels(picture->heightHimetric(), platform::gui::twipsPerPixelY());
    // A plain copy of that many pixels, not a stretch.
    target.drawImage(QPoint(0, 0), picture->image(), QRect(0, 0, width, height).intersected(picture->image().rect()));
}

std::string WatermarkKey(int16_t Width, int16_t Height) {
    const int longer = std::max(Width, Height);
    if (longer < 200)
        return "SmallMark";
    if (longer < 500)
        return "Mark";
    return "LargeMark";
}

void SetWallpaper(MainWindowDialogs& dialogs, const platform::gui::Picture* Workpicture, bool Smooth) {
    if (Workpicture)
        dialogs.ShowWallpaperDialog(*Workpicture, Smooth);
}

void SetWallpaper(const platform::gui::Picture* Workpicture, bool Smooth) {
    if (Workpicture)
        SetWallpaper(MainWindow(), Workpicture, Smooth);
}

} // namespace modMain
