#include "app/FileMenu.h"

#include "app/FileCommands.h"

#include <QAction>
#include <QMenu>

namespace {

QAction* item(QMenu& menu, const char* caption, const QKeySequence& shortcut = {}) {
    QAction* action = menu.addAction(QString::fromUtf8(caption));
    action->setShortcut(shortcut);
    return action;
}

} // namespace

FileMenu MakeFileMenu(QMenu& mnuFile, FileCommands& commands) {
    FileMenu made;
    made.mnuFileNew = mnuFile.addMenu(QStringLiteral("New"));
    made.mnuFileNewGrid = item(*made.mnuFileNew, "Grid…", QKeySequence(Qt::CTRL | Qt::Key_N));
    made.mnuFileNewMosaic = item(*made.mnuFileNew, "Mosaic...");
    made.mnuFileNewPortfolio = item(*made.mnuFileNew, "Portfolio");
    mnuFile.addSeparator();
    made.mnuFileOpen = mnuFile.addMenu(QStringLiteral("Open"));
    made.mnuFileOpenDesign = item(*made.mnuFileOpen, "Design...");
    made.mnuFileOpenMosaic = item(*made.mnuFileOpen, "Mosaic...");
    made.mnuFileOpenPortfolio = item(*made.mnuFileOpen, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_O));
    made.mnuFileOpenPresentation = item(*made.mnuFileOpen, "Presentation...");
    made.mnuFileSave = mnuFile.addMenu(QStringLiteral("Save"));
    made.mnuFileSaveDesign = item(*made.mnuFileSave, "Design…");
    made.mnuFileSaveMosaic = item(*made.mnuFileSave, "Mosaic...");
    made.mnuFileSavePortfolio = item(*made.mnuFileSave, "Portfolio...", QKeySequence(Qt::CTRL | Qt::Key_S));
    made.mnuFileSavePresentation = item(*made.mnuFileSave, "Presentation...");
    mnuFile.addSeparator();
    made.mnuFileOpenPicture = item(mnuFile, "Import…");
    made.mnuFileSavePicture = item(mnuFile, "Export…");
    mnuFile.addSeparator();
    made.mnuFilePrint = item(mnuFile, "Print…", QKeySequence(Qt::CTRL | Qt::Key_P));
    made.mnuFilePrintSetup = item(mnuFile, "Print setup...");
    mnuFile.addSeparator();
    made.mnuFileExit = item(mnuFile, "Exit");

    FileCommands* run = &commands;
    QObject::connect(made.mnuFileNewGrid, &QAction::triggered, &mnuFile, [run] { run->NewGrid(); });
    QObject::connect(made.mnuFileOpenDesign, &QAction::triggered, &mnuFile, [run] { run->OpenDesign(); });
    QObject::connect(made.mnuFileSaveDesign, &QAction::triggered, &mnuFile, [run] { run->SaveDesign(); });
    QObject::connect(made.mnuFileOpenPicture, &QAction::triggered, &mnuFile, [run] { run->ImportPictureFile(); });
    QObject::connect(made.mnuFileSavePicture, &QAction::triggered, &mnuFile, [run] { run->ExportPicture(); });
    QObject::connect(made.mnuFilePrint, &QAction::triggered, &mnuFile, [run] { run->Print(); });
    QObject::connect(made.mnuFilePrintSetup, &QAction::triggered, &mnuFile, [run] { run->PrintSetup(); });
    QObject::connect(made.mnuFileExit, &QAction::triggered, &mnuFile, [run] { run->Exit(); });

    QObject::connect(&mnuFile, &QMenu::aboutToShow, &mnuFile, [run, made] {
        const FileCommands::MenuEnabling enabling = run->FileMenuEnabling();
        made.mnuFileSavePicture->setEnabled(enabling.exportPicture);
        made.mnuFileSaveDesign->setEnabled(enabling.saveDesign);
        made.mnuFilePrint->setEnabled(enabling.print);
    });
    return made;
}
