#include "app/PortfolioCommands.h"

#include "app/DocumentDialogs.h"
#include "app/UnsavedChanges.h"
#include "core/model/clsMemMan.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/MainWindowRoles.h"
#include "core/ui/modMainMessages.h"
#include "mosaic/PortfolioPageMembers.h"

using modMain::PortfolioTab;

namespace {

constexpr int16_t UnableToSavePortfolio = 120;

template <typename Capability>
Capability* as(modMain::DocumentPage* page) {
    return dynamic_cast<Capability*>(page);
}

} // namespace

PortfolioCommands::PortfolioCommands(Services services) : services_(std::move(services)) {}

modMain::DocumentPage* PortfolioCommands::Page() const { return services_.page(PortfolioTab); }

void PortfolioCommands::NewPortfolio() {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    auto* document = as<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return;
    if (!MayReplaceDocument(as<modMain::UnsavedDocumentPage>(Page()), [this] { return SavePortfolioDocument(); }))
        return;
    portfolio->ClearPortfolio();
    document->SetPortfolioName("");
    portfolio->setDirty(false);
    services_.window.SelectTab(PortfolioTab);
}

void PortfolioCommands::OpenPortfolio() {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    auto* document = as<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return;
    if (!MayReplaceDocument(as<modMain::UnsavedDocumentPage>(Page()), [this] { return SavePortfolioDocument(); }))
        return;
    clsMemMan store;
    std::string name;
    if (!services_.dialogs.GetPortfolio(store, name, "Open portfolio", true))
        return;
    services_.window.SelectTab(PortfolioTab);
    if (!portfolio->OpenPortfolio(store, false))
        return;
    document->SetPortfolioName(name);
    portfolio->setDirty(false);
}

void PortfolioCommands::SetPortfolio(std::shared_ptr<clsMemMan> portfolio) {
    auto* document = as<modMain::PortfolioDocumentPage>(Page());
    if (!document || !portfolio)
        return;
    services_.window.SelectTab(PortfolioTab);
    document->SetPortfolio(*portfolio);
}

bool PortfolioCommands::SavePortfolio(const std::string& AsName) {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    auto* document = as<modMain::PortfolioDocumentPage>(Page());
    if (!portfolio || !document)
        return false;
    const std::string path = services_.dialogs.SavePortfolio(AsName);
    if (path.empty())
        return false;
    std::string reason;
    const std::shared_ptr<clsMemMan> store = portfolio->GatherPortfolio(reason);
    if (!store) {
        modMain::ReportError(UnableToSavePortfolio, {reason});
        return false;
    }
    if (!store->Cache(path)) {
        modMain::ReportError(UnableToSavePortfolio, {store->ErrorText()});
        return false;
    }
    document->SetPortfolioName(path);
    return true;
}

bool PortfolioCommands::SavePortfolioDocument() {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    if (!portfolio || !SavePortfolio(portfolio->PortfolioName()))
        return false;
    portfolio->setDirty(false);
    return true;
}

void PortfolioCommands::MergePortfolios() {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    if (!portfolio)
        return;
    clsMemMan store;
    std::string name;
    if (!services_.dialogs.GetPortfolio(store, name, "Merge portfolios", true))
        return;
    services_.window.SelectTab(PortfolioTab);
    portfolio->OpenPortfolio(store, true);
}

void PortfolioCommands::DeleteItem() {
    if (auto* portfolio = as<PortfolioPageMembers>(Page()))
        portfolio->DeleteItem(-1);
}

void PortfolioCommands::PrintPortfolio() {
    if (auto* portfolio = as<PortfolioPageMembers>(Page()))
        portfolio->PrintPortfolio();
}

void PortfolioCommands::ThumbSize(int16_t index) {
    auto* portfolio = as<PortfolioPageMembers>(Page());
    if (!portfolio || index < 0 || index > 3)
        return;
    services_.window.SelectTab(PortfolioTab);
    portfolio->setThumbSize(index);
}

PortfolioCommands::MenuEnabling PortfolioCommands::PortfolioMenuEnabling() const {
    const auto* selection = as<modMain::PortfolioSelectionPage>(Page());
    const bool items = HasItems();
    return {.deleteItem = selection && selection->GetSelectedItem() != -1, .merge = items, .print = items};
}

bool PortfolioCommands::HasItems() const {
    const auto* document = as<modMain::PortfolioDocumentPage>(Page());
    return document && document->Items() > 0;
}
