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
// and shown modally; its result, read when it has closed, is the sliders'
// size when "&OK" closed it, none after "&Cancel", the Escape key or the
// close box.
class frmMosaicSize : public QDialog {
    Q_OBJECT

public:
    static constexpr int16_t SmallestSide = 128;
    static constexpr int16_t LargestSide = mosaic::MaxCanvasSide;

    explicit frmMosaicSize(QWidget* parent = nullptr);

    // The sliders' values. A value outside their range shows as the nearer
    // end.
    int16_t MosaicWidth() const;
    void setMosaicWidth(int16_t pixels);
    int16_t MosaicHeight() const;
    void setMosaicHeight(int16_t pixels);

    // Width and height in pixels.
    struct Size {
        int16_t width;
        int16_t height;
    };
    const std::optional<Size>& Result() const { return result_; }

private:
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
