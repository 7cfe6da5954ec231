#pragma once

#include <functional>

class FileCommands;
class MosaicCommands;
class PortfolioCommands;
class PresentationCommands;
class QAction;
class QMenu;

// Whether each document of the Save submenu has something to save, asked
// as the submenu opens, whatever page is shown.
struct SaveMenuStates {
    std::function<bool()> mosaic;
    std::function<bool()> portfolio;
    std::function<bool()> presentation;
};

// The File menu. Its items, in their order, are named as the members here
// (tests find them by name). The items of mosaics, portfolios and
// presentations belong to the commands that own those documents, which
// ConnectDocumentItems connects; the others run the file commands.
class FileMenu {
public:
    // Fills the File menu and connects its items; opening it sets its items
    // again as Update does.
    FileMenu(QMenu& mnuFile, FileCommands& commands);

    // Enables Export, Save design and Print by the shown page.
    void Update(const FileCommands& commands) const;

    // Connects the New, Open and Save items of mosaics, portfolios and
    // presentations to their commands.
    void ConnectDocumentItems(MosaicCommands& mosaic, PortfolioCommands& portfolio,
                              PresentationCommands& presentation) const;
    // The Save submenu's document items follow states as it opens (and at
    // every UpdateSaveItems).
    void ConnectSaveItemsEnabling(SaveMenuStates states) const;
    void UpdateSaveItems(const SaveMenuStates& states) const;

private:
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
