#pragma once

#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "platform/gui/DesktopWallpaper.h"
#include "platform/gui/Picture.h"

#include <QDialog>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class DocumentDialogs;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;
class ShapeControl;
class Zbslider;

namespace modMain {
class Jobs;
class MainWindowStatus;
} // namespace modMain

// The dialog "Wallpaper Wondra!": a drawing of a monitor whose screen
// previews the picture as it will lie on the desktop (stretched over the
// full screen, centred, or tiled), sliders for the size of a centred or
// tiled picture in screen pixels, "&Save tile" to save the picture at that
// size, and "Set &wallpaper" to make it the desktop's wallpaper.
//
// The preview is the screen scaled to a monitor 402 pixels wide (at 15
// twips per pixel): 6000 twips over the screen's width in twips. Slider
// changes redraw it once the sliders have been still for more than 200 ms,
// looked at every 25 ms (Timer1) on the clock given, since resizing through
// the image server is slow beside a dragged slider.
//
// Every resizing is a job of the dialog's own, which Escape or Cancel
// stops, leaving the dialog as it was. The previews are fitted from a copy
// of the picture made as the dialog loads: a picture larger than the
// monitor's screen is resized down to it once, so that each later preview
// fits a small picture, not a mosaic's or a photo's whole one.
//
//     frmWallpaper form(services, {.Workpicture = picture, .Smooth = true}, owner);
//     form.Ask();
//
// It answers nothing: its commands do their work while it is open.

// The picture the dialog previews and sets.
struct WallpaperRequest {
    platform::gui::Picture Workpicture = {};
    // Whether it is art work (resized smoothly) or a grid design (resized
    // plainly, keeping its cells sharp).
    bool Smooth = false;
};

class frmWallpaper : public QDialog {
    Q_OBJECT

public:
    using Clock = std::function<core::Currency()>;

    struct Services {
        modMain::MainWindowStatus& status;
        // The window's jobs; Set wallpaper makes its bitmap as one of the
        // dialog's.
        modMain::Jobs& jobs;
        // The main window's picture save dialog (SavePicture).
        DocumentDialogs& dialogs;
        // The desktop's setter when none is given.
        std::shared_ptr<platform::gui::WallpaperSetter> setter = {};
        core::ImageServer server = core::ImageServer();
        // modGlobal::GetSystemTimeMs when none is given.
        Clock clock = {};
        // Where the wallpaper bitmaps go; the user's data folder when empty.
        std::filesystem::path wallpaperFolder = {};
    };

    frmWallpaper(Services services, WallpaperRequest request, QWidget* owner = nullptr);

    // Loads the dialog and shows it modally until it is closed; nothing
    // when the user stopped the loading.
    void Ask();
    // The loading alone, Ask's first step, for tests that drive the dialog
    // without showing it modally: the sliders at the screen's size, the
    // desktop area over the monitor's screen, the preview. False when the
    // user stopped the making of the preview: the dialog is then not to be
    // shown.
    bool Load();

    // The selected type: 0 full screen, 1 centred, 2 tiled.
    int Type() const;
    // The preview's scale to the screen.
    double PreviewScale() const { return previewScale_; }

private:
    // Draws the preview of the selected type; false when the user stopped
    // it, and the preview is as it was.
    bool DrawPreview();
    // A type option was clicked.
    void TypeChanged();
    // A slider changed: the preview waits for the sliders to rest.
    void SizeChanged();
    // Timer1's tick.
    void TimerTick();
    // "&Save tile": the picture at the chosen size into a picture file the
    // user names; a failure is message 40.
    void SaveTile();
    // "Set &wallpaper": applies, then draws the preview.
    void SetWallpaper();

    // The resize mode: 1 smooth with Smooth, else 0 plain; both exact.
    int32_t ResizeMode() const { return request_.Smooth ? 1 : 0; }

    void MakeControls();
    void ConnectHandlers();
    void DrawMonitor();
    // The size the picture takes on the desktop, in screen pixels.
    QSize DesktopSize() const;
    // The desktop area over the monitor's screen, in pixels.
    QSize AreaPixels() const;
    // The size the preview of the type fits the picture to, with the
    // sliders at these values.
    QSize PreviewSize(int type, QSize sliders) const;
    // The preview of the type, with the sliders at these values: the kept
    // copy fitted as a job, then shown. False when the user stopped it.
    bool DrawPreview(int type, QSize sliders);
    // Shows the fitted picture (empty when it could not be fitted) as the
    // preview of the type.
    void ShowPreview(int type, const QImage& fitted);

    Services services_;
    const WallpaperRequest request_;
    // The picture as the previews fit it (image text): the picture itself,
    // or a copy of it resized down to the desktop area; empty when it could
    // not be made.
    std::string previewSource_;
    // The type the preview shows.
    int shownType_ = 0;
    double previewScale_ = 0;
    core::Currency lastChange_{};

    // The form's controls, each named as here (tests find them by name).
    QLabel* imgMonitor;
    ShapeControl* shpBack;
    QLabel* picPreview;
    QLabel* picTile;
    QGroupBox* frTile;
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    QGroupBox* frSize;
    std::array<QRadioButton*, 3> optSize;
    QGroupBox* frChange;
    std::array<QRadioButton*, 2> optChange;
    QPushButton* cmdSave;
    QPushButton* cmdWallpaper;
    QPushButton* cmdClose;
    QTimer* Timer1;
};
