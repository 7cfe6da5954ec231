/*
 * Carries out the Edit menu's commands and moves work from the shown page to another. Pages are
 * looked up by tab through services_ at each command and cast to the type or capability needed, so
 * a page that is absent or of another kind makes a command do nothing. The Send to commands share
 * one path: SendFormOf decides what may go, the work is fetched from the shown page and offered to
 * the target, and sent() shows the target's tab or puts the status line back. Paste goes its own
 * way, through a job for a file and then the import dialog.
 */
#include "app/EditCommands.h"

#include "app/OutputPicture.h"
#include "artwork/ArtWorkPageMembers.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "core/services/modImgFiles.h"
#include "core/services/modImgUtils.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/WindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/GridPageMembers.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "platform/RunTimeError.h"

#include <optional>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

// A picture file made a picture through the image server, which keeps its
// limits and whose call stops part-way when its job is cancelled, as does
// the reading of the bitmap the call gives.
platform::gui::Picture pictureOfFile(modMain::JobSteps& steps, const std::string& file, core::ImageServer server) {
    const platform::Outcome<core::ImageBytes> bitmap =
        modImgUtils::ConvertImageData<core::ImageBytes>(file, 100, "BMP", 0, std::move(server));
    // The server's refusal becomes an exception that carries its reason, which Paste catches and
    // shows with its message.
    if (!bitmap)
        throw RunTimeError(ErrorNumber::InvalidPicture, bitmap.Reason());
    return modImgUtils::PicturePixelsOf(steps, bitmap->bytes());
}

// A page without design text gives an empty string. SendToArtWork takes that as nothing to send,
// while SendToPortfolio passes it on beside the picture.
std::string patternOf(modMain::DocumentPage* page) {
    const auto* design = modMain::PageAs<modMain::DesignTextPage>(page);
    return design ? design->Pattern() : std::string();
}

} // namespace

EditCommands::EditCommands(Services services) : services_(std::move(services)) {}

// Gives the page and its tab from one reading of shownTab, so the two belong together. The page
// can be null, which callers have to check before they use it.
modMain::DocumentPage* EditCommands::Shown(int16_t& tab) const {
    tab = services_.shownTab();
    return services_.page(tab);
}

EditCommands::MenuState EditCommands::EditMenuState() const {
    int16_t tab = 0;
    modMain::DocumentPage* page = Shown(tab);
    // Starts from the defaults: Copy on, the others off. A tab without a branch below keeps them,
    // so only the Portfolio page can turn Copy off, when its selected item is -1.
    MenuState state;
    if (tab == GridDesignTab) {
        if (const auto* grid = modMain::PageAs<GridPageMembers>(page)) {
            state.undo = grid->CanUndo();
            state.redo = grid->CanRedo();
        }
    } else if (tab == ArtWorkTab) {
        state.commit = page && page->HasWork();
    } else if (tab == PortfolioTab) {
        const auto* items = modMain::PageAs<modMain::PortfolioSelectionPage>(page);
        state.copy = items && items->GetSelectedItem() != -1;
    }
    return state;
}

SendToStates EditCommands::SendToState(int16_t page) const {
    // The Art Work page's design, the mosaic's tiles, the selected portfolio
    // item, the presentation's picture: what each page holds to send.
    const modMain::DocumentPage* shown = services_.page(page);
    // The leading :: calls the free function; without it the name would find this member again. A
    // missing page counts as one without work.
    return ::SendToState(page, shown && shown->HasWork());
}

void EditCommands::Paste() {
    modMain::MainWindowServices& window = services_.window;
    // Lives until Paste returns, so the busy state covers both the reading of a file and the
    // import dialog, and ends on every way out.
    const modMain::BusyGuard busy(window);
    const std::optional<modMain::ClipboardPicture> taken = modMain::TakeClipboardPicture();
    if (!taken)
        return;
    // The picture taken directly serves when there is no file; otherwise the decoded file replaces
    // it below.
    platform::gui::Picture picture = taken->picture;
    if (taken->HasFile()) {
        // A large picture's file takes seconds to read, and another
        // program's a while to come over: both off the window's thread,
        // where Escape stops them. Read, stopped or refused, the line then
        // shows again what it showed.
        const std::string statusBefore = window.StatusText();
        // Tells three endings apart with failure: a picture was read, a reason is to be shown, or
        // neither, which is a cancelled job and ends without a message.
        std::optional<platform::gui::Picture> decoded;
        const std::optional<std::string> failure = modMain::ReasonWorkFailed([&] {
            decoded = modMain::RunForResult(
                          services_.jobs,
                          [&](modMain::JobSteps& steps) {
                              // The transfer asks through this callback whether to give up. The
                              // Check after it keeps a job stopped during the transfer from going
                              // on to decode the file.
                              const std::string file = taken->TakeFile([&steps] { return steps.Stopping(); });
                              steps.Check();
                              return pictureOfFile(steps, file, steps.Server(services_.server));
                          },
                          [](int) { return std::string("Reading the clipboard's picture..."); })
                          .Value();
        });
        // Put back before the failure is reported, so the reading text is gone from the line while
        // the message shows.
        window.SetStatusText(statusBefore);
        if (failure)
            modMain::ReportErrorWithReason(modMain::UnableToUsePicture, *failure);
        if (!decoded)
            return;
        picture = *decoded;
    }
    if (window.ImportPicture(picture, "Import from clipboard..."))
        window.SelectTab(GridDesignTab);
}

// Works on the Grid Design page whichever tab is shown. The argument is the direction: 0 steps
// back, and Redo passes 1 to step forward.
void EditCommands::Undo() {
    if (auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab)))
        grid->StepThruHistory(0);
}

void EditCommands::Redo() {
    if (auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab)))
        grid->StepThruHistory(1);
}

void EditCommands::Commit() {
    if (auto* art = modMain::PageAs<ArtWorkPageMembers>(services_.page(ArtWorkTab)))
        art->Commit();
}

void EditCommands::ColorPalette() { PickGridColor(services_.dialogColor()); }

// Color goes in as the dialog's starting colour and comes back as the chosen one. It is this
// function's own copy, so the caller's value does not change.
void EditCommands::PickGridColor(int32_t Color) {
    try {
        // A cancelled dialog changes nothing.
        if (!services_.window.ChooseColor(Color))
            return;
        if (auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab)))
            grid->SetColor(Color);
    } catch (const std::exception&) {
        // As the colour dialog's own failures: nothing to tell.
    }
}

// The status line is saved before the command runs, since composing or importing a picture may
// write to it. A tab returned means the target has taken the work and is shown; nothing returned
// means a quiet end on the same page. Commands therefore return a tab only after the target's own
// function has said yes.
void EditCommands::sent(const std::function<std::optional<int16_t>()>& command) {
    modMain::MainWindowServices& window = services_.window;
    const std::string statusBefore = window.StatusText();
    std::optional<int16_t> taken;
    try {
        taken = command();
    } catch (const std::exception&) {
        // The exception may have left the window busy, so that is ended first and the message
        // appears over a window that is enabled again.
        modMain::EndBusy(window);
        window.SetStatusText(statusBefore);
        modMain::ReportError(modMain::UnableToUsePicture);
        return;
    }
    if (taken)
        window.SelectTab(*taken);
    else
        window.SetStatusText(statusBefore);
}

// Empty in two cases, no picture on the page or a cancelled job, and callers treat both alike: the
// target is not touched.
std::optional<platform::gui::Picture> EditCommands::SentPicture(modMain::DocumentPage& page) {
    const std::optional<modMain::PictureWork> work = PagePictureWork(page);
    if (!work)
        return std::nullopt;
    return MadePagePicture(page, *work, services_.jobs, services_.window);
}

bool EditCommands::SentAsArtWork(int16_t tab, modMain::DocumentPage* page) const {
    if (tab == PortfolioTab) {
        const auto* items = modMain::PageAs<modMain::PortfolioSelectionPage>(page);
        return items && items->AsArtWork();
    }
    // Grid Design's picture is the one that does not count as art work; those of Art Work, Mosaic
    // and Presentation do.
    return tab != GridDesignTab;
}

void EditCommands::SendToGrid() {
    sent([this]() -> std::optional<int16_t> {
        int16_t tab = 0;
        modMain::DocumentPage* page = Shown(tab);
        // Two ways onto the grid: a design text is handed straight to TakePattern, while a picture
        // has to pass the import dialog, which the user can cancel. The shown tab decides which.
        const SendForm form = SendFormOf(tab, SendTarget::GridDesign);
        if (form == SendForm::DesignText) {
            // The design page reports a text that is no design itself.
            auto* grid = modMain::PageAs<GridPageMembers>(services_.page(GridDesignTab));
            if (grid && grid->TakePattern(patternOf(page)))
                return GridDesignTab;
            return std::nullopt;
        }
        if (form != SendForm::Picture || !page)
            return std::nullopt;
        const std::optional<platform::gui::Picture> picture = SentPicture(*page);
        if (picture && services_.window.ImportPicture(*picture, "Import from " + ImportSourceName(tab) + "..."))
            return GridDesignTab;
        return std::nullopt;
    });
}

void EditCommands::SendToArtWork() {
    sent([this]() -> std::optional<int16_t> {
        int16_t tab = 0;
        modMain::DocumentPage* page = Shown(tab);
        if (SendFormOf(tab, SendTarget::ArtWork) != SendForm::DesignText)
            return std::nullopt;
        const std::string text = patternOf(page);
        auto* effects = modMain::PageAs<ArtWorkPageMembers>(services_.page(ArtWorkTab));
        // Tested from left to right, so MakeArtWork runs only with a text and a page to take it.
        if (!text.empty() && effects && effects->MakeArtWork(text))
            return ArtWorkTab;
        return std::nullopt;
    });
}

void EditCommands::SendToMosaic() {
    sent([this]() -> std::optional<int16_t> {
        int16_t tab = 0;
        modMain::DocumentPage* page = Shown(tab);
        if (SendFormOf(tab, SendTarget::Mosaic) != SendForm::Picture || !page)
            return std::nullopt;
        const std::optional<platform::gui::Picture> picture = SentPicture(*page);
        auto* mosaic = modMain::PageAs<MosaicPageMembers>(services_.page(MosaicTab));
        // AddItem comes last in the test, so a cancelled picture adds no tile. The flag is read
        // from the source page, which is still the one shown.
        if (picture && mosaic && mosaic->AddItem(*picture, SentAsArtWork(tab, page)))
            return MosaicTab;
        return std::nullopt;
    });
}

void EditCommands::SendToPortfolio() {
    sent([this]() -> std::optional<int16_t> {
        int16_t tab = 0;
        modMain::DocumentPage* page = Shown(tab);
        if (SendFormOf(tab, SendTarget::Portfolio) != SendForm::PictureAndDesignText || !page)
            return std::nullopt;
        // The portfolio names the new item itself.
        auto* portfolio = modMain::PageAs<PortfolioPageMembers>(services_.page(PortfolioTab));
        // Text and picture travel together, so the item keeps its design. The picture comes
        // straight from the page and not through SentPicture, and the last argument is true only
        // for work from the Art Work page.
        if (portfolio && portfolio->AddItem(page->Workpicture(), patternOf(page), "", false, "", tab == ArtWorkTab))
            return PortfolioTab;
        return std::nullopt;
    });
}

void EditCommands::SendToPresentation() {
    sent([this]() -> std::optional<int16_t> {
        int16_t tab = 0;
        modMain::DocumentPage* page = Shown(tab);
        if (SendFormOf(tab, SendTarget::Presentation) != SendForm::Picture || !page)
            return std::nullopt;
        const std::optional<platform::gui::Picture> picture = SentPicture(*page);
        auto* presentation = modMain::PageAs<PresentationPageMembers>(services_.page(PresentationTab));
        // Tested before either setter runs, so a cancelled picture leaves the presentation's flag
        // and picture alone.
        if (!picture || !presentation)
            return std::nullopt;
        // The page frames the picture as a job; stopped, it goes back to
        // what it held, the art-work flag too.
        presentation->setAsArtWork(SentAsArtWork(tab, page));
        presentation->setWorkpicture(*picture);
        // Apply works on the flag and picture just set, so it has to follow both. When it returns
        // false the shown tab stays in front.
        if (presentation->Apply())
            return PresentationTab;
        return std::nullopt;
    });
}

// There is no default branch, so a value outside the enumeration does nothing.
void EditCommands::SendTo(SendTarget target) {
    switch (target) {
    case SendTarget::GridDesign: SendToGrid(); break;
    case SendTarget::ArtWork: SendToArtWork(); break;
    case SendTarget::Mosaic: SendToMosaic(); break;
    case SendTarget::Portfolio: SendToPortfolio(); break;
    case SendTarget::Presentation: SendToPresentation(); break;
    }
}
