/*
 * Lets the user choose a canvas size in pixels on two sliders and applies it to the mosaic in
 * twips. AskMosaicSize turns the current size into pixels, runs the dialog once and turns the
 * answer back. Inside the dialog, result_ carries the answer from the OK button to Ask and stays
 * empty however else the dialog closes.
 */
#include "mosaic/frmMosaicSize.h"

#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"
#include "mosaic/MosaicPageMembers.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/FormControls.h"
#include "widgets/Zbslider.h"
#include "widgets/ZbsliderMaker.h"

#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {

// A canvas side of 100 opens at 128, so pressing OK without moving the slider applies 128.
int16_t sideOnSlider(int16_t pixels) {
    return std::clamp(pixels, frmMosaicSize::SmallestSide, frmMosaicSize::LargestSide);
}

// Twips to whole pixels, held to the 16 bits of the dialog's sides.
int16_t sidePixels(double twips, int twipsPerPixel) {
    const double pixels = std::nearbyint(twips / twipsPerPixel);
    // Clamped before the cast, because converting a double beyond the range of int16_t is
    // undefined.
    return static_cast<int16_t>(std::clamp(pixels, double(INT16_MIN), double(INT16_MAX)));
}

} // namespace

frmMosaicSize::frmMosaicSize(Size start, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmMosaicSize");
    setWindowTitle("Mosaic Size");
    setModal(true);
    QFont tahoma("Tahoma");
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    sldWidth = makeSlider(this,
                          {.name = "sldWidth",
                           .caption = "Width",
                           .toolTip = "Set the mosaic width",
                           .min = SmallestSide,
                           .max = LargestSide,
                           .value = sideOnSlider(start.width),
                           .largeChange = 4},
                          {60, 60, 2700, 720});
    sldHeight = makeSlider(this,
                           {.name = "sldHeight",
                            .caption = "Height",
                            .toolTip = "Set the mosaic height",
                            .min = SmallestSide,
                            .max = LargestSide,
                            .value = sideOnSlider(start.height),
                            .largeChange = 4},
                           {60, 840, 2700, 720});
    cmdOK = platform::gui::makeButton(this, "cmdOK", "&OK", {60, 1620, 1245, 375}, platform::gui::NoAutoDefault);
    cmdCancel =
        platform::gui::makeButton(this, "cmdCancel", "&Cancel", {1515, 1620, 1245, 375}, platform::gui::NoAutoDefault);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Stored before accept() ends the modal loop, so that Ask finds it when exec() returns.
        result_ = Size{MosaicWidth(), MosaicHeight()};
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A fixed dialog border; the size is the inside of the window.
    setFixedSize(platform::gui::twipsToPixelsX(2820), platform::gui::twipsToPixelsY(2055));
}

int16_t frmMosaicSize::MosaicWidth() const { return sldWidth->Value(); }

int16_t frmMosaicSize::MosaicHeight() const { return sldHeight->Value(); }

std::optional<frmMosaicSize::Size> frmMosaicSize::Ask() {
    // Clears the answer of an earlier run, which a cancel would otherwise hand out again. The
    // return code of exec() is not needed, as result_ tells the outcome.
    result_.reset();
    exec();
    return result_;
}

bool AskMosaicSize(modMain::MainWindowPages& window, MosaicPageMembers& mosaic, QWidget* parent) {
    // The same factors serve both directions: at 15 twips a pixel, 6000 twips open as 400 pixels
    // and go back as 6000.
    const int tppX = platform::gui::twipsPerPixelX();
    const int tppY = platform::gui::twipsPerPixelY();
    // Declared outside the block so that the answer outlives the dialog, which is destroyed before
    // the page changes.
    std::optional<frmMosaicSize::Size> size;
    {
        frmMosaicSize dialog({sidePixels(mosaic.MosaicWidth(), tppX), sidePixels(mosaic.MosaicHeight(), tppY)}, parent);
        size = dialog.Ask();
    }
    if (!size)
        return false;
    window.SelectTab(modMain::MosaicTab);
    mosaic.MosaicSize(static_cast<float>(size->width) * static_cast<float>(tppX),
                      static_cast<float>(size->height) * static_cast<float>(tppY));
    // Must follow the resize: a grid covers the area the canvas had when it was drawn, so one
    // drawn earlier would keep the old extent.
    mosaic.UpdateGrid();
    return true;
}
