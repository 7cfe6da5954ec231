#pragma once

class FileCommands;
class QAction;
class QMenu;

// The File menu's items, in their order, each named as here (tests find
// them by name). The items of mosaics, portfolios and presentations belong
// to the commands that own those documents, which connect them; the others
// run the file commands.
struct FileMenu {
    QMenu* mnuFileNew = nullptr;
    QAction* mnuFileNewGrid = nullptr;
    QAction* mnuFileNewMosaic = nullptr;
    QAction* mnuFileNewPortfolio = nullptr;
    QMenu* mnuFileOpen = nullptr;
    QAction* mnuFileOpenDesign = nullptr;
    QAction* mnuFileOpenMosaic = nullptr;
    QAction* mnuFileOpenPortfolio = nullptr;
    QAction* mnuFileOpenPresentation = nullptr;
    QMenu* mnuFileSave = nullptr;
    QAction* mnuFileSaveDesign = nullptr;
    QAction* mnuFileSaveMosaic = nullptr;
    QAction* mnuFileSavePortfolio = nullptr;
    QAction* mnuFileSavePresentation = nullptr;
    QAction* mnuFileOpenPicture = nullptr;
    QAction* mnuFileSavePicture = nullptr;
    QAction* mnuFilePrint = nullptr;
    QAction* mnuFilePrintSetup = nullptr;
    QAction* mnuFileExit = nullptr;
};

// Fills the File menu and connects its items; opening it sets its items
// again as UpdateFileMenu does.
FileMenu MakeFileMenu(QMenu& mnuFile, FileCommands& commands);
// Enables Export, Save design and Print by the shown page.
void UpdateFileMenu(const FileMenu& menu, const FileCommands& commands);
