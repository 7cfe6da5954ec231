/*
 * Builds the File menu, ties its items to the commands they run and greys out what cannot be used.
 * The constructor connects the grid, design, picture, print and exit items; ConnectDocumentItems
 * has to be called as well before the mosaic, portfolio and presentation items do anything.
 * Enabling is refreshed as menus open: by Update for the File menu, by UpdateSaveItems for its
 * Save submenu. The command objects are held by address and must outlive the menus.
 */
#include "app/FileMenu.h"

#include "app/ControlNames.h"
#include "app/FileCommands.h"
#include "app/MenuItem.h"
#include "app/MosaicCommands.h"
#include "app/PortfolioCommands.h"
#include "app/PresentationCommands.h"

#include <QAction>
#include <QMenu>

FileMenu::FileMenu(QMenu& mnuFile, FileCommands& commands) {
    mnuFileNew = mnuFile.addMenu(QStringLiteral("New"));
    mnuFileNewGrid = AddMenuItem(*mnuFileNew, "Grid…", QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuFileNewMosaic = AddMenuItem(*mnuFileNew, "Mosaic...");
    mnuFileNewPortfolio = AddMenuItem(*mnuFileNew, "Portfolio");
    mnuFile.addSeparator();
    mnuFileOpen = mnuFile.addMenu(QStringLiteral("Open"));
    mnuFileOpenDesign = AddMenuItem(*mnuFileOpen, "Design...");
    mnuFileOpenMosaic = AddMenuItem(*mnuFileOpen, "Mosaic...");
    mnuFileOpenPortfolio = AddMenuItem(*mnuFileOpen, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuFileOpenPresentation = AddMenuItem(*mnuFileOpen, "Presentation...");
    mnuFileSave = mnuFile.addMenu(QStringLiteral("Save"));
    mnuFileSaveDesign = AddMenuItem(*mnuFileSave, "Design…");
    mnuFileSaveMosaic = AddMenuItem(*mnuFileSave, "Mosaic...");
    mnuFileSavePortfolio = AddMenuItem(*mnuFileSave, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFileSavePresentation = AddMenuItem(*mnuFileSave, "Presentation...");
    mnuFile.addSeparator();
    // These two members say Open and Save, but their labels read Import and Export, as do the
    // commands connected below.
    mnuFileOpenPicture = AddMenuItem(mnuFile, "Import…");
    mnuFileSavePicture = AddMenuItem(mnuFile, "Export…");
    mnuFile.addSeparator();
    mnuFilePrint = AddMenuItem(mnuFile, "Print…", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuFilePrintSetup = AddMenuItem(mnuFile, "Print setup...");
    mnuFile.addSeparator();
    mnuFileExit = AddMenuItem(mnuFile, "Exit");

    NameControls({
        {mnuFileNew, "mnuFileNew"},
        {mnuFileNewGrid, "mnuFileNewGrid"},
        {mnuFileNewMosaic, "mnuFileNewMosaic"},
        {mnuFileNewPortfolio, "mnuFileNewPortfolio"},
        {mnuFileOpen, "mnuFileOpen"},
        {mnuFileOpenDesign, "mnuFileOpenDesign"},
        {mnuFileOpenMosaic, "mnuFileOpenMosaic"},
        {mnuFileOpenPortfolio, "mnuFileOpenPortfolio"},
        {mnuFileOpenPresentation, "mnuFileOpenPresentation"},
        {mnuFileSave, "mnuFileSave"},
        {mnuFileSaveDesign, "mnuFileSaveDesign"},
        {mnuFileSaveMosaic, "mnuFileSaveMosaic"},
        {mnuFileSavePortfolio, "mnuFileSavePortfolio"},
        {mnuFileSavePresentation, "mnuFileSavePresentation"},
        {mnuFileOpenPicture, "mnuFileOpenPicture"},
        {mnuFileSavePicture, "mnuFileSavePicture"},
        {mnuFilePrint, "mnuFilePrint"},
        {mnuFilePrintSetup, "mnuFilePrintSetup"},
        {mnuFileExit, "mnuFileExit"},
    });

    FileCommands* run = &commands;
    ConnectCommand(*mnuFileNewGrid, mnuFile, [run] { run->NewGrid(); });
    ConnectCommand(*mnuFileOpenDesign, mnuFile, [run] { run->OpenDesign(); });
    ConnectCommand(*mnuFileSaveDesign, mnuFile, [run] { run->SaveDesign(); });
    ConnectCommand(*mnuFileOpenPicture, mnuFile, [run] { run->ImportPictureFile(); });
    ConnectCommand(*mnuFileSavePicture, mnuFile, [run] { run->ExportPicture(); });
    ConnectCommand(*mnuFilePrint, mnuFile, [run] { run->Print(); });
    ConnectCommand(*mnuFilePrintSetup, mnuFile, [run] { run->PrintSetup(); });
    ConnectCommand(*mnuFileExit, mnuFile, [run] { run->Exit(); });

    // The copy of *this is taken after every item pointer is set; taken earlier, it would hold
    // null pointers for Update to use. Having a copy, the handler does not depend on how long the
    // FileMenu object lives.
    QObject::connect(&mnuFile, &QMenu::aboutToShow, &mnuFile, [run, menu = *this] { menu.Update(*run); });
}

// Save design sits in the Save submenu but is set here, so UpdateSaveItems leaves it alone. A
// disabled QAction ignores its shortcut too, so this also decides whether Ctrl+P prints.
void FileMenu::Update(const FileCommands& commands) const {
    const FileCommands::MenuEnabling enabling = commands.FileMenuEnabling();
    mnuFileSavePicture->setEnabled(enabling.exportPicture);
    mnuFileSaveDesign->setEnabled(enabling.saveDesign);
    mnuFilePrint->setEnabled(enabling.print);
}

// Until this has run, these eight items have labels but no command. The three command objects must
// live as long as the items can be triggered.
void FileMenu::ConnectDocumentItems(MosaicCommands& mosaic, PortfolioCommands& portfolio,
                                    PresentationCommands& presentation) const {
    MosaicCommands* onMosaic = &mosaic;
    PortfolioCommands* onPortfolio = &portfolio;
    PresentationCommands* onPresentation = &presentation;
    // The class keeps no pointer to the File menu itself, so the New submenu is passed where the
    // constructor passes mnuFile, for the Open and Save items too.
    QObject& owner = *mnuFileNew;
    ConnectCommand(*mnuFileNewMosaic, owner, [onMosaic] { onMosaic->NewMosaic(); });
    ConnectCommand(*mnuFileOpenMosaic, owner, [onMosaic] { onMosaic->OpenMosaic(); });
    ConnectCommand(*mnuFileSaveMosaic, owner, [onMosaic] { onMosaic->MosaicSave(); });
    ConnectCommand(*mnuFileNewPortfolio, owner, [onPortfolio] { onPortfolio->NewPortfolio(); });
    ConnectCommand(*mnuFileOpenPortfolio, owner, [onPortfolio] { onPortfolio->OpenPortfolio(); });
    ConnectCommand(*mnuFileSavePortfolio, owner, [onPortfolio] { onPortfolio->SavePortfolioDocument(); });
    ConnectCommand(*mnuFileOpenPresentation, owner, [onPresentation] { onPresentation->OpenPresentation(); });
    ConnectCommand(*mnuFileSavePresentation, owner, [onPresentation] { onPresentation->PresentationSave(); });
}

// The handler keeps states and asks them anew at each opening. A second call adds another handler
// instead of replacing the first.
void FileMenu::ConnectSaveItemsEnabling(SaveMenuStates states) const {
    QObject::connect(mnuFileSave, &QMenu::aboutToShow, mnuFileSave,
                     [menu = *this, states = std::move(states)] { menu.UpdateSaveItems(states); });
}

// The three functions are called without a test, and calling an empty std::function throws, so all
// of them must be set.
void FileMenu::UpdateSaveItems(const SaveMenuStates& states) const {
    mnuFileSaveMosaic->setEnabled(states.mosaic());
    mnuFileSavePortfolio->setEnabled(states.portfolio());
    mnuFileSavePresentation->setEnabled(states.presentation());
}
