/*
 * Makes the design page from one window object, which serves as status line, tool bars and busy
 * state at once, and routes the page's numbered messages to modMain::ReportError.
 */
#include "grid/GridPageFactory.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"

std::unique_ptr<Grid> MakeGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1, NewGridDialog& newGridDialog,
                                   GridDrawingDialogsMaker makeDrawingDialogs, int32_t gridLineColor) {
    return std::make_unique<Grid>(GridPageServices{
        .status = window,
        .toolBars = window,
        .busy = window,
        .reportError = [](int16_t Code) { modMain::ReportError(Code); },
        .colorDialog = Dozudor1,
        .newGridDialog = newGridDialog,
        .makeDrawingDialogs = std::move(makeDrawingDialogs),
        .imageServer = core::ImageServer(),
        .gridLineColor = gridLineColor,
    });
}
