#include "grid/ProgramGridPage.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"
#include "grid/GridDialogLauncher.h"
#include "grid/GridPageAdapters.h"
#include "grid/GridPageFactory.h"
#include "grid/frmGradient.h"
#include "grid/frmPatternDefine.h"

std::unique_ptr<Grid> MakeProgramGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1,
                                          int32_t gridLineColor) {
    auto* newGridDialog = new frmPatternDefine({.palette = Dozudor1, .status = window, .gridLineColor = gridLineColor});
    auto messages = std::make_shared<ReportedGridMessages>([](int16_t Code) { modMain::ReportError(Code); });
    auto makeDialogs = [&window, messages](DesignPicture& design,
                                           QWidget& host) -> std::shared_ptr<GridDrawingDialogs> {
        return std::make_shared<GridDialogLauncher>(design, nullptr, nullptr,
                                                    GradientDialogServices{window, window, *messages}, &host);
    };
    std::unique_ptr<Grid> page = MakeGridPage(window, Dozudor1, *newGridDialog, makeDialogs, gridLineColor);
    // The page owns its "New grid" dialog, which stays a window of its own.
    newGridDialog->setParent(page.get(), newGridDialog->windowFlags());
    return page;
}
