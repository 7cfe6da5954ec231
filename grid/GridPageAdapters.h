#pragma once

#include "grid/model/GridDesignServices.h"
#include "grid/model/PaletteSource.h"

#include <cstdint>
#include <functional>

namespace modMain {
class MainWindowBusy;
class MainWindowPalette;
class MainWindowStatus;
} // namespace modMain

// The design model's services over what the program has: the main window's
// status line, busy state and palette, and the numbered messages.

class WindowGridStatus : public GridStatusLine {
public:
    explicit WindowGridStatus(modMain::MainWindowStatus& window) : window_(window) {}
    void SetStatusText(const std::string& text) override;

private:
    modMain::MainWindowStatus& window_;
};

class WindowGridBusy : public GridBusy {
public:
    explicit WindowGridBusy(modMain::MainWindowBusy& window) : window_(window) {}
    void BeginBusy() override;
    void EndBusy() override;

private:
    modMain::MainWindowBusy& window_;
};

class ReportedGridMessages : public GridMessages {
public:
    explicit ReportedGridMessages(std::function<void(int16_t Code)> report) : report_(std::move(report)) {}
    void ReportError(int16_t Code) override { report_(Code); }

private:
    std::function<void(int16_t)> report_;
};

// The window's palette as the palette strips read it and the design's
// tools edit it.
class WindowPalette : public PaletteSource, public GridColorDialog {
public:
    explicit WindowPalette(modMain::MainWindowPalette& window) : window_(window) {}
    std::vector<clsZbPaletteItem> CurrentPalette() override;
    std::string CurrentPaletteName() override;
    bool AddColor(int32_t Color) override;
    void RemoveColor(int32_t Color) override;

private:
    modMain::MainWindowPalette& window_;
};
