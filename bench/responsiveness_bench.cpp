// How long the window stands still, as its user sees it, while each command
// runs on the largest documents the program opens, with the image server as
// built; and how soon Escape gives it back.
//
// The commands are every item of every menu of the main window that the
// user can choose on each page (the menu bar's and the pages' pop-up menus,
// listed from the window itself: app/tests/WindowMenuItems.h), each
// dialog's own long actions, and the clipboard's answers to another
// program's paste of each type the program offers after Copy. An item the
// menus offer that has no row here is listed as not measured, a miss: no
// command is left out unseen.
//
// The documents (bench/ResponsivenessDocuments.h), written once per run
// through the program's own models and writers: a mosaic of 30,000 tiles of
// 32 pixels over its 6400 x 4800 canvas with three parents of about 10,000
// tiles each, as large as the page takes three; portfolios of 1,700 and
// 2,500 items with the largest pictures the page holds for so many (and one
// of 1,250, merged again into itself); a 6000 x 4000 photo, and its PNG on
// the clipboard as another program copies it; a presentation of the
// 6400 x 4800 picture; a caption of 3 million characters (the
// presentation's, and one item's of each portfolio); a design of 150 x 150
// cells. Each command finds on its page the document it acts on, opened
// again only where an earlier command changed it. Dialogs that a command
// opens are closed at once, but those that confirm what the command does
// (the Mosaic Size, import, new grid and commit dialogs, the printer's):
// they are confirmed. A question whether to save changes is answered No.
//
// Figures, for each command on each page where it can be chosen:
// - the longest time the window's event loop did not turn (a 1 ms timer's
//   largest gap) while the command ran; goal 100 ms;
// - on a display server (a virtual one, Xvfb, which the program starts when
//   the environment names no platform: bench/DisplayChoice.h), the longest
//   time the window took to answer a ping that another program on the
//   display sent it every 20 ms (bench/DisplayClient.h); goal 100 ms. The
//   smoke run shows the window offscreen: it says so, and states the event
//   loop's figure alone;
// - the time from Escape to the window's being back, pressed once the
//   command has run 100 ms and, for a command of 400 ms or more, half-way
//   through and at 85% of its time, so that a late step that reads no stop
//   is seen (a command that ends sooner counts its whole time); the longest
//   of them, goal 1 s;
// - the commands that Escape stopped whose status line then read otherwise
//   than before them; goal none.
// On a display, the Edit menu's opening and each Paste run again with
// another program holding the clipboard that never answers.
// A figure that misses its goal fails the program.
// A command that runs as a job lets the loop turn and stops at Escape; one
// that works on the window's thread holds the window for all its work.
// The smoke run makes the smallest documents and runs each row once, on the
// first page that offers it.
#include "app/ImageServerRegistration.h"
#include "app/PageTable.h"
#include "app/frmEmail.h"
#include "app/frmPrint.h"
#include "app/frmWallpaper.h"
#include "app/frmWondra.h"
#include "app/tests/WindowMenuItems.h"
#include "artwork/frmImportPicture.h"
#include "artwork/presentation/Presentation.h"
#include "artwork/presentation/frmWatermark.h"
#include "bench/DisplayClient.h"
#include "bench/EscapeMoments.h"
#include "bench/FigureReporter.h"
#include "bench/ResponsivenessDocuments.h"
#include "bench/ResponsivenessProgram.h"
#include "bench/SmokeRun.h"
#include "bench/StallWatch.h"
#include "bench/DisplayChoice.h"
#include "core/ui/DocumentPage.h"
#include "core/ui/WindowServices.h"
#include "grid/GridPageMembers.h"
#include "platform/Registry.h"
#include "platform/widgets/GuardedApplication.h"
#include "testsupport/LastingApplication.h"
#include "testsupport/TempDir.h"
#include "testsupport/TestEnvironment.h"
#include "widgets/ZbTabStrip.h"
#include "widgets/Zbslider.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace responsiveness;
using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

constexpr double StallGoalMs = 100;
constexpr double CancelGoalMs = 1000;
// The longest a clipboard transfer may take before it counts as lost.
constexpr qint64 TransferLimitMs = 300000;

// ---- The run: its documents, the program they open in, the display.

struct BenchRun {
    std::unique_ptr<testsupport::TempDir> folder;
    DisplayChoice display;
    std::unique_ptr<DisplayClient> client;
    std::unique_ptr<Session> session;
    // What Copy put on the clipboard of the mosaic, which the clipboard's
    // answers are asked of.
    const QMimeData* mosaicCopy = nullptr;
};

BenchRun& run() {
    static BenchRun* const theRun = new BenchRun;
    return *theRun;
}

// ---- Measuring one run of a command.

// The row's run begins and ends what is measured: a menu item's choosing,
// or a dialog's action once its dialog shows. Measuring the stall, or
// pressing Escape once the command has run escapeAfterMs.
class Measure {
public:
    Measure(std::optional<int> escapeAfterMs, QWidget& window) : escapeAfterMs_(escapeAfterMs), window_(window) {}

    void begin() {
        took_.start();
        if (escapeAfterMs_)
            escape_.emplace(window_, *escapeAfterMs_);
        else
            stall_.emplace(run().client.get(), window_);
    }
    void end() {
        tookMs = double(took_.nsecsElapsed()) / 1e6;
        if (stall_)
            stall = stall_->stop();
        if (escape_) {
            cancelMs = escape_->stopMs();
            escaped = escape_->pressed();
        }
        ended = true;
    }

    Stall stall;
    double cancelMs = 0;
    // Whether Escape reached the window while the command ran.
    bool escaped = false;
    // How long the command took, as the user waited for its end.
    double tookMs = 0;
    bool ended = false;
    // Why what was measured did not happen; "" when it did.
    std::string failure;

private:
    std::optional<int> escapeAfterMs_;
    QWidget& window_;
    QElapsedTimer took_;
    std::optional<StallWatch> stall_;
    std::optional<EscapeWatch> escape_;
};

// ---- The rows.

using RowRun = std::function<void(Program&, Measure&)>;

struct Row {
    // The menu item (as app/tests/WindowMenuItems.h names it) or, for a
    // dialog's action or a clipboard answer, what it is.
    std::string item = {};
    // What sets this run apart from another of the same item ("1,700 items").
    std::string variant = {};
    // What it needs on the pages, on the page it is chosen on.
    std::function<Needs(int16_t tab)> needs = {};
    // The file an open dialog answers.
    std::function<std::string(const Session&)> opens = {};
    // Another program's photo on the clipboard first (Paste).
    bool clipboardPhoto = false;
    // Another program on the clipboard first that never answers.
    bool silentOwner = false;
    // The clipboard holding the mosaic's copy first (its answers).
    bool mosaicCopy = false;
    // What it needs besides (the design's history for Undo), done first.
    std::function<void(Program&)> setUp = {};
    // How it runs; none: the item is chosen.
    RowRun run = {};
    // A row that is no menu item runs on this page.
    int16_t tab = -1;
    // It closes the program: run after every other.
    bool closes = false;
};

// The document of each page, as its commands find it.
Needs pageDocument(int16_t tab) {
    Needs needs;
    switch (tab) {
    case GridDesignTab: needs.design = true; break;
    case ArtWorkTab: needs.artWork = true; break;
    case MosaicTab: needs.mosaicSelection = true; break;
    case PortfolioTab: needs.portfolio = Portfolio::MoreItems; break;
    case PresentationTab: needs.presentation = true; break;
    default: break;
    }
    return needs;
}

// The page's document and another.
std::function<Needs(int16_t)> alsoNeeds(std::function<void(Needs&)> more) {
    return [more = std::move(more)](int16_t tab) {
        Needs needs = pageDocument(tab);
        more(needs);
        return needs;
    };
}

std::function<Needs(int16_t)> only(Needs needs) {
    return [needs](int16_t) { return needs; };
}

template <class Control>
Control& nthNamed(const QWidget& in, const char* name, int index = 0) {
    const QList<Control*> found = in.findChildren<Control*>(QString::fromLatin1(name));
    if (index >= found.size())
        throw std::logic_error(std::string("no control ") + name + " " + std::to_string(index));
    return *found[index];
}

// Chooses the item; when a modal window of the Dialog's kind shows, acts
// on it (the action begins and ends the measure), then closes it if the
// action left it open.
template <class Dialog>
RowRun inDialog(std::string item, std::function<void(Dialog&, Measure&)> act) {
    return [item = std::move(item), act = std::move(act)](Program& program, Measure& measure) {
        bool acted = false;
        program.modalHook = [&](QWidget& modal) {
            auto* dialog = qobject_cast<Dialog*>(&modal);
            if (!dialog || acted)
                return false;
            acted = true;
            const QPointer<Dialog> open(dialog);
            act(*dialog, measure);
            if (open && open->isVisible())
                open->reject();
            return true;
        };
        program.choose(item);
        program.modalHook = nullptr;
    };
}

// Clicks the dialog's button of that name, measured.
template <class Dialog>
std::function<void(Dialog&, Measure&)> clicking(const char* button, int index = 0) {
    return [button, index](Dialog& dialog, Measure& measure) {
        measure.begin();
        nthNamed<QAbstractButton>(dialog, button, index).click();
        measure.end();
    };
}

// Turns the event loop for that long: what a timer of a dialog does after
// a change (a debounced preview) happens within it.
void turnLoop(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string designFile(const Session& session) { return session.documents().design; }

// The design changed as a drawing tool changes it, in its history, and the
// change undone when asked: Undo and Redo have a step to take.
void changeDesign(Program& program, bool undone) {
    static unsigned changes = 0;
    auto& grid = dynamic_cast<GridPageMembers&>(program.window().Page(GridDesignTab));
    grid.SetWorkpicture(platform::gui::Picture(photoLike(grid.GridWidth(), grid.GridHeight(), 100 + ++changes)));
    grid.AddToHistory();
    if (undone)
        grid.StepThruHistory(0);
}

std::vector<Row> Rows() {
    const auto plain = [](std::string item) { return Row{.item = std::move(item), .needs = pageDocument}; };
    const auto opening = [](std::string item, std::function<std::string(const Session&)> file,
                            std::function<Needs(int16_t)> needs) {
        return Row{.item = std::move(item), .needs = std::move(needs), .opens = std::move(file)};
    };
    const auto withMosaic = alsoNeeds([](Needs& n) { n.mosaicSelection = true; });
    const auto withPortfolio = alsoNeeds([](Needs& n) { n.portfolio = Portfolio::MoreItems; });
    const auto withPresentation = alsoNeeds([](Needs& n) { n.presentation = true; });
    const auto withDesign = alsoNeeds([](Needs& n) { n.design = true; });
    const auto withArtWork = alsoNeeds([](Needs& n) { n.artWork = true; });
    const auto everything = only(EveryDocument);
    const auto nothing = only(Needs{});
    std::vector<Row> rows;
    const auto add = [&rows](Row row) { rows.push_back(std::move(row)); };

    // File
    add({.item = "mnuFileNewGrid", .needs = withDesign});
    add({.item = "mnuFileNewMosaic", .needs = withMosaic});
    add({.item = "mnuFileNewPortfolio", .needs = withPortfolio});
    add(opening("mnuFileOpenDesign", designFile, withDesign));
    add(opening(
        "mnuFileOpenMosaic", [](const Session& s) { return s.documents().mosaic; }, withMosaic));
    add(opening(
        "mnuFileOpenPortfolio", [](const Session& s) { return s.documents().moreItems; }, withPortfolio));
    Row openFewer = opening(
        "mnuFileOpenPortfolio", [](const Session& s) { return s.documents().fewerItems; },
        alsoNeeds([](Needs& n) { n.portfolio = Portfolio::FewerItems; }));
    openFewer.variant = "the portfolio of fewer, larger pictures";
    add(openFewer);
    add(opening(
        "mnuFileOpenPresentation", [](const Session& s) { return s.documents().presentation; }, withPresentation));
    add({.item = "mnuFileSaveDesign", .needs = withDesign});
    add({.item = "mnuFileSaveMosaic", .needs = withMosaic});
    add({.item = "mnuFileSavePortfolio", .needs = withPortfolio});
    add({.item = "mnuFileSavePortfolio",
         .variant = "the portfolio of fewer, larger pictures",
         .needs = alsoNeeds([](Needs& n) { n.portfolio = Portfolio::FewerItems; })});
    add({.item = "mnuFileSavePresentation", .needs = withPresentation});
    add(opening(
        "mnuFileOpenPicture", [](const Session& s) { return s.documents().photo; }, withDesign));
    add(plain("mnuFileSavePicture"));
    add(plain("mnuFilePrint"));
    add({.item = "mnuFilePrintSetup", .needs = nothing});
    add({.item = "mnuFileExit", .needs = pageDocument, .closes = true});

    // Edit
    add(plain("mnuEditCopy"));
    add({.item = "mnuEditPaste", .needs = withDesign, .clipboardPhoto = true});
    // Opening the Edit menu asks whether the clipboard holds a picture; a
    // Paste asks for it. With a display, another program can hold the
    // clipboard and never answer.
    if (run().client)
        for (const char* item : {"mnuEditCopy", "mnuEditPaste", "mnuPopPaste", "mnuPopupPaste"})
            add({.item = item,
                 .variant = "a clipboard owner that never answers",
                 .needs = item == std::string("mnuEditCopy") ? pageDocument : withDesign,
                 .silentOwner = true});
    add({.item = "mnuEditSendTo(0)", .needs = withDesign});
    add({.item = "mnuEditSendTo(1)", .needs = withArtWork});
    add({.item = "mnuEditSendTo(2)", .needs = withMosaic});
    add({.item = "mnuEditSendTo(3)", .needs = withPortfolio});
    add({.item = "mnuEditSendTo(4)", .needs = withPresentation});
    add({.item = "mnuEditUndo", .needs = withDesign, .setUp = [](Program& p) { changeDesign(p, false); }});
    add({.item = "mnuEditRedo", .needs = withDesign, .setUp = [](Program& p) { changeDesign(p, true); }});
    add({.item = "mnuEditCommit", .needs = withDesign});
    add(plain("mnuEditPalette"));

    // Mosaic, on the selected parent and tile
    for (const char* item :
         {"mnuMosaicParentNew", "mnuMosaicParentShow", "mnuMosaicParentReset", "mnuMosaicParentFront",
          "mnuMosaicParentBack", "mnuMosaicParentDeleteChildren", "mnuMosaicParentDelete", "mnuMosaicTileFront",
          "mnuMosaicTileBack", "mnuMosaicTileRotateClockwise", "mnuMosaicTileRotateAntiClockwise", "mnuMosiacTileFlip",
          "mnuMosiacTileFlop", "mnuMosiacTileClone", "mnuMosaicTileDelete", "mnuMosaicResize", "mnuMosaicFit"})
        add({.item = item, .needs = withMosaic});

    // Portfolio
    add({.item = "mnuPortfolioDelete", .needs = withPortfolio});
    add(opening(
        "mnuPortfolioMerge", [](const Session& s) { return s.documents().halfItems; },
        alsoNeeds([](Needs& n) { n.portfolio = Portfolio::HalfItems; })));
    add({.item = "mnuPortfolioPrint", .needs = withPortfolio});
    for (int size = 0; size < 4; ++size)
        add({.item = "mnuPortfolioThumbSize(" + std::to_string(size) + ")", .needs = withPortfolio});

    // Presentation: the dialog's marks are the Portfolio page's items.
    add({.item = "mnuPresentationWatermark", .needs = withPortfolio});

    // Tools
    add(plain("mnuToolsEmail"));
    add(plain("mnuToolsWallpaper"));

    // View: a scheme colours every page; the grid shows on two.
    for (int scheme = 0; scheme < 3; ++scheme)
        add({.item = "mnuViewColorSet(" + std::to_string(scheme) + ")", .needs = everything});
    add({.item = "mnuViewShowGrid", .needs = everything});
    for (int size = 0; size < 4; ++size)
        add({.item = "mnuViewGridSizeSet(" + std::to_string(size) + ")", .needs = withMosaic});

    // Help
    for (const char* item : {"mnuHelpContents", "mnuHelpOnlineWWW", "mnuHelpCheckForUpdates", "mnuHelpFAQ",
                             "mnuHelpSupport", "mnuHelpSysInfo", "mnuHelpAbout"})
        add({.item = item, .needs = nothing});

    // The Mosaic page's pop-up menus, on the selected parent and tile.
    for (const char* item :
         {"mnuPPnew", "mnuPPshow", "mnuPPreset", "mnuPPfront", "mnuPPback", "mnuPPdeleteChildren", "mnuPPdelete",
          "mnuChFront", "mnuChBack", "mnuChRotateClockwise", "mnuChRotateAntiClockwise", "mnuChVertical",
          "mnuChHorizontal", "mnuChClone", "mnuChDelete"})
        add({.item = item, .needs = withMosaic});
    for (const char* item : {"mnuPPsendToGrid", "mnuChSendToGrid", "mnuPicSendToGrid"})
        add({.item = item, .needs = withDesign});
    for (const char* item : {"mnuPPsendToPresentation", "mnuChSendToPresentation", "mnuPicSendToPresentation"})
        add({.item = item, .needs = withPresentation});

    // The Portfolio page's pop-up menu, on the selected item.
    for (const char* item : {"mnuPopCopy", "mnuPopPrint", "mnuPopDelete"})
        add({.item = item, .needs = pageDocument});
    add({.item = "mnuPopPaste", .needs = withDesign, .clipboardPhoto = true});
    add({.item = "mnuPopSendToGrid", .needs = withDesign});
    add({.item = "mnuPopSendToEfx", .needs = withArtWork});
    add({.item = "mnuPopSendToMosaic", .needs = withMosaic});
    add({.item = "mnuPopSendToPresentation", .needs = withPresentation});

    // The pop-up menus of the Art Work and Presentation pages, and of the
    // Grid Design page's palette.
    for (const char* item : {"mnuPopupCopy", "mnuPopupPrint"})
        add(plain(item));
    add({.item = "mnuPopupPaste", .needs = withDesign, .clipboardPhoto = true});
    add({.item = "mnuPopupSendToGrid", .needs = withDesign});
    add({.item = "mnuPopupAddToMosaic", .needs = withMosaic});
    add({.item = "mnuPopupAdd", .needs = withPortfolio});
    add({.item = "mnuPopupSendToPresentation", .needs = withPresentation});
    add(plain("mnuPopup > Remove color from palette"));

    // The Mosaic page's size slider on the selected tile, whose new size is
    // drawn once the slider has rested.
    add({.item = "Mosaic page > Size %",
         .needs = only(pageDocument(MosaicTab)),
         .run =
             [](Program& program, Measure& measure) {
                 auto& size = nthNamed<Zbslider>(program.window().Page(MosaicTab).PageWidget(), "sldSize");
                 measure.begin();
                 size.setValue(static_cast<int16_t>(size.Value() == 100 ? 50 : 100));
                 turnLoop(600);
                 measure.end();
             },
         .tab = MosaicTab});

    // The dialogs' own long actions, on the largest picture a page gives
    // them: the mosaic's.
    const auto mosaicDialog = [&add](std::string item, RowRun act) {
        add({.item = std::move(item), .needs = only(pageDocument(MosaicTab)), .run = std::move(act), .tab = MosaicTab});
    };
    mosaicDialog("E-mail > Send", inDialog<frmEmail>("mnuToolsEmail", clicking<frmEmail>("cmdOK")));
    const char* const wallpaperTypes[] = {"Full screen", "Centered", "Tiled"};
    for (int type = 0; type < 3; ++type)
        mosaicDialog(std::string("Wallpaper > ") + wallpaperTypes[type],
                     inDialog<frmWallpaper>("mnuToolsWallpaper", [type](frmWallpaper& dialog, Measure& measure) {
                         measure.begin();
                         nthNamed<QRadioButton>(dialog, "optSize", type).click();
                         // (A size change draws the preview again once it is still.)
                         turnLoop(400);
                         measure.end();
                     }));
    mosaicDialog("Wallpaper > Width",
                 inDialog<frmWallpaper>("mnuToolsWallpaper", [](frmWallpaper& dialog, Measure& measure) {
                     nthNamed<QRadioButton>(dialog, "optSize", 1).click();
                     turnLoop(400);
                     measure.begin();
                     auto& width = nthNamed<Zbslider>(dialog, "sldWidth");
                     width.setValue(static_cast<int16_t>(width.Value() * 2));
                     turnLoop(400);
                     measure.end();
                 }));
    mosaicDialog("Wallpaper > Save tile",
                 inDialog<frmWallpaper>("mnuToolsWallpaper", clicking<frmWallpaper>("cmdSave")));
    mosaicDialog("Wallpaper > Set wallpaper",
                 inDialog<frmWallpaper>("mnuToolsWallpaper", clicking<frmWallpaper>("cmdWallpaper")));
    mosaicDialog("Print > Print", inDialog<frmPrint>("mnuFilePrint", clicking<frmPrint>("cmdPrint")));
    const char* const printSizes[] = {"Large (100%)", "Medium (75%)", "Small (50%)"};
    for (int size = 0; size < 3; size += 2)
        mosaicDialog(std::string("Print > ") + printSizes[size],
                     inDialog<frmPrint>("mnuFilePrint", clicking<frmPrint>("optSize", size)));
    mosaicDialog("Print > Advanced", inDialog<frmPrint>("mnuFilePrint", [](frmPrint& dialog, Measure& measure) {
                     measure.begin();
                     nthNamed<ZbTabStrip>(dialog, "ZbTabStrip1").setSelectedTab(1);
                     measure.end();
                 }));
    mosaicDialog("Print > Setup", inDialog<frmPrint>("mnuFilePrint", clicking<frmPrint>("cmdSelect")));

    // The watermark dialog on the presentation's picture, the Portfolio
    // page's items its marks.
    const auto watermark = [&add](std::string item, std::function<void(frmWatermark&, Measure&)> act) {
        add({.item = std::move(item),
             .needs = only(Needs{.portfolio = Portfolio::MoreItems, .presentation = true}),
             .run = inDialog<frmWatermark>("mnuPresentationWatermark", std::move(act)),
             .tab = PresentationTab});
    };
    watermark("Watermark > Pick a mark", [](frmWatermark& dialog, Measure& measure) {
        measure.begin();
        dialog.PickMark(0);
        measure.end();
    });
    watermark("Watermark > Apply", [](frmWatermark& dialog, Measure& measure) {
        dialog.PickMark(0);
        clicking<frmWatermark>("cmdApply")(dialog, measure);
    });
    watermark("Watermark > Undo", [](frmWatermark& dialog, Measure& measure) {
        dialog.PickMark(0);
        nthNamed<QPushButton>(dialog, "cmdApply").click();
        clicking<frmWatermark>("cmdUndo")(dialog, measure);
    });
    watermark("Watermark > OK", [](frmWatermark& dialog, Measure& measure) {
        dialog.PickMark(0);
        nthNamed<QPushButton>(dialog, "cmdApply").click();
        clicking<frmWatermark>("cmdOK")(dialog, measure);
    });

    // The import dialog with the photo.
    const auto importing = [&add](std::string item, std::function<void(frmImportPicture&, Measure&)> act) {
        add({.item = std::move(item),
             .needs = only(pageDocument(GridDesignTab)),
             .opens = [](const Session& s) { return s.documents().photo; },
             .run = inDialog<frmImportPicture>("mnuFileOpenPicture", std::move(act)),
             .tab = GridDesignTab});
    };
    importing("Import > Resize", [](frmImportPicture& dialog, Measure& measure) {
        nthNamed<Zbslider>(dialog, "sldSize").setValue(200);
        clicking<frmImportPicture>("cmdResize")(dialog, measure);
    });
    importing("Import > Rotate", clicking<frmImportPicture>("cmdRotate"));
    importing("Import > Reset", clicking<frmImportPicture>("cmdReset"));
    importing("Import > OK, half transparent", [](frmImportPicture& dialog, Measure& measure) {
        nthNamed<Zbslider>(dialog, "sldTransparency").setValue(50);
        clicking<frmImportPicture>("cmdOK")(dialog, measure);
    });
    return rows;
}

// The clipboard's answer to another program's paste of the type, once Copy
// put the mosaic's picture there.
Row clipboardAnswer(const std::string& type) {
    return {.item = "Clipboard > " + type,
            .needs = only(pageDocument(MosaicTab)),
            .mosaicCopy = true,
            .run =
                [type](Program&, Measure& measure) {
                    DisplayClient& client = *run().client;
                    measure.begin();
                    client.requestClipboard(type);
                    QElapsedTimer waited;
                    waited.start();
                    while (!client.requestDone() && waited.elapsed() < TransferLimitMs)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                    measure.end();
                    if (!client.requestDone())
                        measure.failure = "the clipboard's answer did not come";
                },
            .tab = MosaicTab};
}

// ---- Running a row.

// Another program's photo on the clipboard, as its Copy leaves it.
void offerPhoto() {
    BenchRun& current = run();
    if (current.client) {
        current.client->offerClipboard("image/png", current.session->documents().photoPng);
        QElapsedTimer waited;
        waited.start();
        while ((QGuiApplication::clipboard()->ownsClipboard() || !modMain::ClipboardHasPicture()) &&
               waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } else {
        auto* offered = new QMimeData;
        offered->setData(QStringLiteral("image/png"), QByteArray::fromStdString(current.session->documents().photoPng));
        QGuiApplication::clipboard()->setMimeData(offered);
    }
}

// Another program takes the clipboard and then answers nothing.
void takeClipboardSilently() {
    run().client->takeClipboardSilently();
    QElapsedTimer waited;
    waited.start();
    while (QGuiApplication::clipboard()->ownsClipboard() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Closes the windows a command left open beside the main window (the About
// box, the help viewer).
void closeOthers(Program& program) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != &program.window() && window->isVisible() && !window->isModal() && window->isWindow() &&
            !qobject_cast<QMenu*>(window))
            window->close();
}

// What the status line said before a command that Escape stopped, and
// after: the window is to be as it was.
struct StatusChange {
    std::string row;
    std::string before;
    std::string after;
};
std::vector<StatusChange> statusChanges;

// Runs the row once on the tab, measuring its stall, or pressing Escape
// once it has run escapeAfterMs.
bool runOnce(const Row& row, int16_t tab, std::optional<int> escapeAfterMs, Measure*& measured, std::string& why) {
    BenchRun& current = run();
    Session& session = *current.session;
    if (!session.prepare(row.needs(tab), why))
        return false;
    Program& program = session.program();
    if (row.clipboardPhoto)
        offerPhoto();
    if (row.silentOwner)
        takeClipboardSilently();
    program.window().SelectTab(tab);
    QClipboard& clipboard = *QGuiApplication::clipboard();
    if (row.mosaicCopy && (!clipboard.ownsClipboard() || clipboard.mimeData() != current.mosaicCopy)) {
        program.choose("mnuEditCopy");
        current.mosaicCopy = clipboard.mimeData();
    }
    if (row.setUp)
        row.setUp(program);
    if (row.opens)
        program.answerOpen(row.opens(session));
    program.lastMessage.clear();
    const std::string statusBefore = program.window().StatusText();
    const ZbTabStrip& tabs = nthNamed<ZbTabStrip>(program.window(), "ZbTabStrip1");
    static std::optional<Measure> measure;
    measure.emplace(escapeAfterMs, program.window());
    measured = &*measure;
    if (row.run) {
        row.run(program, *measure);
    } else {
        QAction& item = program.action(row.item);
        measure->begin();
        program.choose(item);
        measure->end();
    }
    if (!program.closed)
        closeOthers(program);
    if (!measure->ended)
        measure->failure = "its dialog did not show";
    if (!measure->failure.empty()) {
        why = measure->failure + (program.lastMessage.empty() ? "" : " (" + program.lastMessage + ")");
        return false;
    }
    // A command that went on to show another page was not stopped: an
    // Escape in its last moments, once its work was whole, came too late.
    // Its new page's status line is no change left behind.
    if (measure->escaped && !program.closed && tabs.SelectedTab() == tab &&
        program.window().StatusText() != statusBefore)
        statusChanges.push_back({std::string(PageTabs[static_cast<size_t>(tab)].caption) + ": " + row.item +
                                     (row.variant.empty() ? "" : " (" + row.variant + ")") + ", Escape at " +
                                     std::to_string(*escapeAfterMs) + " ms",
                                 statusBefore, program.window().StatusText()});
    return true;
}

void RunRow(benchmark::State& state, const Row* row, int16_t tab) {
    for (auto _ : state) {
        std::string why;
        Measure* measure = nullptr;
        if (!runOnce(*row, tab, std::nullopt, measure, why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        const Stall stall = measure->stall;
        const double took = measure->tookMs;
        const std::optional<LongestCancel> cancel =
            LongestCancelOf(took, [&](int moment) -> std::optional<EscapeRun> {
                if (!runOnce(*row, tab, moment, measure, why))
                    return std::nullopt;
                return EscapeRun{.pressed = measure->escaped, .tookMs = measure->tookMs, .cancelMs = measure->cancelMs};
            });
        if (!cancel) {
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(stall.loopMs / 1000);
        state.counters["took_ms"] = took;
        state.counters["stall_loop_ms"] = stall.loopMs;
        state.counters["stall_loop_work_ms"] = stall.loopWorkMs;
        if (stall.pingMs)
            state.counters["stall_ping_ms"] = *stall.pingMs;
        state.counters["cancel_ms"] = cancel->ms;
        state.counters["cancel_pressed_at_ms"] = cancel->pressedAtMs;
    }
}

// ---- The commands the menus offer.

struct Command {
    int16_t tab;
    std::string item;
    // The captions that lead to it.
    std::string path;
};

// Every item the user can choose on each page, with every page holding its
// document (the design with a step to undo and one to redo, the clipboard a
// picture): the menu bar's, and the pop-up menus' of the page shown.
std::vector<Command> OfferedCommands(Session& session) {
    std::string why;
    if (!session.prepare(EveryDocument, why))
        throw std::runtime_error("the documents did not open: " + why);
    Program& program = session.program();
    offerPhoto();
    changeDesign(program, false);
    changeDesign(program, true);
    std::vector<Command> commands;
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        program.window().SelectTab(tab);
        for (const windowmenus::MenuItem& item : windowmenus::choosableItems(program.window()))
            commands.push_back({tab, item.name, item.path});
    }
    return commands;
}

// The types another program may paste once the program copied a picture.
std::vector<std::string> CopiedTypes(Session& session) {
    DisplayClient* client = run().client.get();
    if (!client)
        return {};
    Program& program = session.program();
    program.window().SelectTab(GridDesignTab);
    program.choose("mnuEditCopy");
    client->requestClipboard("TARGETS");
    QElapsedTimer waited;
    waited.start();
    while (!client->requestDone() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::vector<std::string> types;
    const std::set<std::string> meta{"TARGETS", "MULTIPLE", "TIMESTAMP", "SAVE_TARGETS", ""};
    std::string listed = client->requestResult().value_or("");
    for (size_t at = 0; at < listed.size();) {
        const size_t end = listed.find('\n', at);
        std::string type = listed.substr(at, end - at);
        at = end == std::string::npos ? listed.size() : end + 1;
        if (!meta.count(type))
            types.push_back(type);
    }
    types.insert(types.begin(), "TARGETS");
    return types;
}

// The figures of one measured row.
struct Figure {
    std::string benchmark;
    std::string what;
};

std::string benchmarkName(const char* kind, int16_t tab, const std::string& item, const std::string& variant) {
    return std::string(kind) + "/" + PageTabs[static_cast<size_t>(tab)].caption + "/" + item +
           (variant.empty() ? "" : "/" + variant);
}

// Stand-ins for the desktop the commands reach: the mail program a message
// is handed to; no desktop to set a wallpaper on; a home folder of the
// run's own, where a print to a file may go.
void standInDesktop(const fs::path& folder) {
    setenv("HOME", folder.c_str(), 1);
    const fs::path programs = folder / "programs";
    fs::create_directories(programs);
    const fs::path mail = programs / "xdg-email";
    std::ofstream(mail) << "#!/bin/sh\nexit 0\n";
    fs::permissions(mail, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    setenv("PATH", (programs.string() + ":" + (path ? path : "")).c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
}

} // namespace

int main(int argc, char** argv) {
    testsupport::isolateProcessEnvironment();
    // The image server beside this program, as the program takes its own.
    platform::Registry registry;
    const ProgramImageServer imageServer(registry, fs::read_symlink("/proc/self/exe").parent_path());
    BenchRun& current = run();
    current.display = ChooseDisplay(1024, 768);
    testsupport::lastingApplication<platform::widgets::GuardedApplication>("bench_responsiveness");
    current.folder = std::make_unique<testsupport::TempDir>();
    standInDesktop(current.folder->path());
    std::printf("display: %s\n", current.display.note.c_str());
    if (!current.display.display.empty()) {
        std::string why;
        current.client = DisplayClient::connect(current.display.display, why);
        if (!current.client)
            std::printf("display: no ping: %s\n", why.c_str());
    }
    if (!current.client)
        std::printf("display: the stalls are measured by the event loop's timer alone; no ping figures, and no "
                    "clipboard answers to another program\n");
    benchmark::Initialize(&argc, argv);

    const DocumentSizes sizes = bench::smokeRun() ? SmallestDocuments : LargestDocuments;
    const auto began = std::chrono::steady_clock::now();
    {
        // The design and the presentation's settings, as the pages make them.
        Program maker(current.folder->path());
        frmWondra& window = maker.window();
        window.SelectTab(PresentationTab);
        const artwork::PresentationValues presentation =
            dynamic_cast<Presentation&>(window.Page(PresentationTab)).Model().Settings();
        window.SelectTab(GridDesignTab);
        auto& grid = dynamic_cast<GridPageMembers&>(window.Page(GridDesignTab));
        int16_t cells = static_cast<int16_t>(sizes.designCells);
        int16_t cellsDown = cells;
        int32_t white = 0xFFFFFF;
        grid.CreateNewGrid(cells, cellsDown, white);
        grid.SetWorkpicture(platform::gui::Picture(photoLike(sizes.designCells, sizes.designCells, 3)));
        const std::string design = dynamic_cast<modMain::DesignTextPage&>(window.Page(GridDesignTab)).Pattern();
        current.session = std::make_unique<Session>(WriteDocuments(sizes, current.folder->path(), design, presentation),
                                                    current.folder->path());
    }
    std::printf("documents: written in %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());

    // Every command the menus offer, in the order of the pages; then the
    // dialogs' actions and the clipboard's answers; the program's closing
    // last.
    static const std::vector<Row> rows = Rows();
    static std::vector<Row> answers;
    const std::vector<Command> offered = OfferedCommands(*current.session);
    for (const std::string& type : CopiedTypes(*current.session))
        answers.push_back(clipboardAnswer(type));
    std::vector<Figure> figures;
    std::vector<std::pair<const Row*, int16_t>> closing;
    const auto measure = [&](const char* kind, const Row& row, int16_t tab, const std::string& path) {
        const std::string name = benchmarkName(kind, tab, row.item, row.variant);
        benchmark::RegisterBenchmark(name.c_str(), RunRow, &row, tab)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        figures.push_back(
            {name + "/iterations:1/manual_time", std::string(PageTabs[static_cast<size_t>(tab)].caption) + ": " + path +
                                                     (row.variant.empty() ? "" : " (" + row.variant + ")")});
    };
    // (The smoke run runs each row on the first page that offers it.)
    std::set<const Row*> smoked;
    for (const Command& command : offered) {
        bool found = false;
        for (const Row& row : rows) {
            if (row.item != command.item || row.tab != -1)
                continue;
            found = true;
            if (bench::smokeRun() && !smoked.insert(&row).second)
                continue;
            if (row.closes)
                closing.emplace_back(&row, command.tab);
            else
                measure("Command", row, command.tab, command.path);
        }
        if (!found)
            figures.push_back({"", std::string(PageTabs[static_cast<size_t>(command.tab)].caption) + ": " +
                                       command.path + " (no row here)"});
    }
    for (const Row& row : rows)
        if (row.tab != -1)
            measure("Dialog", row, row.tab, row.item);
    for (const Row& row : answers)
        measure("Clipboard", row, row.tab, row.item);
    for (const auto& [row, tab] : closing) {
        std::string path;
        for (const Command& command : offered)
            if (command.item == row->item && command.tab == tab)
                path = command.path;
        measure("Command", *row, tab, path);
    }

    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    current.session.reset();
    for (const Figure& figure : figures) {
        const auto counter = [&](const char* name) {
            return figure.benchmark.empty() ? std::nullopt : reporter.counter(figure.benchmark, name);
        };
        const std::optional<double> ownWork = counter("stall_loop_work_ms");
        reporter.atMost(figure.what + ": longest stall, event loop" +
                            (ownWork ? " (the window's own work in it " + std::to_string(std::lround(*ownWork)) + " ms)"
                                     : std::string()),
                        counter("stall_loop_ms"), StallGoalMs, " ms");
        if (current.client)
            reporter.atMost(figure.what + ": longest stall, display ping", counter("stall_ping_ms"), StallGoalMs,
                            " ms");
        const std::optional<double> pressedAt = counter("cancel_pressed_at_ms");
        reporter.atMost(figure.what + ": back after Escape (the longest, pressed at " +
                            std::to_string(static_cast<int>(pressedAt.value_or(EscapeAfterMs))) + " ms)",
                        counter("cancel_ms"), CancelGoalMs, " ms");
    }
    for (const StatusChange& change : statusChanges)
        std::printf("status line: %s: \"%s\" before, \"%s\" after\n", change.row.c_str(), change.before.c_str(),
                    change.after.c_str());
    reporter.atMost("commands whose status line Escape left otherwise than it was", double(statusChanges.size()), 0,
                    "");
    benchmark::Shutdown();
    return reporter.exitCode();
}
