#pragma once

#include "mosaic/model/MosaicLimits.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QPushButton;
class Zbslider;

namespace modMain {
class MainWindowPages;
}
class MosaicPageMembers;

// "Mosaic Size": the width and height of the mosaic canvas in pixels, 128 to
// the largest canvas side each (400 at first), so that it opens at the size
// of any canvas (fitted to its tiles or read from a file). Made for one use
// with the size it opens at, and asked:
//
//     frmMosaicSize dialog({.width = 640, .height = 480}, owner);
//     if (const std::optional<frmMosaicSize::Size> size = dialog.Ask()) ...
class frmMosaicSize : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t SmallestSide = 128;
    static constexpr int16_t LargestSide = mosaic::MaxCanvasSide;
    static constexpr int16_t StartSide = 400;

    // Width and height in pixels.
    struct Size {
        int16_t width = StartSide;
        int16_t height = StartSide;
    };

    // The sliders start at the size given; a side outside their range
    // shows as the nearer end.
    explicit frmMosaicSize(Size start, QWidget* parent = nullptr);

    // Shown modally: the sliders' size when "&OK" closed it, nothing after
    // "&Cancel", the Escape key or the close box.
    std::optional<Size> Ask();

private:
    int16_t MosaicWidth() const;
    int16_t MosaicHeight() const;

    std::optional<Size> result_;

    // The dialog's controls, under their names (their object names).
    Zbslider* sldWidth;
    Zbslider* sldHeight;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// The window's resize-mosaic command: asks for the size with the dialog,
// preset to the canvas's size, and when confirmed selects the Mosaic page,
// gives the canvas the size chosen (in twips) and draws its grid again.
// True when a size was applied; false, with nothing changed, when not.
bool AskMosaicSize(modMain::MainWindowPages& window, MosaicPageMembers& mosaic, QWidget* parent = nullptr);
