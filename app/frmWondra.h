#pragma once

#include "app/DocumentMenus.h"
#include "app/EditMenu.h"
#include "app/FileMenu.h"
#include "app/MarkStamp.h"
#include "app/PageEvents.h"
#include "app/PageTable.h"
#include "app/ProgramEnd.h"
#include "app/SplashTiming.h"
#include "app/frmSplash.h"
#include "core/ui/HelpOpener.h"
#include "core/ui/MainWindowServices.h"
#include "core/ui/UserInput.h"
#include "platform/gui/UrlOpener.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

class CornerPicture;
class DocumentDialogs;
class Dozudor;
class DropDownMenus;
class EditCommands;
class FileCommands;
class FileDialogSeam;
class HelpMenu;
class MenuStates;
class MosaicCommands;
class PictureImport;
class PortfolioCommands;
class PresentationCommands;
class QAction;
class QMenu;
class ToolsMenu;
class ViewMenu;
class WondraSurface;
class ZbTabStrip;
class ZbstatusBar;
class ZbtoolBar;
class ddMenu;
struct WindowFrame;

// The program's main window "Tesselo!": the page tab strip over the three
// tool bars that the shown page programs for itself, the five pages between
// the bars with rounded corners, the status line, the drop-down menus and the
// menu bar. It serves the pages and the core through MainWindowServices and
// reaches the pages only through the page contract.
//
// Loading (Show) runs the start-up: busy state, settings, size, tab strip,
// the Grid Design page, the splash wait and the display checks. Closing asks
// every page whether the program may end, writes the settings and ends the
// program through the terminator.
//
// Geometry is the platform's: twips through platform/gui/Screen.h. The
// bars, corners and pages are placed by LayoutPages at every resize and page
// switch, not by Qt layouts.
class frmWondra : public QMainWindow, public modMain::MainWindowServices {
    Q_OBJECT

public:
    // What the window is made with: the program's own parts by default;
    // tests put fakes in their place. A terminator must be given.
    struct Environment {
        PageFactories pages = ProgramPages();
        // What each page's events run, fitting the pages' classes; the
        // program's pages' by default.
        std::function<PageEventRoutes(int16_t tab, const PageEventCommands& run)> pageEvents = PageEventTable;
        SplashTiming timing = SystemSplashTiming();
        Terminator terminate;
        std::shared_ptr<modMain::HelpOpener> help = std::make_shared<modMain::NoHelp>();
        // The file dialog and the program's printer; none given: the
        // platform's.
        std::shared_ptr<FileDialogSeam> fileDialog;
        std::shared_ptr<modMain::ProgramPrinter> printer;
        std::shared_ptr<platform::gui::UrlOpener> urls = std::make_shared<platform::gui::DesktopUrlOpener>();
        SplashFade splashFade;
        // How the pages and the window's own commands reach the image
        // server: the program's by default.
        modMain::ImageServers imageServers;
    };

    explicit frmWondra(Environment environment);
    ~frmWondra() override;

    // Busy state: disables the window's menus and client area (pages, bars,
    // drop-downs), not the window itself, so that a dialog of the window
    // made before the busy state began still takes input while it lasts.
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool enabled) override;
    int16_t MousePointer() const override { return mousePointer_; }
    void SetMousePointer(int16_t pointer) override;

    // Documents, opened on the pages that hold them by the file and document
    // commands, which report their own failures.
    void OpenDesignFromFile(const std::string& Design) override;
    void OpenMosaicFromFile(const std::string& Mosaic) override;
    void OPenPresentationFromFile(const std::string& Presentation) override;
    void OpenPortfolioFromFile(const std::string& Portfolio) override;
    void SetPortfolio(std::shared_ptr<clsMemMan> portfolio) override;

    // Loads the window the first time (start-up), then shows it; false, and
    // the window stays hidden, when the start-up ended the program.
    bool Show() override;
    void SelectTab(int32_t TabNumber) override;
    void SetPortfolioDeleteEnabled(bool enabled) override;
    // The page of a tab (PageTab 0 to 4: Grid1, efx1, Mosaic1, Portfolio1,
    // Presentation1).
    modMain::DocumentPage& Page(int16_t tab) const override { return *pages_.at(static_cast<size_t>(tab)); }

    modMain::ProgramPrinter& dlgPrinter() override { return *printer_; }
    void ShowWallpaperDialog(const platform::gui::Picture& workpicture, bool smooth) override;

    // Portfolio files chosen in the window's open dialog; the Portfolio
    // page's items.
    std::string ChoosePortfolio(const std::string& PortfolioCaption) override;
    int32_t PortfolioItems() override;
    modMain::PortfolioWork PagePortfolio() override;
    // The mark picture of ilWatermarks under the key.
    platform::gui::Picture MarkStamp(const std::string& key) const override { return ilWatermarks.Item(key); }

    bool IsMinimized() const override { return isMinimized(); }
    void Restore() override { showNormal(); }
    void BringToFront() override;

    // Setting it repaints the status line before it returns.
    std::string StatusText() const override;
    void SetStatusText(const std::string& text) override;
    QWidget* StatusLine() const override;

    modMain::ToolBar& ToolTop() override;
    modMain::ToolBar& ToolLeft() override;
    modMain::ToolBar& ToolRight() override;

    // "#aaaaaa" once the start-up has set it, 0 before.
    int32_t GridLineColor() const override { return gridLineColor_; }

    // The colour dialog of the one colour component, Dozudor1.
    bool ChooseColor(int32_t& color) override;
    void SetColorDialogCaption(const std::string& Caption) override;

    // Places the picture on the Grid Design page through the import dialog.
    bool ImportPicture(const platform::gui::Picture& picture, const std::string& caption) override;
    // The Grid Design page's "New grid" dialog, without making the grid.
    bool AskNewGrid(int16_t& GridWidth, int16_t& GridHeight, int32_t& CurrentColor) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void MakeControls();
    void MakeMenus();
    void MakeColorDialog();
    // Each page on one page context: the window's roles, the colour
    // dialog's palette and the window's jobs.
    void MakePages(const PageFactories& factories);
    void MakeFileCommands();
    void MakeEditCommands();
    void MakeDocumentCommands();
    void MakeDropDownMenus();
    // Each page event to its command (app/PageEvents.h).
    void RoutePageEvents(const Environment& environment);
    void ConnectHandlers();

    void StartUp();
    void LoadSettings();
    void SaveSettings();
    void End(int exitCode);

    void PageSwitch(int16_t Index);
    // Hides every drop-down menu that is visible.
    void HideDDmenus();
    // Colour schemes (0 to 2; any other number is kept, but the bars keep
    // their colours and no scheme is checked): app/ColorSchemes.h.
    void ApplyColorScheme(int32_t Scheme);
    void ToolTopClick(int16_t Index);
    void ToolLeftClick(int16_t Index);
    bool ClosesDropDowns(const QWidget* focused) const;
    // The menu items follow the pages' announcements (MenuStates) and the
    // page switch; Paste follows the clipboard (EditMenu).
    void MakeMenuStates();
    // The items that depend on the shown page; with them, those of the
    // documents whatever page is shown.
    void UpdateShownPageMenus();
    void UpdatePageMenus();

    void AlignBars();
    void LayoutPages();
    // The frame round the pages, as the layout and the colour scheme visit it.
    WindowFrame Frame() const;
    void CopySchemeColors();
    std::array<ddMenu*, 5> DropDowns() const;
    template <typename Capability>
    Capability* PageAs(int16_t tab) const {
        return modMain::PageAs<Capability>(pages_[static_cast<size_t>(tab)].get());
    }

    // The window's controls and menus, each named as here (tests find them
    // by name).
    ZbTabStrip* ZbTabStrip1;
    ZbtoolBar* ToolTopBar;
    ZbtoolBar* ToolLeftBar;
    ZbtoolBar* ToolRightBar;
    ZbstatusBar* ZbstatusBar1;
    CornerPicture* picTopLeft;
    CornerPicture* picTopRight;
    CornerPicture* picBottomRight;
    CornerPicture* picBottomLeft;
    ddMenu* ddMenuMove;
    ddMenu* ddMenuWondra;
    ddMenu* ddMenuGridSize;
    ddMenu* ddMenuShowGrid;
    ddMenu* ddMenuThumbSize;
    // The menu bar, in order.
    QMenu* mnuFile;
    QMenu* mnuEdit;
    QMenu* mnuMosaic;
    QMenu* mnuPortfolio;
    QMenu* mnuPresentation;
    QMenu* mnuTools;
    QMenu* mnuView;
    QMenu* mnuHelp;
    // "Delete portfolio item", enabled on the Portfolio page only.
    QAction* mnuPortfolioDelete;
    // The items of the menus and what runs them.
    // Made with their commands, after the window's controls.
    std::optional<FileMenu> fileMenu_;
    std::optional<EditMenu> editMenu_;
    std::optional<MosaicMenu> mosaicMenu_;
    std::optional<PortfolioMenu> portfolioMenu_;
    std::optional<PresentationMenu> presentationMenu_;
    ToolsMenu* toolsMenu_;
    ViewMenu* viewMenu_;
    HelpMenu* helpMenu_;

    SplashTiming timing_;
    Terminator terminate_;
    std::shared_ptr<modMain::HelpOpener> help_;
    std::shared_ptr<platform::gui::UrlOpener> urls_;
    SplashFade splashFade_;
    modMain::ImageServers imageServers_;

    WondraSurface* surface_;
    // How the pages, their dialogs and the window's commands run long work.
    modMain::WindowJobs jobs_{this, this};
    std::array<std::unique_ptr<modMain::DocumentPage>, modMain::PageCount> pages_;
    modMain::DocumentPage* currentPage_ = nullptr;

    bool loaded_ = false;
    bool ended_ = false;
    bool layingOut_ = false;
    bool enabled_ = true;
    std::unique_ptr<modMain::InputShield> busyShield_; // while not enabled
    // A close that came while the window was busy, kept for the end of the
    // busy state.
    bool closeWhenIdle_ = false;
    int16_t mousePointer_ = modMain::DefaultPointer;
    int32_t colorSchemeIndex_ = 0;
    int32_t gridLineColor_ = 0;
    int32_t helpContextId_ = 0;
    // The one colour dialog and current palette of the run.
    std::unique_ptr<Dozudor> Dozudor1;
    // The mark pictures, the file dialog, the printer and the commands on
    // them.
    MarkPictures ilWatermarks;
    std::shared_ptr<FileDialogSeam> fileDialog_;
    std::shared_ptr<modMain::ProgramPrinter> printer_;
    std::unique_ptr<DocumentDialogs> dlgFile_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<MosaicCommands> mosaicCommands_;
    std::unique_ptr<PortfolioCommands> portfolioCommands_;
    std::unique_ptr<PresentationCommands> presentationCommands_;
    std::unique_ptr<DropDownMenus> dropDownMenus_;
    std::unique_ptr<PictureImport> pictureImport_;
    std::unique_ptr<EditCommands> editCommands_;
    SaveMenuStates saveMenuStates_;
    std::unique_ptr<MenuStates> menuStates_;
};
