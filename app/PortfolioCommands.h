#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DocumentDialogs;
class clsMemMan;

namespace modMain {
class DocumentPage;
class Jobs;
class MainWindowPages;
class MainWindowPrinter;
} // namespace modMain

// The main window's commands for the portfolio of the Portfolio page: New,
// Open, Save and Merge, deleting the selected item, printing and the
// thumbnail size, and the store that start-up hands over. Menu items, page
// events and the thumbnail-size drop-down run the same commands, so each
// checks what it needs itself. Without a Portfolio page every command does
// nothing.
class PortfolioCommands {
public:
    struct Services {
        modMain::MainWindowPages& window;
        // The program's printer, reached before Print Portfolio in a job.
        modMain::MainWindowPrinter& printer;
        modMain::Jobs& jobs;
        // The page of a tab (PageTab); nullptr for none.
        std::function<modMain::DocumentPage*(int16_t tab)> page;
        DocumentDialogs& dialogs;
    };

    explicit PortfolioCommands(Services services);

    // Empties the portfolio, untitled, after the unsaved-changes question.
    void NewPortfolio();
    // Asks for a portfolio file after the unsaved-changes question and has
    // the Portfolio page open it (the page reads and checks the file); only a
    // portfolio that was opened names the page, clears its unsaved changes
    // and is shown (a cancel or a refused file leaves every page, and the
    // page shown, as they were).
    void OpenPortfolio();
    // The same without the question and the dialog (start-up with a
    // portfolio file): the page named after the file once it opened it, so
    // that Save proposes that name.
    void OpenPortfolioFromFile(const std::string& path);
    // Start-up with a store (a path that names no file gives an empty one):
    // shows the Portfolio page with the store's items.
    void SetPortfolio(std::shared_ptr<clsMemMan> portfolio);
    // Writes the page's items to a portfolio file asked for in the "Save
    // portfolio" dialog, which proposes AsName, and names the page after it.
    // True only when the file was written: items that cannot be gathered or
    // a failed write are message 120 with the reason, and write nothing.
    bool SavePortfolio(const std::string& AsName);
    // Save portfolio (File menu, the page's Save event, the unsaved-changes
    // question): SavePortfolio under the portfolio's name, which then has no
    // unsaved changes; true when written.
    bool SavePortfolioDocument();
    // Has the Portfolio page add the items of a portfolio file asked for in
    // the "Merge portfolios" dialog, and shows the page once it has; the
    // portfolio keeps its name and has unsaved changes.
    void MergePortfolios();
    // Deletes the selected item; nothing when none is selected.
    void DeleteItem();
    void PrintPortfolio();
    // Shows the Portfolio page with thumbnails of size 0 to 3 (75, 100, 150
    // or 250 pixels).
    void ThumbSize(int16_t index);

    // The Portfolio menu's items as it opens, whatever page is shown.
    struct MenuEnabling {
        bool deleteItem = false;
        bool merge = false;
        bool print = false;
    };
    MenuEnabling PortfolioMenuEnabling() const;
    // Save > "Portfolio...": the portfolio has items.
    bool HasItems() const;

private:
    modMain::DocumentPage* Page() const;

    Services services_;
};
