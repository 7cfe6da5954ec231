#include "grid/Grid.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"
#include "grid/GridDialogLauncher.h"
#include "grid/GridPageAdapters.h"
#include "grid/frmDings.h"
#include "grid/frmGradient.h"
#include "grid/frmPatternDefine.h"
#include "grid/frmText.h"

namespace {

// The drawing dialogs of one page: the text and symbols dialogs, which the
// launcher reaches through their interfaces, and the launcher itself.
class ProgramDrawingDialogs : public GridDrawingDialogs {
public:
    ProgramDrawingDialogs(DesignPicture& design, QWidget& host, modMain::MainWindowServices& window,
                          PaletteSource& palette, GridMessages& messages)
        : text_(palette, window, &host), symbols_(palette, window, &host),
          launcher_(design, &text_, &symbols_, GradientDialogServices{window, window, messages}, &host) {}

    bool ShowTextDialog(GridTextStamp& stamp) override { return launcher_.ShowTextDialog(stamp); }
    bool ShowSymbolsDialog(GridSymbolStamp& stamp) override { return launcher_.ShowSymbolsDialog(stamp); }
    void ShowSymmetryDialog(int16_t w, int16_t h) override { launcher_.ShowSymmetryDialog(w, h); }
    void ShowRollDialog(int16_t w, int16_t h) override { launcher_.ShowRollDialog(w, h); }
    void ShowGradientDialog(int16_t w, int16_t h) override { launcher_.ShowGradientDialog(w, h); }

private:
    TextStampForm text_;
    SymbolStampForm symbols_;
    GridDialogLauncher launcher_;
};

} // namespace

std::unique_ptr<Grid> MakeGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1, int32_t gridLineColor,
                                   GridPageParts parts) {
    std::function<void(int16_t)> reportError =
        parts.reportError ? std::move(parts.reportError) : [](int16_t Code) { modMain::ReportError(Code); };
    GridDrawingDialogsMaker makeDrawingDialogs;
    if (parts.makeDrawingDialogs) {
        makeDrawingDialogs = std::move(*parts.makeDrawingDialogs);
    } else {
        auto messages = std::make_shared<ReportedGridMessages>(reportError);
        makeDrawingDialogs = [&window, &Dozudor1, messages](DesignPicture& design,
                                                            QWidget& host) -> std::shared_ptr<GridDrawingDialogs> {
            return std::make_shared<ProgramDrawingDialogs>(design, host, window, Dozudor1, *messages);
        };
    }
    frmPatternDefine* ownNewGridDialog = nullptr;
    if (!parts.newGridDialog)
        parts.newGridDialog = ownNewGridDialog =
            new frmPatternDefine({.palette = Dozudor1, .status = window, .gridLineColor = gridLineColor});

    auto page = std::make_unique<Grid>(GridPageServices{
        .status = window,
        .toolBars = window,
        .busy = window,
        .reportError = std::move(reportError),
        .colorDialog = Dozudor1,
        .newGridDialog = *parts.newGridDialog,
        .makeDrawingDialogs = std::move(makeDrawingDialogs),
        .imageServer = std::move(parts.imageServer),
        .gridLineColor = gridLineColor,
    });
    // The page owns its "New grid" dialog, which stays a window of its own.
    if (ownNewGridDialog)
        ownNewGridDialog->setParent(page.get(), ownNewGridDialog->windowFlags());
    return page;
}
