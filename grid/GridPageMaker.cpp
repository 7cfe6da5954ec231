/*
 * Assembles the design page from the page context, filling in the program's own dialogs and
 * message display wherever the caller gave none. The drawing dialogs are passed as a maker,
 * because they need the page's design and widget, which exist only once the page is being built.
 * The "New grid" dialog goes the other way: it is made first, since the page takes a reference to
 * it, and is given its parent afterwards.
 */
#include "grid/Grid.h"

#include "core/ui/PageContext.h"
#include "core/ui/modMainMessages.h"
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
    // Members are built in the order they are declared, not in the order of this list: palette_
    // must stay ahead of the two forms that take it, and launcher_ behind the forms whose
    // addresses it stores.
    ProgramDrawingDialogs(DesignPicture& design, QWidget& host, const modMain::PageContext& context,
                          GridMessages& messages)
        : palette_(context.palette), text_(palette_, context.window, &host), symbols_(palette_, context.window, &host),
          launcher_(design, &text_, &symbols_,
                    GradientDialogServices{context.window, context.window, messages, context.imageServers.perCall},
                    &host) {}

    // The text and symbols forms live as long as this object and are used again on each call;
    // launcher_ makes the other three dialogs anew.
    bool ShowTextDialog(GridTextStamp& stamp) override { return launcher_.ShowTextDialog(stamp); }
    bool ShowSymbolsDialog(GridSymbolStamp& stamp) override { return launcher_.ShowSymbolsDialog(stamp); }
    void ShowSymmetryDialog(int16_t w, int16_t h) override { launcher_.ShowSymmetryDialog(w, h); }
    void ShowRollDialog(int16_t w, int16_t h) override { launcher_.ShowRollDialog(w, h); }
    void ShowGradientDialog(int16_t w, int16_t h) override { launcher_.ShowGradientDialog(w, h); }

private:
    WindowPalette palette_;
    TextStampForm text_;
    SymbolStampForm symbols_;
    GridDialogLauncher launcher_;
};

// The palette of the "New grid" dialog below, made before the dialog that
// reads it.
struct NewGridPalette {
    WindowPalette windowPalette;
};

// The program's "New grid" dialog on the window's palette.
class ProgramNewGridDialog : private NewGridPalette, public frmPatternDefine {
public:
    // The palette is a base class because bases are built before members: as a member,
    // windowPalette would not exist yet when frmPatternDefine receives it.
    ProgramNewGridDialog(const modMain::PageContext& context, int32_t gridLineColor)
        : NewGridPalette{WindowPalette(context.palette)},
          frmPatternDefine({.palette = windowPalette, .status = context.window, .gridLineColor = gridLineColor}) {}
};

} // namespace

std::unique_ptr<Grid> MakeGridPage(const modMain::PageContext& context, GridPageParts parts) {
    const int32_t gridLineColor = modMain::ProgramGridLineColor();
    // This function is used twice, copied into the drawing dialogs' messages and then moved into
    // the page, so the move has to come last.
    std::function<void(int16_t)> reportError =
        parts.reportError ? std::move(parts.reportError) : [](int16_t Code) { modMain::ReportError(Code); };
    GridDrawingDialogsMaker makeDrawingDialogs;
    // The test is on the optional, not on the function inside it: an empty maker given by the
    // caller enters this branch and reaches the page still empty.
    if (parts.makeDrawingDialogs) {
        makeDrawingDialogs = std::move(*parts.makeDrawingDialogs);
    } else {
        auto messages = std::make_shared<ReportedGridMessages>(reportError);
        // The context is captured by value, so the maker does not depend on the caller's own
        // context object.
        makeDrawingDialogs = [context, messages](DesignPicture& design,
                                                 QWidget& host) -> std::shared_ptr<GridDrawingDialogs> {
            return std::make_shared<ProgramDrawingDialogs>(design, host, context, *messages);
        };
    }
    // Stays null when the caller supplied a dialog, so that a borrowed dialog is not given to the
    // page as its child.
    frmPatternDefine* ownNewGridDialog = nullptr;
    if (!parts.newGridDialog)
        parts.newGridDialog = ownNewGridDialog = new ProgramNewGridDialog(context, gridLineColor);

    auto page = std::make_unique<Grid>(GridPageServices{
        .status = context.window,
        .toolBars = context.window,
        .busy = context.window,
        .reportError = std::move(reportError),
        .palette = context.palette,
        .newGridDialog = *parts.newGridDialog,
        .makeDrawingDialogs = std::move(makeDrawingDialogs),
        .imageServer = context.imageServers.perCall,
        .gridLineColor = gridLineColor,
    });
    // The page owns its "New grid" dialog, which stays a window of its own.
    if (ownNewGridDialog)
        ownNewGridDialog->setParent(page.get(), ownNewGridDialog->windowFlags());
    return page;
}
