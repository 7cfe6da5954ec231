#include "app/FileMenu.h"

#include "app/ControlNames.h"
#include "app/FileCommands.h"
#include "app/MenuItem.h"

#include <QAction>
#include <QMenu>

FileMenu MakeFileMenu(QMenu& mnuFile, FileCommands& commands) {
    FileMenu made;
    made.mnuFileNew = mnuFile.addMenu(QStringLiteral("New"));
    made.mnuFileNewGrid = AddMenuItem(*made.mnuFileNew, "Grid…", QKeySequence(Qt::CTRL | Qt::Key_N));
    made.mnuFileNewMosaic = AddMenuItem(*made.mnuFileNew, "Mosaic...");
    made.mnuFileNewPortfolio = AddMenuItem(*made.mnuFileNew, "Portfolio");
    mnuFile.addSeparator();
    made.mnuFileOpen = mnuFile.addMenu(QStringLiteral("Open"));
    made.mnuFileOpenDesign = AddMenuItem(*made.mnuFileOpen, "Design...");
    made.mnuFileOpenMosaic = AddMenuItem(*made.mnuFileOpen, "Mosaic...");
    made.mnuFileOpenPortfolio = AddMenuItem(*made.mnuFileOpen, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_O));
    made.mnuFileOpenPresentation = AddMenuItem(*made.mnuFileOpen, "Presentation...");
    made.mnuFileSave = mnuFile.addMenu(QStringLiteral("Save"));
    made.mnuFileSaveDesign = AddMenuItem(*made.mnuFileSave, "Design…");
    made.mnuFileSaveMosaic = AddMenuItem(*made.mnuFileSave, "Mosaic...");
    made.mnuFileSavePortfolio = AddMenuItem(*made.mnuFileSave, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_S));
    made.mnuFileSavePresentation = AddMenuItem(*made.mnuFileSave, "Presentation...");
    mnuFile.addSeparator();
    made.mnuFileOpenPicture = AddMenuItem(mnuFile, "Import…");
    made.mnuFileSavePicture = AddMenuItem(mnuFile, "Export…");
    mnuFile.addSeparator();
    made.mnuFilePrint = AddMenuItem(mnuFile, "Print…", QKeySequence(Qt::CTRL | Qt::Key_P));
    made.mnuFilePrintSetup = AddMenuItem(mnuFile, "Print setup...");
    mnuFile.addSeparator();
    made.mnuFileExit = AddMenuItem(mnuFile, "Exit");

    NameControls({
        {made.mnuFileNew, "mnuFileNew"},
        {made.mnuFileNewGrid, "mnuFileNewGrid"},
        {made.mnuFileNewMosaic, "mnuFileNewMosaic"},
        {made.mnuFileNewPortfolio, "mnuFileNewPortfolio"},
        {made.mnuFileOpen, "mnuFileOpen"},
        {made.mnuFileOpenDesign, "mnuFileOpenDesign"},
        {made.mnuFileOpenMosaic, "mnuFileOpenMosaic"},
        {made.mnuFileOpenPortfolio, "mnuFileOpenPortfolio"},
        {made.mnuFileOpenPresentation, "mnuFileOpenPresentation"},
        {made.mnuFileSave, "mnuFileSave"},
        {made.mnuFileSaveDesign, "mnuFileSaveDesign"},
        {made.mnuFileSaveMosaic, "mnuFileSaveMosaic"},
        {made.mnuFileSavePortfolio, "mnuFileSavePortfolio"},
        {made.mnuFileSavePresentation, "mnuFileSavePresentation"},
        {made.mnuFileOpenPicture, "mnuFileOpenPicture"},
        {made.mnuFileSavePicture, "mnuFileSavePicture"},
        {made.mnuFilePrint, "mnuFilePrint"},
        {made.mnuFilePrintSetup, "mnuFilePrintSetup"},
        {made.mnuFileExit, "mnuFileExit"},
    });

    FileCommands* run = &commands;
    ConnectCommand(*made.mnuFileNewGrid, mnuFile, [run] { run->NewGrid(); });
    ConnectCommand(*made.mnuFileOpenDesign, mnuFile, [run] { run->OpenDesign(); });
    ConnectCommand(*made.mnuFileSaveDesign, mnuFile, [run] { run->SaveDesign(); });
    ConnectCommand(*made.mnuFileOpenPicture, mnuFile, [run] { run->ImportPictureFile(); });
    ConnectCommand(*made.mnuFileSavePicture, mnuFile, [run] { run->ExportPicture(); });
    ConnectCommand(*made.mnuFilePrint, mnuFile, [run] { run->Print(); });
    ConnectCommand(*made.mnuFilePrintSetup, mnuFile, [run] { run->PrintSetup(); });
    ConnectCommand(*made.mnuFileExit, mnuFile, [run] { run->Exit(); });

    QObject::connect(&mnuFile, &QMenu::aboutToShow, &mnuFile, [run, made] { UpdateFileMenu(made, *run); });
    return made;
}

void UpdateFileMenu(const FileMenu& menu, const FileCommands& commands) {
    const FileCommands::MenuEnabling enabling = commands.FileMenuEnabling();
    menu.mnuFileSavePicture->setEnabled(enabling.exportPicture);
    menu.mnuFileSaveDesign->setEnabled(enabling.saveDesign);
    menu.mnuFilePrint->setEnabled(enabling.print);
}
