/*
 * Runs the main window's file commands from the menu, from page events and from a file name passed
 * in, and checks the files written, the pages' contents, the messages shown and the exit codes.
 * The tests with command pages isolate how the window routes a command, while those with the
 * program's pages carry the work through to real files. A scripted file dialog supplies the names,
 * so its answers are queued before a command is triggered. The same holds for whatever answers a
 * modal dialog: the command blocks inside trigger() or emit until the dialog closes, so the
 * answering side must already be in place.
 */
#include "FileCommandFakes.h"
#include "MenuEntries.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/ProgramPrinter.h"
#include "app/frmPrint.h"
#include "core/ui/Jobs.h"
#include "core/ui/WindowServices.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/Grid.h"
#include "grid/GridPageMembers.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbTabStrip.h"
#include "testsupport/NamedControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

using testsupport::named;
using testsupport::namedArray;

using Log = std::vector<std::string>;

namespace {

// The main window with the command tests' pages, a scripted file dialog and a
// fake printer.
class WondraFilesTest : public WondraTest {
protected:
    // Builds the window and fills commandPages on the way, since each factory notes its page as
    // the window asks for it. The page itself goes to the window through the unique_ptr, so the
    // noted pointers are good only as long as the returned window lives.
    std::unique_ptr<frmWondra> startedWithCommandPages() {
        frmWondra::Environment made = environment();
        // The position in this list is the tab number, 0 for Grid up to 4 for Presentation, so it
        // needs an entry for each page of the environment.
        const char* names[] = {"Grid", "Art", "Mosaic", "Portfolio", "Presentation"};
        for (size_t tab = 0; tab < made.pages.size(); ++tab)
            made.pages[tab] = [this, tab, name = names[tab]](const modMain::PageContext&) {
                auto page = std::make_unique<CommandPage>(name, commandLog);
                // Noted before the return, which moves the page out of the local unique_ptr.
                commandPages[tab] = page.get();
                return page;
            };
        // These pages' events, routed as on the program's pages: the design
        // events on the Grid Design and Art Work pages, Print and Copy on all.
        made.pageEvents = [](int16_t tab, const PageEventCommands& run) {
            PageEventRoutes routes{{&CommandPage::Print, run.print}, {&CommandPage::Copy, run.copy}};
            if (tab == modMain::GridDesignTab || tab == modMain::ArtWorkTab) {
                routes.emplace_back(&CommandPage::OpenDesign, run.openDesign);
                routes.emplace_back(&CommandPage::SaveDesign, run.saveDesign);
            }
            return routes;
        };
        // The fixture keeps its own share of the dialog and the printer, so a test can still queue
        // answers and read the requests or sheets after the window has taken the environment.
        made.fileDialog = fileDialog;
        made.printer = printer;
        auto window = std::make_unique<frmWondra>(std::move(made));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(window->Show());
        return window;
    }
    // The tab must be from 0 to PageCount - 1 and the window already built: until then the entry
    // is null.
    CommandPage& commandPage(int16_t tab) { return *commandPages[static_cast<size_t>(tab)]; }

    Log commandLog;
    std::array<CommandPage*, modMain::PageCount> commandPages{};
    std::shared_ptr<ScriptedFileDialog> fileDialog = std::make_shared<ScriptedFileDialog>();
    std::shared_ptr<FakePrinter> printer = std::make_shared<FakePrinter>();
    testsupport::TempDir dir;
};

// In the listing an entry of a submenu is indented by two spaces, a separator is "-", and a
// shortcut follows its text. The comparison is exact, so the one-character "…" and the three dots
// "..." are different texts here and must stay as they are in each entry.
TEST_F(WondraFilesTest, TheFileMenuHasItsItemsInOrderWithTheirShortcuts) {
    auto window = startedWithCommandPages();
    Log entries;
    listMenu(*namedMenu(*window, "mnuFile"), "", entries);
    EXPECT_EQ(entries, (Log{"New",
                            "  Grid… Ctrl+N",
                            "  Mosaic...",
                            "  Portfolio",
                            "-",
                            "Open",
                            "  Design...",
                            "  Mosaic...",
                            "  Portfolio... Ctrl+O",
                            "  Presentation...",
                            "Save",
                            "  Design…",
                            "  Mosaic...",
                            "  Portfolio... Ctrl+S",
                            "  Presentation...",
                            "-",
                            "Import…",
                            "Export…",
                            "-",
                            "Print… Ctrl+P",
                            "Print setup...",
                            "-",
                            "Exit"}));
}

// The menu is not really popped up: emitting aboutToShow runs the same update without a popup that
// would have to be closed again. Each answer is three digits, for saving the picture, saving the
// design and printing, so "101" on the Mosaic page means a picture to save and print but no
// design.
TEST_F(WondraFilesTest, OpeningTheFileMenuEnablesWhatTheShownPageOffers) {
    auto window = startedWithCommandPages();
    const auto enabled = [&](const char* item) { return std::to_string(namedAction(*window, item)->isEnabled()); };
    const auto opened = [&](int16_t tab) {
        window->SelectTab(tab);
        emit namedMenu(*window, "mnuFile")->aboutToShow();
        return enabled("mnuFileSavePicture") + enabled("mnuFileSaveDesign") + enabled("mnuFilePrint");
    };
    EXPECT_EQ(opened(modMain::PortfolioTab), "000");
    EXPECT_EQ(opened(modMain::MosaicTab), "101");
    // The same page that gave "000" gives "111" after this, so the items depend on what the page
    // holds and not just on which tab is in front.
    commandPage(modMain::PortfolioTab).selected = 1;
    EXPECT_EQ(opened(modMain::PortfolioTab), "111");
    EXPECT_TRUE(namedAction(*window, "mnuFileOpenDesign")->isEnabled());
    EXPECT_TRUE(namedAction(*window, "mnuFilePrintSetup")->isEnabled());
}

TEST_F(WondraFilesTest, ADesignSavesAndOpensAgainByMenuPageEventAndCommandLine) {
    auto window = startedWithCommandPages();
    CommandPage& grid = commandPage(modMain::GridDesignTab);
    grid.pattern = "VJdes1.0 a design";
    // With a picture at hand as well, a command that wrote the picture in place of the design
    // would show up in the file's contents.
    grid.printPicture = solidPicture(300, 300, Qt::white);

    // The design page's "Save design..." button writes the design, not a
    // picture.
    fileDialog->answers = {dir.file("event")};
    emit grid.SaveDesign();
    EXPECT_EQ(fileDialog->requests.back().title, "Save design");
    // The answer had no extension, so the command must have added it: "event" is written as
    // event.vjDes.
    EXPECT_EQ(testsupport::readFile(dir.file("event.vjDes")), "VJdes1.0 a design");

    fileDialog->answers = {dir.file("menu")};
    namedAction(*window, "mnuFileSaveDesign")->trigger();
    EXPECT_EQ(testsupport::readFile(dir.file("menu.vjDes")), "VJdes1.0 a design");

    // Emptied before each opening, so that the text found afterwards can only have come from the
    // file.
    grid.pattern.clear();
    fileDialog->answers = {dir.file("menu.vjDes")};
    namedAction(*window, "mnuFileOpenDesign")->trigger();
    EXPECT_EQ(grid.pattern, "VJdes1.0 a design");
    grid.pattern.clear();
    fileDialog->answers = {dir.file("event.vjDes")};
    emit grid.OpenDesign();
    EXPECT_EQ(grid.pattern, "VJdes1.0 a design");

    // From the command line, with another page shown.
    grid.pattern.clear();
    // Another page is put in front so that the check on the selected tab shows the opening itself
    // switching to Grid Design.
    window->SelectTab(modMain::PresentationTab);
    window->OpenDesignFromFile(dir.file("event.vjDes"));
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), modMain::GridDesignTab);
    EXPECT_EQ(grid.pattern, "VJdes1.0 a design");

    // Set up before the call, as the message box holds the call until it is answered.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    window->OpenDesignFromFile(dir.file("nowhere.vjDes"));
    EXPECT_EQ(messageCodes(driver), std::vector<int>{30});
    // A failed opening must not leave an empty file under the name it was given.
    EXPECT_FALSE(std::filesystem::exists(dir.file("nowhere.vjDes")));
}

TEST_F(WondraFilesTest, PageEventsCopyAndPrintTheShownPagesPicture) {
    auto window = startedWithCommandPages();
    CommandPage& art = commandPage(modMain::ArtWorkTab);
    art.picture = solidPicture(320, 240, Qt::white);
    window->SelectTab(modMain::ArtWorkTab);

    emit art.Copy();
    EXPECT_EQ(copiedPicture().size(), QSize(320, 240));

    // The print dialog comes up over the window; its Print button prints.
    QTimer poll;
    // The print dialog runs its own event loop inside the emit below, so only something driven by
    // that loop can press its button. The cast gives null while no dialog is up or another one is,
    // and the timer simply tries again 5 ms later.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* form = qobject_cast<frmPrint*>(QApplication::activeModalWidget()))
            named<QPushButton>(*form, "cmdPrint")->click();
    });
    poll.start(5);
    emit art.Print();
    poll.stop();
    // Fatal if it fails, since the two checks after it describe the window after a finished print:
    // enabled again and with an empty status line.
    ASSERT_EQ(printer->sheets.size(), 1u);
    EXPECT_TRUE(window->Enabled());
    EXPECT_EQ(window->StatusText(), "");
}

TEST_F(WondraFilesTest, TheMarksAreThreeJpegPicturesOfTheirSizes) {
    auto window = make();
    const struct {
        const char* key;
        int width, height;
    } cases[] = {{"SmallMark", 75, 36}, {"Mark", 150, 72}, {"LargeMark", 250, 120}};
    for (const auto& c : cases) {
        const platform::gui::Picture mark = window->MarkStamp(c.key);
        EXPECT_EQ(mark.widthPixels(), c.width) << c.key;
        EXPECT_EQ(mark.heightPixels(), c.height) << c.key;
        // A JPEG file begins with the bytes FF D8 FF. Searching backwards from position 0 can
        // match only at the start, so a result of 0 means the bytes are a prefix.
        EXPECT_EQ(mark.fileBytes().rfind("\xFF\xD8\xFF", 0), 0u) << c.key;
    }
    // A key that names no mark gives an empty picture.
    EXPECT_TRUE(window->MarkStamp("Stamp").isEmpty());
}

TEST_F(WondraFilesTest, ExitClosesTheWindowAfterAskingThePages) {
    auto window = startedWithCommandPages();
    // The window closes within the trigger, so the exit code can be read straight away. A single 0
    // also shows that the program was ended once and not twice.
    namedAction(*window, "mnuFileExit")->trigger();
    EXPECT_EQ(terminations, std::vector<int>{0});
}

TEST_F(WondraFilesTest, TheDesignPageSavesOpensExportsCopiesAndPrintsItsDesign) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    program.fileDialog = fileDialog;
    // A real Qt printer that writes a PDF, so the whole print path runs without a device. It is
    // set up before the move, after which the program printer owns it.
    auto pdf = std::make_unique<QPrinter>(QPrinter::HighResolution);
    pdf->setOutputFormat(QPrinter::PdfFormat);
    pdf->setOutputFileName(QString::fromStdString(dir.file("design.pdf")));
    program.printer = std::make_shared<QtProgramPrinter>(std::move(pdf), nullptr);
    frmWondra window(std::move(program));
    ASSERT_TRUE(window.Show());
    // The cast is to a reference, so a page without this interface throws and fails the test here
    // instead of going on with a null pointer.
    auto& grid = dynamic_cast<modMain::DesignTextPage&>(window.Page(modMain::GridDesignTab));
    // The untouched design is the reference for each save and opening below; the ASSERT makes sure
    // that it is a design text at all.
    const std::string design = grid.Pattern();
    ASSERT_EQ(design.rfind("VJdes1.0", 0), 0u);

    // The page's own "Save design..." button, then the menu.
    fileDialog->answers = {dir.file("button")};
    window.Page(modMain::GridDesignTab).ToolTopSelect(1);
    EXPECT_EQ(testsupport::readFile(dir.file("button.vjDes")), design);
    fileDialog->answers = {dir.file("menu.vjDes")};
    namedAction(window, "mnuFileSaveDesign")->trigger();
    EXPECT_EQ(testsupport::readFile(dir.file("menu.vjDes")), design);
    window.OpenDesignFromFile(dir.file("button.vjDes"));
    EXPECT_EQ(grid.Pattern(), design);

    // Exported at the enlarged size, with the program's own mark.
    fileDialog->answers = {dir.file("design.png")};
    namedAction(window, "mnuFileSavePicture")->trigger();
    const QImage exported = testsupport::decodedImage(testsupport::readFile(dir.file("design.png")));
    ASSERT_GT(exported.width(), 200);
    const platform::gui::Picture mark = window.MarkStamp(
        modMain::WatermarkKey(static_cast<int16_t>(exported.width()), static_cast<int16_t>(exported.height())));
    // A point inside the mark, which sits in the bottom right corner, a quarter of the mark's
    // height in from its left and top edges. For a mark of 250 x 120 on a picture of 1000 x 800
    // that is x = 1000 - 250 + 30 = 780 and y = 800 - 120 + 30 = 710.
    const QPoint firstCell(exported.width() - mark.widthPixels() + mark.heightPixels() / 4,
                           exported.height() - mark.heightPixels() + mark.heightPixels() / 4);
    modMain::InlineJobs inPlace;
    // The same enlarged picture before a mark is put on it, worked out on the spot. Equal sizes
    // are asserted first, because the pixel comparisons mean something only when both pictures
    // share their coordinates.
    const QImage enlarged =
        (*modMain::RunForResult(inPlace, *dynamic_cast<GridPageMembers&>(window.Page(modMain::GridDesignTab))
                                              .PrintPictureWork()))
            .image();
    ASSERT_EQ(exported.size(), enlarged.size());
    EXPECT_NE(exported.pixelColor(firstCell), enlarged.pixelColor(firstCell)); // the mark's first cell
    EXPECT_EQ(exported.pixelColor(10, 10), enlarged.pixelColor(10, 10));       // away from it, the design

    // Copy takes the working picture, whereas the export above was compared with the result of
    // PrintPictureWork.
    pageCommands[modMain::GridDesignTab].copy();
    EXPECT_EQ(copiedPicture().size(), window.Page(modMain::GridDesignTab).Workpicture().image().size());

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* form = qobject_cast<frmPrint*>(QApplication::activeModalWidget()))
            named<QPushButton>(*form, "cmdPrint")->click();
    });
    poll.start(5);
    namedAction(window, "mnuFilePrint")->trigger();
    poll.stop();
    // A PDF gives its page size in a /MediaBox entry, so finding one shows that a page was written
    // and not just an empty file.
    EXPECT_NE(testsupport::readFile(dir.file("design.pdf")).find("/MediaBox"), std::string::npos);
    EXPECT_TRUE(window.close());
}

TEST_F(WondraFilesTest, ARefusedDesignLeavesTheStatusLineAsItWas) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    program.fileDialog = fileDialog;
    frmWondra window(std::move(program));
    ASSERT_TRUE(window.Show());
    const std::string refused = dir.file("refused.vjDes");
    // A width of 0 makes the design unusable, so the opening ends in message 30, the same one as
    // for a missing file.
    testsupport::writeFile(refused, "Width=0\r\nHeight=2");
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    const std::pair<int16_t, std::string> shown[] = {{modMain::GridDesignTab, "Grid position: 2:3"},
                                                     {modMain::MosaicTab, "Mosaic: Harbour.vjMos"}};
    for (const auto& [tab, status] : shown) {
        window.SelectTab(tab);
        // Set after the tab is chosen, because choosing a tab clears the status line.
        window.SetStatusText(status);
        fileDialog->answers = {refused};
        namedAction(window, "mnuFileOpenDesign")->trigger();
        EXPECT_EQ(window.StatusText(), status) << tab;
    }
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{30, 30}));
    EXPECT_TRUE(window.close());
}

TEST_F(WondraFilesTest, AChangedDesignIsOfferedForSavingBeforeNewOpenOrExitTakeIt) {
    frmWondra::Environment program = environment();
    program.pages = ProgramPages();
    program.fileDialog = fileDialog;
    frmWondra window(std::move(program));
    ASSERT_TRUE(window.Show());
    auto& grid = dynamic_cast<Grid&>(window.Page(modMain::GridDesignTab));
    // A pen stroke on the first cell, in a colour it has not.
    const auto draw = [&] {
        GridDesign& model = grid.Design();
        // Flipping the lowest bit of each colour channel gives a colour that differs from the
        // cell's whatever that is: 0xFFFFFF becomes 0xFEFEFE and 0x000000 becomes 0x010101. A
        // stroke in the cell's own colour would leave the design unchanged, and no question would
        // follow.
        model.SetColor(model.Design().point(0, 0) ^ 0x010101);
        // Half a cell from the origin in both directions is the middle of cell (0, 0), clear of
        // its edges.
        const double centre = model.GridCellSize() / 2.0;
        model.MouseDown(GridDesign::LeftButton, 0, centre, centre);
        return grid.Pattern();
    };
    const std::string other = dir.file("other.vjDes");
    testsupport::writeFile(other, "Width=3\r\nHeight=2\r\nRow1=red");
    // One entry for each question expected, used from the front. A dialog with no entry left fails
    // the test.
    std::deque<std::function<void(frmDialog&)>> answers;
    ModalDialogDriver driver([&](frmDialog& dialog) {
        ASSERT_FALSE(answers.empty()) << "an unexpected question";
        const auto answer = answers.front();
        // The answer is copied and taken off the queue before it runs, so a dialog that comes up
        // while it runs gets the next entry and not the same one again.
        answers.pop_front();
        answer(dialog);
    });

    // New: Cancel keeps the design, and the "New grid" dialog never shows.
    const std::string first = draw();
    answers = {ModalDialogDriver::pressCancel};
    namedAction(window, "mnuFileNewGrid")->trigger();
    // Just one dialog was seen, so the "New grid" dialog did not follow; it also guards the use of
    // seen[0] below.
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(driver.seen[0].message, "Save the changes to this design?");
    EXPECT_TRUE(driver.seen[0].noVisible);
    EXPECT_EQ(grid.Pattern(), first);

    // Open by the menu: asked before its file dialog, Save writes the design
    // to the file asked for, then the other one opens.
    answers = {ModalDialogDriver::pressOK};
    // The order matters: the first name answers the save of the changed design, the second the
    // opening that follows.
    fileDialog->answers = {dir.file("first"), other};
    namedAction(window, "mnuFileOpenDesign")->trigger();
    EXPECT_EQ(testsupport::readFile(dir.file("first.vjDes")), first);
    // The other file is 3 cells wide, so this width shows that its design has replaced the drawn
    // one.
    EXPECT_EQ(grid.GridWidth(), 3);
    EXPECT_FALSE(grid.Dirty());

    // Opening from the command line: Don't save drops the stroke.
    draw();
    answers = {ModalDialogDriver::pressNo};
    window.OpenDesignFromFile(dir.file("first.vjDes"));
    EXPECT_EQ(grid.Pattern(), first);

    // Exit from another page: Cancel keeps the program running; Save writes
    // the design page's design, not the shown page's, and the program ends.
    const std::string last = draw();
    window.SelectTab(modMain::MosaicTab);
    answers = {ModalDialogDriver::pressCancel};
    namedAction(window, "mnuFileExit")->trigger();
    EXPECT_TRUE(terminations.empty());
    answers = {ModalDialogDriver::pressOK};
    fileDialog->answers = {dir.file("last")};
    // The earlier Cancel left the change unsaved, so closing the window asks again. Here it goes
    // through the window's own close and not the menu, and must lead to the same question.
    EXPECT_TRUE(window.close());
    EXPECT_EQ(testsupport::readFile(dir.file("last.vjDes")), last);
    EXPECT_EQ(terminations, std::vector<int>{0});
    // One question each for New, the menu's Open, the opening by name, the cancelled Exit and the
    // final close make five; a sixth would mean that something unchanged was asked about.
    EXPECT_EQ(driver.seen.size(), 5u);
}

// File > Print setup on the program's own printer: the dialog it shows was
// made while the window was idle, before the menu was chosen, and is shown
// once; the next one is made ahead again.
TEST_F(WondraTest, PrintSetupShowsADialogMadeBeforeTheMenuWasChosen) {
    frmWondra window(environment());
    ASSERT_TRUE(window.Show());
    // A QPointer turns null when its dialog is deleted, so the list can be read later without
    // touching a dead dialog.
    std::vector<QPointer<QPrintDialog>> shown;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        shown.push_back(&dialog);
        dialog.reject();
    });
    // Made at idle once a check in the background found the printing
    // service answering (a minute only ends a broken test).
    const auto madeAheadNow = [&] {
        QList<QPrintDialog*> made = window.findChildren<QPrintDialog*>();
        // A dialog already shown may still be a child of the window for a while, so it is left
        // out: only one that has not been used counts as made ahead.
        made.removeIf([&](QPrintDialog* dialog) {
            return std::any_of(shown.begin(), shown.end(), [&](const auto& was) { return was.data() == dialog; });
        });
        return made;
    };
    for (int chosen = 1; chosen <= 2; ++chosen) {
        SCOPED_TRACE(chosen);
        settle();
        // At most 12000 turns of 5 ms, about 60 seconds. The sleep leaves time to the background
        // check, and settle() then handles what it reported.
        for (int turn = 0; turn < 12000 && madeAheadNow().isEmpty(); ++turn) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            settle();
        }
        // Listed before the menu is chosen, since afterwards a dialog made on demand could not be
        // told from one made ahead.
        const QList<QPrintDialog*> madeAhead = madeAheadNow();
        namedAction(window, "mnuFilePrintSetup")->trigger();
        ASSERT_EQ(shown.size(), static_cast<size_t>(chosen));
        EXPECT_TRUE(madeAhead.contains(shown.back().data()));
    }
    // Each is shown once: the first is gone.
    EXPECT_TRUE(shown.front().isNull());
}

// A dialog made ahead shows what the printer was set up as when it was made:
// once a print set the program's printer up otherwise (its file, taken from
// the print's own printer), Print setup shows the new set-up, whether the
// window was idle since or not.
TEST_F(WondraTest, PrintSetupShowsThePrintersSetUpAsItIsWhenTheMenuIsChosen) {
    frmWondra window(environment());
    ASSERT_TRUE(window.Show());
    testsupport::TempDir dir;
    std::string shownFile;
    ModalAnswer<QPrintDialog> answer([&](QPrintDialog& dialog) {
        shownFile = named<QLineEdit>(dialog, "filename")->text().toStdString();
        dialog.reject();
    });
    // The first pass chooses the menu with no idle time after the change, when a dialog made ahead
    // may still hold the old file. The second lets the window go idle first, so a new one can be
    // made.
    for (const bool idleSince : {false, true}) {
        SCOPED_TRACE(idleSince);
        settle();
        // Each pass has its own file name, so a set-up left from the first pass cannot satisfy the
        // second.
        const std::string file = dir.file(idleSince ? "after idle.pdf" : "at once.pdf");
        // Changing the printer of one job does not by itself stand for the program's set-up;
        // KeepSetUpOf below carries the new file name over to it, as happens after a print.
        const std::unique_ptr<modMain::ProgramPrinter> print = window.dlgPrinter().ForOneJob();
        dynamic_cast<QtProgramPrinter&>(*print).Printer().setOutputFileName(QString::fromStdString(file));
        window.dlgPrinter().KeepSetUpOf(*print);
        if (idleSince)
            settle();
        namedAction(window, "mnuFilePrintSetup")->trigger();
        EXPECT_EQ(shownFile, file);
    }
}

} // namespace
