#pragma once

#include "core/services/ImageServer.h"
#include "core/ui/MainWindowRoles.h"
#include "grid/model/DesignPicture.h"
#include "grid/model/GridDesignServices.h"

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

// Makes the drawing dialogs (text, symbols, symmetry, roll, gradient) for a
// page: they read and write the page's design, and may show over the page's
// widget. The page makes them once, after its design, and keeps them (a
// shared pointer, since the interface is not deleted through).
using GridDrawingDialogsMaker =
    std::function<std::shared_ptr<GridDrawingDialogs>(DesignPicture& design, QWidget& page)>;

// What the design page is made with. The roles and dialogs must outlive the
// page.
struct GridPageServices {
    modMain::MainWindowStatus& status;
    modMain::MainWindowToolBars& toolBars;
    modMain::MainWindowBusy& busy;
    // Shows numbered message Code to the user (modMain::ReportError in the
    // program).
    std::function<void(int16_t Code)> reportError;
    // The shared palette that the page's palette strip shows and its tools
    // edit.
    modMain::MainWindowPalette& palette;
    NewGridDialog& newGridDialog;
    // Empty: no drawing dialogs, so the dialog tools do nothing.
    GridDrawingDialogsMaker makeDrawingDialogs;
    core::ImageServer imageServer;
    // The program-wide colour of grid lines.
    int32_t gridLineColor;
};
