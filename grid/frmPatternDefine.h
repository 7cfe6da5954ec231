#pragma once

#include "core/model/Variant.h"
#include "core/ui/MainWindowRoles.h"
#include "grid/model/GridDesignServices.h"
#include "platform/gui/DrawSurface.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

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
//
//     if (const std::optional<NewGridChoice> chosen = dialog.Ask({32, 32, color})) ...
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
        // How Ask shows the dialog: modally (exec) when empty.
        std::function<void(QDialog&)> showModal = {};
    };

    static constexpr int16_t MaxSide = 150;
    static constexpr int16_t StartSide = 32;
    static constexpr int16_t PreviewTwips = 6000;
    static constexpr int16_t PaletteCellSize = 14;
    static constexpr int TimerIntervalMs = 10;
    static constexpr int64_t RedrawDelayMs = 250;

    explicit frmPatternDefine(Services services, QWidget* parent = nullptr);

    // Shows the dialog modally (through showModal) from the values given:
    // the chosen ones when confirmed, nothing when not.
    std::optional<NewGridChoice> Ask(const NewGridChoice& start) override;

    // The colour the preview shows: the one asked for, or the strip's
    // colour the user chose since.
    int32_t CurrentColor() const { return currentColor_; }
    int16_t PreviewCellSize() const { return cellSize_; }
    const platform::gui::DrawSurface& Preview() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Activation, run each time the dialog is shown: sizes outside 1 to 150
    // become 32, the sliders take the sizes and the strip the palette.
    void activate();
    // Fits the preview to the sliders' sizes and draws the cells.
    void RedrawPreview();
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
    // What the dialog shows, and whether "&OK" closed it.
    bool ok_ = false;
    int16_t gridWidth_ = 0;
    int16_t gridHeight_ = 0;
    int32_t currentColor_ = 0;
    // The plain picture of the current colour that the preview stretches.
    platform::gui::DrawSurface picDraw_{1, 1};
    int16_t cellSize_ = 0;
    core::Currency lastSliderChange_;
    bool initialising_ = false;
};
