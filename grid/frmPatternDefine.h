#pragma once

#include "core/model/Variant.h"
#include "core/ui/MainWindowRoles.h"
#include "grid/model/GridDesignServices.h"
#include "platform/gui/DrawSurface.h"

#include <QDialog>
#include <cstdint>
#include <functional>

class Palette;
class PaletteSource;
class QGroupBox;
class QPushButton;
class QTimer;
class Zbslider;

namespace imaging {
class PictureArea;
}

// "New grid": the user chooses the width, the height and the colour of a
// new blank design, seeing a field of the colour divided into the cells.
// The caller sets GridWidth, GridHeight and CurrentColor, shows the dialog
// modally and, when OK is true, reads them back (Ask does all of that).
//
// Slider moves are gathered: the preview is redrawn once, 250 ms after the
// last of a run of moves, by a 10 ms timer that is also running when the
// dialog opens. A palette colour redraws at once.
class frmPatternDefine : public QDialog, public NewGridDialog {
    Q_OBJECT

public:
    using Clock = std::function<core::Currency()>;

    struct Services {
        // The shared palette the strip shows.
        PaletteSource& palette;
        // The strip's status texts go to the status line.
        modMain::MainWindowStatus& status;
        int32_t gridLineColor;
        // The time in milliseconds; the system clock when empty.
        Clock clock = {};
    };

    static constexpr int16_t MaxSide = 150;
    static constexpr int16_t StartSide = 32;
    static constexpr int16_t PreviewTwips = 6000;
    static constexpr int16_t PaletteCellSize = 14;
    static constexpr int TimerIntervalMs = 10;
    static constexpr int64_t RedrawDelayMs = 250;

    explicit frmPatternDefine(Services services, QWidget* parent = nullptr);

    // Shows the dialog modally (through ShowModal) for the values given:
    // true, with the chosen ones in the arguments, when confirmed; false,
    // the arguments unchanged, when not.
    bool Ask(int16_t& Width, int16_t& Height, int32_t& Color) override;
    // How Ask shows the dialog: exec() unless replaced.
    std::function<void()> ShowModal;

    // In and out.
    bool OK = false;
    int16_t GridWidth = 0;
    int16_t GridHeight = 0;
    int32_t CurrentColor = 0;

    // Activation, run each time the dialog is shown: sizes outside 1 to 150
    // become 32, the sliders take the sizes and the strip the palette.
    void activate();
    // Fits the preview to the sliders' sizes and draws the cells.
    void RedrawPreview();
    int16_t PreviewCellSize() const { return cellSize_; }
    const platform::gui::DrawSurface& Preview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sliderChanged();
    void timerTick();
    void paletteColor(int32_t color);
    void confirm();

    // The controls, by their names (also their object names).
    QGroupBox* frTile = nullptr;
    imaging::PictureArea* picTile = nullptr;
    Zbslider* sldWidth = nullptr;
    Zbslider* sldHeight = nullptr;
    Palette* Palette1 = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    Services services_;
    // The plain picture of CurrentColor that the preview stretches.
    platform::gui::DrawSurface picDraw_{1, 1};
    int16_t cellSize_ = 0;
    core::Currency lastSliderChange_;
    bool initialising_ = false;
};
