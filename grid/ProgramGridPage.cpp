/*
 * Puts the Grid Design page together from the program's own dialogs. The factory function makes
 * the "New grid" dialog, a message reporter and a callback that builds the drawing dialogs once a
 * design and a host widget are given, and passes them to MakeGridPage. The window and Dozudor1 are
 * shared by reference among these parts, with Dozudor1 acting as the palette of the dialogs.
 */
#include "grid/ProgramGridPage.h"

#include "core/ui/MainWindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"
#include "grid/GridDialogLauncher.h"
#include "grid/GridPageAdapters.h"
#include "grid/GridPageFactory.h"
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
    // Stays below the two forms: members are built in declaration order and the launcher is
    // constructed from the forms' addresses. Destruction runs in reverse, so the launcher goes
    // first.
    GridDialogLauncher launcher_;
};

} // namespace

std::unique_ptr<Grid> MakeProgramGridPage(modMain::MainWindowServices& window, Dozudor& Dozudor1,
                                          int32_t gridLineColor) {
    // Made without a parent because MakeGridPage needs the dialog before the page exists.
    // Ownership passes at the setParent call below, which hands the window flags on because
    // setParent with a parent alone would turn the dialog into an embedded child.
    auto* newGridDialog = new frmPatternDefine({.palette = Dozudor1, .status = window, .gridLineColor = gridLineColor});
    auto messages = std::make_shared<ReportedGridMessages>([](int16_t Code) { modMain::ReportError(Code); });
    // The copied messages pointer keeps the reporter alive as long as this callable; window and
    // Dozudor1 are captured by reference only.
    auto makeDialogs = [&window, &Dozudor1, messages](DesignPicture& design,
                                                      QWidget& host) -> std::shared_ptr<GridDrawingDialogs> {
        return std::make_shared<ProgramDrawingDialogs>(design, host, window, Dozudor1, *messages);
    };
    std::unique_ptr<Grid> page = MakeGridPage(window, Dozudor1, *newGridDialog, makeDialogs, gridLineColor);
    // The page owns its "New grid" dialog, which stays a window of its own.
    newGridDialog->setParent(page.get(), newGridDialog->windowFlags());
    return page;
}
