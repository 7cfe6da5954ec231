/*
 * Carries out the portfolio commands by asking the services for the page each time and casting it
 * to the roles a command needs; without them the command does nothing. New and Open may discard a
 * portfolio, so both go through MayReplaceDocument, with SavePortfolioDocument as the way to save
 * first. A replacement then sets the name, clears the dirty flag and selects the tab, in that
 * order.
 */
#include "app/PortfolioCommands.h"

#include "app/DocumentDialogs.h"
#include "app/PrintingService.h"
#include "app/UnsavedChanges.h"
#include "core/model/clsMemMan.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"

using modMain::PortfolioTab;

namespace {

// The message number for a failed save; the reason goes with it as an argument.
constexpr int16_t UnableToSavePortfolio = 120;

} // namespace

PortfolioCommands::PortfolioCommands(Services services) : services_(std::move(services)) {}

modMain::DocumentPage* PortfolioCommands::Page() const { return services_.page(PortfolioTab); }

void PortfolioCommands::NewPortfolio() {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return;
    // Asked before anything is cleared: a false answer returns with the items, the name and the
    // dirty flag as they were.
    if (!MayReplaceDocument(modMain::PageAs<modMain::UnsavedDocumentPage>(Page()),
                            [this] { return SavePortfolioDocument(); }))
        return;
    portfolio->ClearPortfolio();
    document->SetPortfolioName("");
    // Comes after the clear and the new name, so the portfolio ends up unchanged whatever those
    // two do to the flag.
    portfolio->setDirty(false);
    services_.window.SelectTab(PortfolioTab);
}

void PortfolioCommands::OpenPortfolio() {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return;
    if (!MayReplaceDocument(modMain::PageAs<modMain::UnsavedDocumentPage>(Page()),
                            [this] { return SavePortfolioDocument(); }))
        return;
    // The page reads the file, in a job the user may stop, and is shown once
    // it holds it: a refused or cancelled open leaves the page shown, and
    // the focus, as they were.
    const std::string name = services_.dialogs.OpenPortfolio("Open portfolio");
    // An empty name means that no file was chosen.
    if (!name.empty())
        OpenPortfolioFromFile(name);
}

// Does not ask about unsaved changes: a caller has to do that first, as OpenPortfolio does. The
// document role is tested before the file is read, so no file is loaded whose name could not then
// be set. The false asks for a replacement, where MergePortfolios passes true.
void PortfolioCommands::OpenPortfolioFromFile(const std::string& path) {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document || !portfolio->OpenPortfolioFile(path, false))
        return;
    document->SetPortfolioName(path);
    portfolio->setDirty(false);
    services_.window.SelectTab(PortfolioTab);
}

// A null portfolio is ignored before the tab changes. Name and dirty flag are not set here.
void PortfolioCommands::SetPortfolio(std::shared_ptr<clsMemMan> portfolio) {
    auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    if (!document || !portfolio)
        return;
    services_.window.SelectTab(PortfolioTab);
    document->SetPortfolio(*portfolio);
}

// AsName is handed to the dialog, and the path it returns is the one written. True means the file
// was written; the dirty flag is left to SavePortfolioDocument.
bool PortfolioCommands::SavePortfolio(const std::string& AsName) {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return false;
    const std::string path = services_.dialogs.SavePortfolio(AsName);
    if (path.empty())
        return false;
    // Gathered and written in the page's job.
    const platform::Outcome<> saved = portfolio->SavePortfolioFile(path);
    if (!saved) {
        // A save the user stopped writes nothing and says nothing.
        if (!saved.IsCancelled())
            modMain::ReportError(UnableToSavePortfolio, {saved.Reason()});
        return false;
    }
    // Set only after the write, so a failed or stopped save keeps the old name.
    document->SetPortfolioName(path);
    return true;
}

// False covers a dismissed dialog, a stop and a failure alike, and in each case the dirty flag
// stays as it was.
bool PortfolioCommands::SavePortfolioDocument() {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    if (!portfolio || !SavePortfolio(portfolio->PortfolioName()))
        return false;
    portfolio->setDirty(false);
    return true;
}

void PortfolioCommands::MergePortfolios() {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    if (!portfolio)
        return;
    const std::string name = services_.dialogs.OpenPortfolio("Merge portfolios");
    // Merging keeps the present items, so there is no question about unsaved changes, and the name
    // is not replaced.
    if (!name.empty() && portfolio->OpenPortfolioFile(name, true))
        services_.window.SelectTab(PortfolioTab);
}

void PortfolioCommands::DeleteItem() {
    if (auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page()))
        portfolio->DeleteItem(-1);
}

void PortfolioCommands::PrintPortfolio() {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    // The page is tested first, so the printer is not reached for when there is nothing to print
    // from.
    if (portfolio && PrintingReached(services_.printer.dlgPrinter().Reach(services_.jobs)))
        portfolio->PrintPortfolio();
}

void PortfolioCommands::ThumbSize(int16_t index) {
    auto* portfolio = modMain::PageAs<PortfolioPageMembers>(Page());
    // Valid sizes are 0 to 3; for 4 or -1 not even the tab changes.
    if (!portfolio || index < 0 || index > 3)
        return;
    services_.window.SelectTab(PortfolioTab);
    portfolio->setThumbSize(index);
}

PortfolioCommands::MenuEnabling PortfolioCommands::PortfolioMenuEnabling() const {
    const auto* selection = modMain::PageAs<modMain::PortfolioSelectionPage>(Page());
    const bool items = HasItems();
    // Without a page all three are false. An index of -1 means no item is selected, while item 0
    // enables deletion.
    return {.deleteItem = selection && selection->GetSelectedItem() != -1, .merge = items, .print = items};
}

bool PortfolioCommands::HasItems() const {
    const auto* document = modMain::PageAs<modMain::PortfolioDocumentPage>(Page());
    return document && document->Items() > 0;
}
