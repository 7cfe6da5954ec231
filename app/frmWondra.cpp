/*
 * Builds the program's main window and joins its parts: one page per tab, the tool bars, the
 * status bar, the menus and the command objects. The constructor makes these in a fixed order,
 * since later steps use what earlier ones made, and most hand-overs are callbacks that look up the
 * page, tab or command when they are called. A tab choice runs PageSwitch, which makes one page
 * current, shows it, initialises it and brings the menus in line. Tool bar clicks go to the page
 * of the selected tab, and requests from the pages go to the command objects. Show runs StartUp
 * once, and a close passes through closeEvent to End. The flags enabled_, ended_ and
 * closeWhenIdle_ decide what a close may do in between.
 */
#include "app/frmWondra.h"

#include "app/ColorSchemes.h"
#include "app/ControlNames.h"
#include "app/CornerPicture.h"
#include "app/DisplayCheck.h"
#include "app/DocumentDialogs.h"
#include "app/DropDownMenus.h"
#include "app/EditCommands.h"
#include "app/FileCommands.h"
#include "app/HelpMenu.h"
#include "app/MenuItem.h"
#include "app/MenuStates.h"
#include "app/MosaicCommands.h"
#include "app/PageEvents.h"
#include "app/PageFrameLayout.h"
#include "app/PictureImport.h"
#include "app/PortfolioCommands.h"
#include "app/PresentationCommands.h"
#include "app/ProgramPrinter.h"
#include "app/ToolsMenu.h"
#include "app/ViewMenu.h"
#include "app/WindowFrame.h"
#include "app/WondraSettings.h"
#include "app/frmWallpaper.h"
#include "core/services/modMainSettings.h"
#include "core/ui/HelpFile.h"
#include "core/ui/WindowServices.h"
#include "core/ui/modMainMessages.h"
#include "grid/Dozudor.h"
#include "grid/frmPatternDefine.h"
#include "platform/ProgramFolder.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/NamedFont.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/GuardedApplication.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/ZbstatusBar.h"
#include "widgets/ZbtoolBar.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <utility>

using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PageCount;
using modMain::PortfolioTab;
using modMain::PresentationTab;

// The window's client area, the surface under the bars and pages: it hands
// its resizes and the pointer's moves over its own surface to the window.
class WondraSurface : public QWidget {
public:
    explicit WondraSurface(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        // Without tracking, Qt sends moves only while a mouse button is held, and a pointer just
        // passing over the surface would not be reported.
        setMouseTracking(true);
    }

    // Both callbacks may be empty: they are set as the last step of the window's construction and
    // cleared first in its destruction, so each event handler tests its own before calling it.
    std::function<void()> resized;
    std::function<void()> pointerMoved;

protected:
    void resizeEvent(QResizeEvent*) override {
        if (resized)
            resized();
    }
    // Qt passes a move that a child widget ignores up to its parent, so a move arriving here may
    // still have been over a control.
    void mouseMoveEvent(QMouseEvent* event) override {
        // Only over the window's own surface, not over a control on it.
        if (pointerMoved && !childAt(event->position().toPoint()))
            pointerMoved();
    }
};

namespace {

// Closing asks the pages in tab order.
constexpr std::array<int16_t, PageCount> ClosingOrder{GridDesignTab, ArtWorkTab, MosaicTab, PortfolioTab,
                                                      PresentationTab};

} // namespace

// The order of the Make steps matters. MakePages hands out *Dozudor1, so the colour dialog comes
// first; MakeDocumentCommands uses dlgFile_ and fileMenu_ from MakeFileCommands; MakeMenuStates
// walks the finished pages. The handlers are connected last, when everything they reach exists.
// Several fields of environment are moved from in the initialisers, so the body reads only pages
// and pageEvents from it.
frmWondra::frmWondra(Environment environment)
    : timing_(std::move(environment.timing)), terminate_(std::move(environment.terminate)),
      help_(std::move(environment.help)), urls_(std::move(environment.urls)),
      splashFade_(std::move(environment.splashFade)), imageServers_(std::move(environment.imageServers)),
      ilWatermarks(MarkPictures::ProgramMarks()),
      fileDialog_(environment.fileDialog ? environment.fileDialog : std::make_shared<QtFileDialog>()),
      printer_(environment.printer ? environment.printer
                                   : std::make_shared<QtProgramPrinter>(
                                         [files = fileDialog_](const std::string& proposed, QWidget* owner) {
                                             // The callback holds its own copy of the shared file
                                             // dialog, which thus lives as long as the printer
                                             // does. It reads fileDialog_ while the members are
                                             // being initialised, so that member has to be
                                             // declared before printer_.
                                             return DocumentDialogs(*files, owner).PrintToFile(proposed);
                                         })) {
    setWindowTitle(QStringLiteral("Tesselo!"));
    setFont(platform::gui::formFont());
    MakeControls();
    MakeMenus();
    MakeColorDialog();
    MakePages(environment.pages);
    MakeFileCommands();
    MakeEditCommands();
    MakeDocumentCommands();
    MakeDropDownMenus();
    RoutePageEvents(environment);
    MakeMenuStates();
    CopySchemeColors();
    ConnectHandlers();
}

frmWondra::~frmWondra() {
    // The focus leaves the controls, and the surface may resize, while they
    // go: no handler of this window may run then.
    disconnect(qApp, nullptr, this, nullptr);
    // These two are plain std::function callbacks, not Qt connections, so the disconnect above
    // does not reach them and they are emptied by hand.
    surface_->resized = nullptr;
    surface_->pointerMoved = nullptr;
    // A borrowed pointer into pages_, cleared before the page it points to is destroyed.
    currentPage_ = nullptr;
    // The pages go before the surface that hosts their widgets.
    for (auto& page : pages_)
        page.reset();
}

// Every control here is a child of surface_, not of the window itself. This lets SetEnabled shut
// off all of them, and the pages, through the one surface. DropDowns() reads the five drop-down
// members, so the loops over it come after all five have been made.
void frmWondra::MakeControls() {
    surface_ = new WondraSurface(this);
    setCentralWidget(surface_);

    ZbTabStrip1 = new ZbTabStrip(surface_);
    ZbTabStrip1->setFont(platform::gui::formFont());

    ToolTopBar = new ZbtoolBar(surface_);
    ToolTopBar->setFromDirection(1);
    ToolLeftBar = new ZbtoolBar(surface_);
    ToolLeftBar->setGoesDown(true);
    ToolLeftBar->setFromDirection(4);
    ToolRightBar = new ZbtoolBar(surface_);
    ToolRightBar->setGoesDown(true);
    ToolRightBar->setFromDirection(5);
    for (ZbtoolBar* bar : {ToolTopBar, ToolLeftBar, ToolRightBar})
        bar->setColorScheme(0);

    ZbstatusBar1 = new ZbstatusBar(surface_);
    ZbstatusBar1->setColorScheme(0);
    ZbstatusBar1->setFromDirection(5);

    picTopLeft = new CornerPicture(surface_);
    picTopRight = new CornerPicture(surface_);
    picBottomRight = new CornerPicture(surface_);
    picBottomLeft = new CornerPicture(surface_);

    ddMenuMove = new ddMenu(surface_);
    ddMenuWondra = new ddMenu(surface_);
    ddMenuGridSize = new ddMenu(surface_);
    ddMenuShowGrid = new ddMenu(surface_);
    ddMenuThumbSize = new ddMenu(surface_);
    for (ddMenu* dropDown : DropDowns())
        dropDown->hide();
    NameControls({
        {ZbTabStrip1, "ZbTabStrip1"},
        {ToolTopBar, "ToolTopBar"},
        {ToolLeftBar, "ToolLeftBar"},
        {ToolRightBar, "ToolRightBar"},
        {ZbstatusBar1, "ZbstatusBar1"},
        {picTopLeft, "picTopLeft"},
        {picTopRight, "picTopRight"},
        {picBottomRight, "picBottomRight"},
        {picBottomLeft, "picBottomLeft"},
        {ddMenuMove, "ddMenuMove"},
        {ddMenuWondra, "ddMenuWondra"},
        {ddMenuGridSize, "ddMenuGridSize"},
        {ddMenuShowGrid, "ddMenuShowGrid"},
        {ddMenuThumbSize, "ddMenuThumbSize"},
    });
}

void frmWondra::MakeMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = bar->addMenu(QStringLiteral("File"));
    mnuEdit = bar->addMenu(QStringLiteral("Edit"));
    mnuMosaic = bar->addMenu(QStringLiteral("Mosaic"));
    mnuPortfolio = bar->addMenu(QStringLiteral("Portfolio"));
    mnuPresentation = bar->addMenu(QStringLiteral("Presentation"));
    mnuTools = bar->addMenu(QStringLiteral("Tools"));
    mnuView = bar->addMenu(QStringLiteral("View"));
    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    for (QMenu* menu : {mnuFile, mnuEdit, mnuMosaic, mnuPortfolio, mnuPresentation, mnuTools, mnuView, mnuHelp})
        connect(menu, &QMenu::aboutToShow, this, &frmWondra::HideDDmenus);

    mnuPortfolioDelete = mnuPortfolio->addAction(QStringLiteral("Delete portfolio item"));
    // Disabled until PageSwitch finds the Portfolio tab chosen; SetPortfolioDeleteEnabled can also
    // change it.
    mnuPortfolioDelete->setEnabled(false);
    NameControls({
        {mnuFile, "mnuFile"},
        {mnuEdit, "mnuEdit"},
        {mnuMosaic, "mnuMosaic"},
        {mnuPortfolio, "mnuPortfolio"},
        {mnuPresentation, "mnuPresentation"},
        {mnuTools, "mnuTools"},
        {mnuView, "mnuView"},
        {mnuHelp, "mnuHelp"},
        {mnuPortfolioDelete, "mnuPortfolioDelete"},
    });
    // The pages do not exist yet, as MakePages runs later, so the menu gets a lookup instead of a
    // page. This lookup makes no range test of its own, unlike the ones given to the file, edit
    // and document commands, which return null for an unknown tab.
    viewMenu_ = new ViewMenu(*mnuView, {.page = [this](int16_t tab) { return &Page(tab); },
                                        .shownTab = [this] { return ZbTabStrip1->SelectedTab(); },
                                        .applyColorScheme = [this](int32_t scheme) { ApplyColorScheme(scheme); }});
    helpMenu_ = new HelpMenu(*mnuHelp, *this,
                             {*help_, *urls_, jobs_, [this] { return ToolTopBar->ColorScheme(); }, splashFade_});
    // Tests reach its About box and its hidden News command by this name.
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
}

void frmWondra::MakeColorDialog() {
    Dozudor1 = std::make_unique<Dozudor>(this, ColorPickerServices{.help = help_.get(), .busy = this});
    Dozudor1->setColor(0xFFFFFF);
    Dozudor1->setCaption("Palette Wondra!");
    Dozudor1->setPaletteExtension("Zbpal");
    Dozudor1->setCancelError(false);
}

// The factory at each position makes the page of the tab with that number, so the factories must
// stand in tab order. The context refers to the window, its palette and its jobs, so Dozudor1 has
// to exist by now.
void frmWondra::MakePages(const PageFactories& factories) {
    // What every page knows of the window.
    const modMain::PageContext context{
        .window = *this, .palette = *Dozudor1, .jobs = jobs_, .imageServers = imageServers_};
    for (size_t tab = 0; tab < pages_.size(); ++tab) {
        pages_[tab] = factories[tab](context);
        QWidget& page = pages_[tab]->PageWidget();
        page.setParent(surface_); // hidden until its tab is chosen
        // Reparenting alone would leave the page to appear together with the surface. An explicit
        // hide keeps it out of sight until PageSwitch shows it.
        page.hide();
    }
    // The drop-downs open over the pages.
    for (ddMenu* dropDown : DropDowns())
        dropDown->raise();
}

void frmWondra::MakeFileCommands() {
    // Made before the command objects, since these and the document commands are given *dlgFile_
    // by reference.
    dlgFile_ = std::make_unique<DocumentDialogs>(*fileDialog_, this);
    // The page lookup answers null for a tab outside 0 to PageCount - 1. SelectTab can ask the
    // strip for tab -1, so the commands must be ready for having no page. Exit goes through
    // close(), so leaving by the menu asks about unsaved work just as closing the window does.
    fileCommands_ = std::make_unique<FileCommands>(FileCommands::Services{
        .window = *this,
        .jobs = jobs_,
        .page = [this](int16_t tab) { return tab >= 0 && tab < PageCount ? &Page(tab) : nullptr; },
        .shownTab = [this] { return ZbTabStrip1->SelectedTab(); },
        .dialogs = *dlgFile_,
        .server = imageServers_.perCall,
        .owner = this,
        .exit = [this] { close(); },
    });
    // Print setup shows a dialog made while the window was idle.
    if (auto* own = dynamic_cast<QtProgramPrinter*>(printer_.get()))
        own->MakeSetupDialogsAhead(*this);
    fileMenu_.emplace(*mnuFile, *fileCommands_);
    toolsMenu_ = new ToolsMenu(*mnuTools, {.window = *this,
                                           .jobs = jobs_,
                                           .page = [this](int16_t tab) { return &Page(tab); },
                                           .shownTab = [this] { return ZbTabStrip1->SelectedTab(); },
                                           .owner = this,
                                           .server = imageServers_.perCall});
}

// Runs after MakeFileCommands: it uses dlgFile_, and it completes fileMenu_, whose document and
// save items need the three command objects made here.
void frmWondra::MakeDocumentCommands() {
    const auto page = [this](int16_t tab) { return tab >= 0 && tab < PageCount ? &Page(tab) : nullptr; };
    const auto shownTab = [this] { return ZbTabStrip1->SelectedTab(); };
    mosaicCommands_ = std::make_unique<MosaicCommands>(
        MosaicCommands::Services{.window = *this, .page = page, .dialogs = *dlgFile_, .owner = this});
    portfolioCommands_ = std::make_unique<PortfolioCommands>(PortfolioCommands::Services{
        .window = *this, .printer = *this, .jobs = jobs_, .page = page, .dialogs = *dlgFile_});
    presentationCommands_ = std::make_unique<PresentationCommands>(
        PresentationCommands::Services{.window = *this, .page = page, .dialogs = *dlgFile_});
    mosaicMenu_.emplace(*mnuMosaic, *mosaicCommands_, shownTab);
    portfolioMenu_.emplace(*mnuPortfolio, *mnuPortfolioDelete, *portfolioCommands_);
    presentationMenu_.emplace(*mnuPresentation, *presentationCommands_, shownTab);
    fileMenu_->ConnectDocumentItems(*mosaicCommands_, *portfolioCommands_, *presentationCommands_);
    // Kept as a member because the same three questions are asked again in UpdatePageMenus, each
    // time the save items are brought up to date.
    saveMenuStates_ = {.mosaic = [this] { return mosaicCommands_->HasParents(); },
                       .portfolio = [this] { return portfolioCommands_->HasItems(); },
                       .presentation = [this] { return presentationCommands_->HasPicture(); }};
    fileMenu_->ConnectSaveItemsEnabling(saveMenuStates_);
}

void frmWondra::MakeDropDownMenus() {
    // The drop-downs hold no state of their own here: the callbacks read the ticks from the View
    // and Portfolio menus, and the choices run the same commands as those menus. Since the members
    // are looked up only at the call, editMenu_, viewMenu_ and the others need to exist by the
    // first opening, not by the order of this list.
    dropDownMenus_ = std::make_unique<DropDownMenus>(
        DropDownMenus::Menus{*ddMenuMove, *ddMenuWondra, *ddMenuGridSize, *ddMenuShowGrid, *ddMenuThumbSize},
        DropDownMenus::Bar{*ToolTopBar, *ToolTopBar}, DropDownMenus::Bar{*ToolLeftBar, *ToolLeftBar},
        DropDownMenus::States{
            // The Edit menu's Send to items for the shown page, which grey
            // the drop-down's items to match.
            .sendToTargets = [this] { return editMenu_->UpdateSendTo(ZbTabStrip1->SelectedTab()); },
            .mosaicShowsGrid =
                [this] {
                    // PageAs gives null when the Mosaic page does not offer grid lines, and the
                    // grid then counts as not shown.
                    const auto* lines = PageAs<modMain::GridLinesPage>(MosaicTab);
                    return lines && lines->ShowGrid();
                },
            .showGridChecked = [this] { return viewMenu_->ShowGridChecked(); },
            .gridSizeChecked =
                [this] {
                    // An index at or above GridSizeCount has no item in the drop-down and becomes
                    // -1, for no tick. A negative index passes through unchanged.
                    const int16_t checked = viewMenu_->CheckedGridSize();
                    return checked < ViewMenu::GridSizeCount ? checked : int16_t{-1};
                },
            .thumbSizeChecked = [this] { return portfolioMenu_->CheckedThumbSize(); },
        },
        DropDownMenus::Commands{
            .sendTo = [this](int16_t target) { editCommands_->SendTo(static_cast<SendTarget>(target)); },
            .email = [this] { toolsMenu_->Email(); },
            .wallpaper = [this] { toolsMenu_->Wallpaper(); },
            .showGrid = [this] { viewMenu_->ViewShowGrid(); },
            .gridSize = [this](int16_t index) { viewMenu_->ViewGridSize(index); },
            .thumbSize = [this](int16_t index) { portfolioMenu_->ChooseThumbSize(*portfolioCommands_, index); },
        });
}

void frmWondra::MakeEditCommands() {
    pictureImport_ = std::make_unique<PictureImport>(PictureImport::Services{
        .window = *this,
        .jobs = jobs_,
        .gridPage = [this] { return &Page(GridDesignTab); },
        .server = imageServers_.perCall,
        .owner = this,
    });
    editCommands_ = std::make_unique<EditCommands>(EditCommands::Services{
        .window = *this,
        .jobs = jobs_,
        .page = [this](int16_t tab) { return tab >= 0 && tab < PageCount ? &Page(tab) : nullptr; },
        .shownTab = [this] { return ZbTabStrip1->SelectedTab(); },
        .dialogColor = [this] { return Dozudor1->Color(); },
        .server = imageServers_.perCall,
    });
    // Copying belongs to fileCommands_, not to editCommands_, so it is passed as a callback of its
    // own. The Send to drop-down is passed too, so that its items can be greyed along with the
    // menu's.
    editMenu_.emplace(
        *mnuEdit, *editCommands_, [this] { fileCommands_->CopyToClipboard(); }, *ddMenuMove,
        [this] { return ZbTabStrip1->SelectedTab(); });
}

// Each page's notifier leads to UpdatePageMenus, which dereferences all the menus and command
// objects. That is why this step follows the ones that make them.
void frmWondra::MakeMenuStates() {
    menuStates_ = std::make_unique<MenuStates>([this] { UpdatePageMenus(); });
    for (const auto& page : pages_)
        menuStates_->Follow(page->Notifier());
}

// The part of the menu update that depends on the shown page. PageSwitch calls it alone, because
// changing the tab changes neither what can be saved nor the portfolio's items.
void frmWondra::UpdateShownPageMenus() {
    const int16_t tab = ZbTabStrip1->SelectedTab();
    editMenu_->Update();
    fileMenu_->Update(*fileCommands_);
    mosaicMenu_->Update(*mosaicCommands_, tab);
    presentationMenu_->Update(*presentationCommands_, tab);
    toolsMenu_->UpdateEnabling();
    viewMenu_->UpdateEnabling();
}

void frmWondra::UpdatePageMenus() {
    UpdateShownPageMenus();
    // These follow their documents whatever page is shown.
    fileMenu_->UpdateSaveItems(saveMenuStates_);
    portfolioMenu_->Update(*portfolioCommands_);
}

// One table of commands serves the pages, and environment.pageEvents turns it into the event
// connections for each page. The callbacks capture only the window and find the command objects
// when they run.
void frmWondra::RoutePageEvents(const Environment& environment) {
    const PageEventCommands run{
        .openDesign = [this] { fileCommands_->OpenDesign(); },
        .saveDesign = [this] { fileCommands_->SaveDesign(); },
        .print = [this] { fileCommands_->Print(); },
        .copy = [this] { fileCommands_->CopyToClipboard(); },
        .paste = [this] { editCommands_->Paste(); },
        .sendToGrid = [this] { editCommands_->SendToGrid(); },
        .sendToArtWork = [this] { editCommands_->SendToArtWork(); },
        .sendToMosaic = [this] { editCommands_->SendToMosaic(); },
        .sendToPortfolio = [this] { editCommands_->SendToPortfolio(); },
        .sendToPresentation = [this] { editCommands_->SendToPresentation(); },
        .pickGridColor = [this](int32_t color) { editCommands_->PickGridColor(color); },
        .email = [this] { toolsMenu_->Email(); },
        .wallpaper = [this] { toolsMenu_->Wallpaper(); },
        .sendToMenu = [this] { dropDownMenus_->ShowSendToMenu(); },
        .wondraMenu = [this] { dropDownMenus_->ShowWondraMenu(); },
        .gridSizeMenu = [this] { dropDownMenus_->ShowGridSizeMenu(); },
        .showGridMenu = [this] { dropDownMenus_->ShowShowGridMenu(); },
        .thumbSizeMenu = [this] { dropDownMenus_->ShowThumbSizeMenu(); },
        .openMosaic = [this] { mosaicCommands_->OpenMosaic(); },
        .saveMosaic = [this] { mosaicCommands_->MosaicSave(); },
        .resizeMosaic = [this] { mosaicCommands_->AskMosaicSize(); },
        .fitMosaic = [this] { mosaicCommands_->FitMosaic(); },
        .openPortfolio = [this] { portfolioCommands_->OpenPortfolio(); },
        .savePortfolio = [this] { portfolioCommands_->SavePortfolioDocument(); },
        .openPresentation = [this] { presentationCommands_->OpenPresentation(); },
        .savePresentation = [this] { presentationCommands_->PresentationSave(); },
        .status = [this](const std::string& text) { SetStatusText(text); },
    };
    // The design page saves its own design, whichever page is shown: it
    // also asks to save it when the design is replaced from another page or
    // the program closes.
    PageEventCommands gridRun = run;
    // gridRun is a copy of the whole table, so the design page differs from the others in this one
    // command and shares the rest.
    gridRun.saveDesign = [this] { fileCommands_->SaveGridDesign(); };
    for (int16_t tab = 0; tab < PageCount; ++tab)
        ConnectPageEvents(Page(tab).PageWidget(), environment.pageEvents(tab, tab == GridDesignTab ? gridRun : run));
}

void frmWondra::ConnectHandlers() {
    // LayoutPages also aligns the bars, but it returns early when the window is minimised or a
    // layout is already running. Aligning them first covers the resizes that arrive in those
    // states.
    surface_->resized = [this] {
        AlignBars();
        LayoutPages();
    };
    surface_->pointerMoved = [this] { HideDDmenus(); };

    using platform::widgets::guardedCommand;
    connect(ZbTabStrip1, &ZbTabStrip::TabSelected, this,
            guardedCommand<int16_t&>([this](int16_t& Index) { PageSwitch(Index); }));
    connect(ToolTopBar, &ZbtoolBar::ButtonClick, this,
            guardedCommand<int16_t&>([this](int16_t& Index) { ToolTopClick(Index); }));
    connect(ToolLeftBar, &ZbtoolBar::ButtonClick, this,
            guardedCommand<int16_t&>([this](int16_t& Index) { ToolLeftClick(Index); }));
    // Entering the button that opened a drop-down leaves it open.
    connect(ToolTopBar, &ZbtoolBar::ButtonHover, this, [this](int16_t& Index) {
        // With button 3 current, for example, entering button 3 changes nothing, while entering
        // button 4 hides the open drop-down.
        if (Index != ToolTopBar->CurrentButton())
            HideDDmenus();
    });
    // The signal tells of focus anywhere in the program, dialogs included, so ClosesDropDowns
    // filters it. The connection is to qApp, which outlives the window, and the destructor
    // therefore cuts it explicitly.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (ClosesDropDowns(now))
            HideDDmenus();
    });

    // F1: the help of the shown page (named, as the menus' items are).
    auto* help = new QAction(this);
    help->setObjectName(QStringLiteral("helpKey"));
    help->setShortcut(Qt::Key_F1);
    // The key works wherever the focus is inside this window, but not in a dialog, which is a
    // window of its own.
    help->setShortcutContext(Qt::WindowShortcut);
    // The action belongs to the window, not to the menu bar or the surface, so SetEnabled does not
    // disable it. The test of enabled_ keeps F1 quiet while the window is busy.
    ConnectCommand(*help, *this, [this] {
        if (enabled_)
            help_->ShowHelpContext(helpContextId_);
    });
    // A shortcut takes effect only once its action has been added to a widget.
    addAction(help);
}

// ---- Busy state, documents, activation, status line, bars, colours ----

void frmWondra::SetEnabled(bool enabled) {
    // A flag, not a count: one call with true ends the busy state, however many calls with false
    // came before. closeEvent and the F1 action read it.
    enabled_ = enabled;
    // The pages' surface alone is marked disabled, and a shield keeps the
    // user's input out of everything inside it: disabling each of a large
    // document's thousands of controls, and enabling them again, held the
    // window still for tens of milliseconds each way. (Enabling the surface
    // walks only what was made inside it while it was marked.)
    if (enabled) {
        busyShield_.reset();
        surface_->setEnabled(true);
    } else {
        // Set as a bare attribute because setEnabled(false) would pass the disabled state down to
        // each control inside.
        surface_->setAttribute(Qt::WA_Disabled);
        busyShield_ = std::make_unique<modMain::InputShield>(surface_);
    }
    // The menu bar lies outside the surface, so neither the attribute nor the shield covers it.
    menuBar()->setEnabled(enabled);
    // The exchange clears the request as it reads it, so one held-back close is repeated once. The
    // timer of zero puts the close off until control is back in the event loop, after the code
    // that ended the busy state has finished, and naming this as its context drops it if the
    // window is gone by then.
    if (enabled && std::exchange(closeWhenIdle_, false))
        QTimer::singleShot(0, this, [this] { close(); });
}

void frmWondra::SetMousePointer(int16_t pointer) {
    mousePointer_ = pointer;
    // Any value but the hourglass gives the default cursor back, though the value itself is
    // remembered in mousePointer_.
    if (pointer == modMain::HourglassPointer)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmWondra::OpenDesignFromFile(const std::string& Design) { fileCommands_->OpenDesignFromFile(Design); }

void frmWondra::OpenMosaicFromFile(const std::string& Mosaic) { mosaicCommands_->OpenMosaicFromFile(Mosaic); }

void frmWondra::OPenPresentationFromFile(const std::string& Presentation) {
    presentationCommands_->OPenPresentationFromFile(Presentation);
}

void frmWondra::OpenPortfolioFromFile(const std::string& Portfolio) {
    portfolioCommands_->OpenPortfolioFromFile(Portfolio);
}

void frmWondra::SetPortfolio(std::shared_ptr<clsMemMan> portfolio) {
    portfolioCommands_->SetPortfolio(std::move(portfolio));
}

void frmWondra::ShowWallpaperDialog(const platform::gui::Picture& workpicture, bool smooth) {
    // The form lives on the stack, which works because Ask returns only when the dialog is closed.
    // The setter, clock and wallpaper folder are left out, so the dialog uses its defaults for
    // them.
    frmWallpaper form({.status = *this, .jobs = jobs_, .dialogs = *dlgFile_, .server = imageServers_.perCall},
                      {.Workpicture = workpicture, .Smooth = smooth}, this);
    form.Ask();
}

// raise changes only the stacking order; activateWindow asks for the keyboard focus as well.
void frmWondra::BringToFront() {
    raise();
    activateWindow();
}

std::string frmWondra::StatusText() const { return ZbstatusBar1->StatusText(); }

void frmWondra::SetStatusText(const std::string& text) {
    ZbstatusBar1->setStatusText(text);
    // On the screen at once, even while the caller keeps the thread busy.
    ZbstatusBar1->repaint();
}

QWidget* frmWondra::StatusLine() const { return ZbstatusBar1; }

modMain::ToolBar& frmWondra::ToolTop() { return *ToolTopBar; }
modMain::ToolBar& frmWondra::ToolLeft() { return *ToolLeftBar; }
modMain::ToolBar& frmWondra::ToolRight() { return *ToolRightBar; }

// The leading :: selects the free function, since the plain name would find this member first.
bool frmWondra::ChooseColor(int32_t& color) { return ::ChooseColor(*Dozudor1, color); }

std::string frmWondra::ChoosePortfolio(const std::string& PortfolioCaption) {
    return dlgFile_->OpenPortfolio(PortfolioCaption);
}

// A Portfolio page that does not implement PortfolioDocumentPage counts as having no items;
// PagePortfolio likewise answers with empty work then.
int32_t frmWondra::PortfolioItems() {
    auto* portfolio = dynamic_cast<modMain::PortfolioDocumentPage*>(&Page(PortfolioTab));
    return portfolio ? portfolio->Items() : 0;
}

modMain::PortfolioWork frmWondra::PagePortfolio() {
    auto* portfolio = dynamic_cast<modMain::PortfolioDocumentPage*>(&Page(PortfolioTab));
    return portfolio ? portfolio->GatherPortfolioWork() : modMain::PortfolioWork();
}

void frmWondra::SetColorDialogCaption(const std::string& Caption) { Dozudor1->setCaption(Caption); }

bool frmWondra::ImportPicture(const platform::gui::Picture& picture, const std::string& caption) {
    return pictureImport_->ImportPicture(picture, caption);
}

// The three parameters go in as the dialog's starting values and come back as the user's choice.
// On a cancel they keep the values they came with, and the result is false.
bool frmWondra::AskNewGrid(int16_t& GridWidth, int16_t& GridHeight, int32_t& CurrentColor) {
    // Over the dialog that asks, when one does.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
    frmPatternDefine dialog({.palette = *Dozudor1, .status = *this, .gridLineColor = gridLineColor_}, owner);
    const std::optional<NewGridChoice> chosen = dialog.Ask({GridWidth, GridHeight, CurrentColor});
    if (!chosen)
        return false;
    GridWidth = chosen->GridWidth;
    GridHeight = chosen->GridHeight;
    CurrentColor = chosen->Color;
    return true;
}

// ---- Start-up, settings, closing ----

bool frmWondra::Show() {
    if (!loaded_) {
        // Set before StartUp runs, so that a call to Show arriving during start-up does not start
        // everything a second time.
        loaded_ = true;
        StartUp();
    }
    // StartUp may have ended the program over the screen's colour depth; the window then stays
    // unshown and the caller learns of it.
    if (ended_)
        return false;
    show();
    return true;
}

void frmWondra::StartUp() {
    // Busy from the first step to the last, however start-up is left.
    const modMain::BusyGuard busy(*this);
    // The splash's minimum is counted from here, so loading time counts towards it. With a minimum
    // of 3000 ms and steps of 100, say, a load of 2500 ms waits six steps, because the time must
    // exceed 3000, while a load of 4000 ms waits a single step.
    const double started = timing_.nowMs();
    // The QPointer turns null if the splash is deleted during start-up, which the test before the
    // fade relies on.
    QPointer<frmSplash> splash = new frmSplash(SplashUse::StartUp, splashFade_, this);
    splash->Show();
    gridLineColor_ = modMain::ProgramGridLineColor();
    // Comes before the tab strip copies the tool bar's button colour below, so that the stored
    // colour scheme has been applied by then.
    LoadSettings();

    const double screenWidth = platform::gui::screenWidthTwips();
    const double screenHeight = platform::gui::screenHeightTwips();
    // A margin of 5% on every side. On a screen 1920 pixels wide at 15 twips per pixel, 28800
    // twips, the left edge lies at 1440 and the width is 25920, which leaves 1440 on the right.
    platform::gui::setGeometryTwips(*this,
                                    {0.05 * screenWidth, 0.05 * screenHeight, 0.9 * screenWidth, 0.9 * screenHeight});

    ZbTabStrip1->setTabs(PageCount);
    ZbTabStrip1->setTabHeight(360);
    ZbTabStrip1->setTabWidth(1200);
    for (int16_t tab = 0; tab < PageCount; ++tab)
        ZbTabStrip1->setCaption(tab, PageTabs[static_cast<size_t>(tab)].caption);
    ZbTabStrip1->setBackColor(ToolTopBar->ButtonBackColor());
    ZbTabStrip1->Show();

    ToolLeftBar->setGoesDown(true);
    ToolRightBar->setGoesDown(true);
    dropDownMenus_->Fill();
    Dozudor1->OpenPalette((platform::programFolder() / "Tesselo Default.Zbpal").string());
    modMain::SetCurrentHelpFile((platform::programFolder() / "vj.chm").string());
    PageSwitch(GridDesignTab);
    // PageSwitch has refreshed only the menus of the shown page; this adds the save items and the
    // Portfolio menu, which get their first state here.
    UpdatePageMenus();
    editMenu_->UpdatePaste();

    // The splash stays up at least the minimum, and for one more step at
    // least.
    do
        timing_.delay(timing_.stepMs);
    while (!(timing_.nowMs() - started > timing_.minimumMs));
    if (splash)
        splash->FadeOutAndUnload();

    if (const auto problem = ColorDepthProblem(modMain::GetColorDepth())) {
        modMain::MessageDialog(problem->message, problem->title, true, false);
        // The return matters in case terminate_ comes back: the screen size warning is then
        // skipped, and Show sees ended_ and does not show the window.
        End(1);
        return;
    }
    // Twips back to pixels, 28800 / 15 = 1920 for example. A screen that draws a warning here does
    // not stop the program, unlike an unsuitable colour depth.
    const auto width = static_cast<float>(screenWidth / platform::gui::twipsPerPixelX());
    const auto height = static_cast<float>(screenHeight / platform::gui::twipsPerPixelY());
    if (const auto warning = ScreenSizeWarning(width, height))
        modMain::MessageDialog(warning->message, warning->title, true, false);
}

void frmWondra::End(int exitCode) {
    // Set before terminate_ is called, so a close event set off by the termination is ignored by
    // closeEvent.
    ended_ = true;
    terminate_(exitCode);
}

void frmWondra::LoadSettings() {
    using modMain::ReadSetting;
    // Each setting on its own: one that cannot be read skips only its step.
    if (const auto scheme = ColorSchemeSetting(ReadSetting(GlobalSection, "ColorScheme", "0")))
        ApplyColorScheme(*scheme);
    if (const auto show = ShowGridSetting(ReadSetting(GlobalSection, "ShowGrid", "True")))
        viewMenu_->SetShowGridChecked(*show);
    // The setting is an index into the grid sizes. The View menu takes the index, while the Mosaic
    // page is given the size in pixels directly, whichever tab is shown.
    const int16_t gridSize = GridSizeSetting(ReadSetting(GlobalSection, "GridSize", "3"));
    viewMenu_->ViewGridSize(gridSize);
    if (auto* mosaic = PageAs<modMain::GridSizePage>(MosaicTab))
        mosaic->SetGridSize(GridSizePixels(gridSize));
    // Comes last, so it applies the tick as the steps above left it; when the ShowGrid setting
    // could not be read, that is the tick the menu already had.
    viewMenu_->ApplyShowGrid(viewMenu_->ShowGridChecked());
}

void frmWondra::SaveSettings() {
    using modMain::WriteSetting;
    const int16_t gridSize = viewMenu_->CheckedGridSize();
    WriteSetting(GlobalSection, "ColorScheme", std::to_string(colorSchemeIndex_));
    // Written from the user's choice, not from the tick, because PageSwitch clears the tick on
    // pages that do not mirror the grid. Closing from such a page would otherwise store False.
    WriteSetting(GlobalSection, "ShowGrid", viewMenu_->ShowGridChoice() ? "True" : "False");
    WriteSetting(GlobalSection, "GridSize", std::to_string(gridSize));
}

void frmWondra::closeEvent(QCloseEvent* event) {
    if (ended_) {
        // The program is already ending through terminate_, so the pages are not asked and the
        // settings are not written a second time.
        event->ignore();
        return;
    }
    // Nothing closes while the window is busy: a close that comes then (one
    // that a job held back while its caller is still busy) is asked once
    // the busy state has ended.
    if (!enabled_) {
        // The request is remembered, and SetEnabled(true) calls close() again, which passes
        // through this handler from the start.
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    // A page with unsaved work asks the user in its Terminate; the first page
    // that says no keeps the program running, and the later ones are not
    // asked.
    for (int16_t tab : ClosingOrder)
        if (!Page(tab).Terminate()) {
            // If the art work page refuses, for example, the design page has been asked and the
            // mosaic page has not. The settings are still unsaved and the window goes on as
            // before.
            event->ignore();
            return;
        }
    SetStatusText("Tesselo! is stopping...");
    SaveSettings();
    currentPage_ = nullptr;
    // Accepted before End, which sets ended_ so that any later close event is turned away.
    event->accept();
    End(0);
}

void frmWondra::changeEvent(QEvent* event) {
    // LayoutPages does nothing while the window is minimised, so the layout may be out of date on
    // its return. The test below also holds for other state changes, such as maximising.
    QMainWindow::changeEvent(event);
    // Restored from a minimised state: lay out again.
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        LayoutPages();
}

// ---- Page switching, tool bars, drop-downs ----

void frmWondra::SelectTab(int32_t TabNumber) {
    // A number outside 16 bits is turned into -1, for no tab, instead of being cut down. A plain
    // cast would make 65536 into 0, which is a real tab.
    const bool fits = TabNumber >= INT16_MIN && TabNumber <= INT16_MAX;
    ZbTabStrip1->setSelectedTab(fits ? static_cast<int16_t>(TabNumber) : int16_t{-1});
}

void frmWondra::SetPortfolioDeleteEnabled(bool enabled) { mnuPortfolioDelete->setEnabled(enabled); }

// An unknown index, such as -1, keeps the current page: it is hidden, shown again and initialised
// anew, while the help context and the menu ticks tied to the tab stay. With no current page it
// does nothing. Choosing the tab already shown skips the hiding but still runs Initialize.
void frmWondra::PageSwitch(int16_t Index) {
    const bool known = Index >= 0 && Index < PageCount;
    // No page to show again before the first switch.
    if (!known && !currentPage_)
        return;
    HideDDmenus();
    // Cleared before Initialize, so that a text the page sets while initialising remains.
    SetStatusText("");
    // The page shown already stays shown: hidden and shown again, each of
    // its controls (thousands on a large portfolio) would be walked twice.
    if (currentPage_ && (!known || currentPage_ != &Page(Index)))
        currentPage_->PageWidget().setVisible(false);
    if (known) {
        const PageTabFacts& facts = PageTabs[static_cast<size_t>(Index)];
        currentPage_ = &Page(Index);
        // Deleting a portfolio item is open only while the Portfolio page is shown; every other
        // known tab switches it off.
        mnuPortfolioDelete->setEnabled(Index == PortfolioTab);
        // Read before the page initialises itself.
        if (!facts.mirrorsShowGrid)
            viewMenu_->SetShowGridChecked(false);
        else if (const auto* lines = PageAs<modMain::GridLinesPage>(Index))
            viewMenu_->SetShowGridChecked(lines->ShowGrid());
        helpContextId_ = facts.helpContextId;
    }
    // In its place before it shows: a page laid out at another size once
    // shown would lay out its controls again, in sight.
    if (!isMinimized())
        PlacePage(Frame(), currentPage_->PageWidget());
    currentPage_->PageWidget().setVisible(true);
    currentPage_->Initialize();
    // A disabled item takes no shortcut: the items follow the page at once.
    UpdateShownPageMenus();
    // PlacePage above has placed only the page. This lays out the whole frame, bars included, as
    // it stands after Initialize.
    LayoutPages();
}

void frmWondra::ToolTopClick(int16_t Index) {
    // The click goes to the page of the selected tab, and it is dropped when no valid tab is
    // selected.
    const int16_t tab = ZbTabStrip1->SelectedTab();
    if (tab >= 0 && tab < PageCount)
        Page(tab).ToolTopSelect(Index);
}

void frmWondra::ToolLeftClick(int16_t Index) {
    const int16_t tab = ZbTabStrip1->SelectedTab();
    // Besides needing a valid tab, a left bar click reaches only the pages whose entry in PageTabs
    // accepts such clicks.
    if (tab >= 0 && tab < PageCount && PageTabs[static_cast<size_t>(tab)].takesLeftClicks)
        Page(tab).ToolLeftSelect(Index);
}

// isHidden tells of the drop-down's own state. isVisible would also be false while the window
// itself is not shown, and a drop-down left open then would be missed.
void frmWondra::HideDDmenus() {
    for (ddMenu* dropDown : DropDowns())
        if (!dropDown->isHidden())
            dropDown->hide();
}

std::array<ddMenu*, 5> frmWondra::DropDowns() const {
    return {ddMenuMove, ddMenuWondra, ddMenuGridSize, ddMenuShowGrid, ddMenuThumbSize};
}

// The drop-downs are children of the surface, not of the controls listed here, so focus moving
// into an open drop-down leaves it open. A null widget means that nothing in the program has the
// focus, and this closes nothing either.
bool frmWondra::ClosesDropDowns(const QWidget* focused) const {
    if (!focused)
        return false;
    const QWidget* controls[] = {ToolTopBar,
                                 ToolLeftBar,
                                 ToolRightBar,
                                 ZbstatusBar1,
                                 &Page(GridDesignTab).PageWidget(),
                                 &Page(ArtWorkTab).PageWidget(),
                                 &Page(MosaicTab).PageWidget(),
                                 &Page(PortfolioTab).PageWidget()};
    // isAncestorOf does not count a widget as its own ancestor, so the control itself is compared
    // separately.
    for (const QWidget* control : controls)
        if (focused == control || control->isAncestorOf(focused))
            return true;
    return false;
}

// ---- Layout ----

void frmWondra::AlignBars() {
    // A hidden window (while it loads) has not placed its client area yet.
    if (!isVisible() && layout())
        layout()->setGeometry(rect());
    // Aligned after the layout above has given the surface its size.
    AlignFrameBars(Frame());
}

void frmWondra::LayoutPages() {
    // Placing the bars and pages can resize the surface, whose callback leads back here. The flag
    // stops that second entry from laying out inside the first.
    if (isMinimized() || layingOut_)
        return;
    // Puts the flag back on every way out, an exception included, so that a failed layout does not
    // block the later ones.
    const QScopedValueRollback layingOut(layingOut_, true);
    AlignBars();
    LayoutPageFrame(Frame());
}

// Put together afresh at each call from references and pointers to the live widgets. It owns
// nothing and is meant for immediate use by the layout and colour functions.
WindowFrame frmWondra::Frame() const {
    std::array<modMain::DocumentPage*, PageCount> pages{};
    // The layout takes the pages in the order of FramePageOrder, so position i here is not a tab
    // number.
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i] = &Page(FramePageOrder[i]);
    return {*surface_,
            *ZbTabStrip1,
            *ToolTopBar,
            *ToolLeftBar,
            *ToolRightBar,
            *ZbstatusBar1,
            {picTopLeft, picTopRight, picBottomRight, picBottomLeft},
            DropDowns(),
            pages};
}

// ---- Colour schemes and the View menu ----

void frmWondra::ApplyColorScheme(int32_t Scheme) {
    // The text shown before is kept and put back, so the passing message does not wipe out what
    // the user was reading.
    const std::string kept = StatusText();
    SetStatusText("Setting color scheme...");
    // SaveSettings writes this index, and LoadSettings hands it back to ApplyColorScheme at the
    // next start.
    colorSchemeIndex_ = Scheme;
    SetFrameColorScheme(Frame(), Scheme);
    viewMenu_->CheckColorScheme(Scheme);
    SetStatusText(kept);
}

void frmWondra::CopySchemeColors() { PaintFrameColors(Frame()); }
