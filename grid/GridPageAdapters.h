#pragma once

#include "grid/model/GridDesignServices.h"

#include <cstdint>
#include <functional>

class Dozudor;

namespace modMain {
class MainWindowBusy;
class MainWindowStatus;
} // namespace modMain

// The design model's services over what the program has: the main window's
// status line and busy state, the numbered messages and the colour dialog
// component.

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

class DozudorGridColorDialog : public GridColorDialog {
public:
    explicit DozudorGridColorDialog(Dozudor& dialog) : dialog_(dialog) {}
    bool AddColor(int32_t Color) override;
    void RemoveColor(int32_t Color) override;

private:
    Dozudor& dialog_;
};
