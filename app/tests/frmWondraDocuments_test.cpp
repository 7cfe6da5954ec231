// The document commands on the program's own pages in the main window.
#include "FileCommandFakes.h"
#include "MenuEntries.h"
#include "ModalAnswer.h"
#include "WondraFixture.h"
#include "app/SendTo.h"
#include "artwork/presentation/PresentationPageMembers.h"
#include "core/model/clsMemMan.h"
#include "core/ui/modMainStartup.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "grid/Grid.h"
#include "grid/model/GridDesign.h"
#include "mosaic/Mosaic.h"
#include "mosaic/MosaicPageMembers.h"
#include "mosaic/frmMosaicSize.h"
#include "mosaic/portfolio/PortfolioPageMembers.h"
#include "platform/SingleInstance.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"
#include "testsupport/TempDir.h"
#include "widgets/ZbTabStrip.h"

#include "widgets/Zbslider.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using testsupport::named;
using testsupport::namedArray;

namespace {

// Fixture for tests on real pages: the window gets the program's own page set, while its file
// dialog is a scripted fake the test keeps hold of. Tests put file paths in its answers and read
// its requests to see what the window asked for.
class WondraDocumentsTest : public WondraTest {
protected:
    // The window with the program's own pages, made, not loaded.
    std::unique_ptr<frmWondra> programWindowMade() {
        frmWondra::Environment program = environment();
        program.pages = ProgramPages();
        // The window shares this dialog object, so answers set after the window is made still
        // reach it. Putting another object in fileDialog works only before this call, because the
        // window keeps the pointer it was given here.
        program.fileDialog = fileDialog;
        return std::make_unique<frmWondra>(std::move(program));
    }
    std::unique_ptr<frmWondra> programWindow() {
        auto window = programWindowMade();
        // EXPECT rather than ASSERT: ASSERT returns without a value, which a function returning a
        // pointer cannot do.
        EXPECT_TRUE(window->Show());
        return window;
    }

    std::shared_ptr<ScriptedFileDialog> fileDialog = std::make_shared<ScriptedFileDialog>();
};

} // namespace

TEST_F(WondraDocumentsTest, NewMosaicGivesAnEmptyUntitledMosaicOfTheSizeChosen) {
    auto window = programWindow();
    auto& mosaic = dynamic_cast<MosaicPageMembers&>(window->Page(modMain::MosaicTab));
    {
        // The answer has to be in place before the command is triggered, since the size dialog is
        // modal and holds up trigger() until it is closed. The inner block ends the answer's life
        // before the window is closed.
        ModalAnswer<frmMosaicSize> size([](frmMosaicSize& dialog) {
            named<Zbslider>(dialog, "sldWidth")->setValue(600);
            named<Zbslider>(dialog, "sldHeight")->setValue(300);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        namedAction(*window, "mnuFileNewMosaic")->trigger();
        EXPECT_EQ(size.answered, 1);
    }
    EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), modMain::MosaicTab);
    // The mosaic measures 15 units to each slider step: 600 * 15 = 9000 wide and 300 * 15 = 4500
    // high.
    EXPECT_EQ(mosaic.MosaicWidth(), 9000);
    EXPECT_EQ(mosaic.MosaicHeight(), 4500);
    // Parents() reads as a highest index, not as a count: -1 is an empty mosaic, and 0 is what one
    // design sent to it gives in the last test.
    EXPECT_EQ(mosaic.Parents(), -1);
    EXPECT_EQ(mosaic.MosaicName(), "");
    // One wording for a mosaic without a file.
    EXPECT_EQ(window->StatusText(), "Mosaic: Untitled");
    // No dialog answer is scripted any more, so the untouched new mosaic has to let the window
    // close without a question.
    EXPECT_TRUE(window->close());
}

TEST_F(WondraDocumentsTest, TheMosaicPagesSaveEventOnAnEmptyMosaicSaysSoAndWritesNothing) {
    auto window = programWindow();
    window->SelectTab(modMain::MosaicTab);
    // No menu is really opened here, so the signals Qt sends on opening are emitted by hand, File
    // first and then its Save submenu. The item's enabled state is read after that, as a user
    // would find it.
    emit namedMenu(*window, "mnuFile")->aboutToShow();
    emit namedMenu(*window, "mnuFileSave")->aboutToShow();
    EXPECT_FALSE(namedAction(*window, "mnuFileSaveMosaic")->isEnabled());

    testsupport::TempDir dir;
    fileDialog->answers = {dir.file("empty.vjMos")};
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // Raising the page's own signal gets past the disabled menu item, so the window's handler
    // itself has to cope with the empty mosaic. The cast goes to the concrete page class because
    // the signal is declared there.
    emit dynamic_cast<Mosaic&>(window->Page(modMain::MosaicTab)).Save();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{210});
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.vjMos")));
    // The save dialog was asked exactly once, so a file name was available and the missing file is
    // due to the refusal, not to a cancelled dialog.
    EXPECT_EQ(fileDialog->requests.size(), 1u);
    EXPECT_TRUE(window->close());
}

TEST_F(WondraDocumentsTest, EveryPageAsksTheOneQuestionBeforeItsFileDialog) {
    std::vector<std::string> log;
    // Notes the title of each file dialog, then leaves the answer to the scripted base class, so
    // answers and requests work as before. The message box driver below writes to the same list,
    // which makes the order of question and dialog checkable.
    struct LoggedFileDialog : ScriptedFileDialog {
        explicit LoggedFileDialog(std::vector<std::string>& log) : log(log) {}
        FileDialogChoice Show(const DocumentDialogRequest& request, QWidget* owner) override {
            log.push_back("dialog " + request.title);
            return ScriptedFileDialog::Show(request, owner);
        }
        std::vector<std::string>& log;
    };
    // This must come before programWindow(), which hands the current fileDialog to the window.
    fileDialog = std::make_shared<LoggedFileDialog>(log);
    auto window = programWindow();
    // Every page with unsaved changes: the design sent on, then drawn on.
    for (const SendTarget target : {SendTarget::Mosaic, SendTarget::Portfolio, SendTarget::Presentation}) {
        // A send shows its target page, so the design page has to be brought back before each one.
        window->SelectTab(modMain::GridDesignTab);
        namedAction(*window, "mnuEditSendTo", size_t(target))->trigger();
    }
    window->SelectTab(modMain::GridDesignTab);
    GridDesign& design = dynamic_cast<Grid&>(window->Page(modMain::GridDesignTab)).Design();
    // The exclusive or flips the lowest bit of each colour channel, so the drawing colour differs
    // from the cell's present one whatever that is: 0xFFFFFF gives 0xFEFEFE, 0x000000 gives
    // 0x010101. Drawing in the same colour would leave the design as it was.
    design.SetColor(design.Design().point(0, 0) ^ 0x010101);
    // Half a cell size in each direction is the middle of the first cell, the one whose colour was
    // read above.
    design.MouseDown(GridDesign::LeftButton, 0, design.GridCellSize() / 2.0, design.GridCellSize() / 2.0);

    const struct {
        QAction* open;
        const char* document;
        const char* dialog;
    } cases[] = {
        {namedAction(*window, "mnuFileOpenDesign"), "design", "dialog Open design"},
        {namedAction(*window, "mnuFileOpenMosaic"), "mosaic", "dialog Open mosaic"},
        {namedAction(*window, "mnuFileOpenPortfolio"), "portfolio", "dialog Open portfolio"},
        {namedAction(*window, "mnuFileOpenPresentation"), "presentation", "dialog Open Presentation"},
    };
    for (const auto& c : cases) {
        const std::string question =
            std::string("question Unsaved changes: Save the changes to this ") + c.document + "?";
        // Both answers leave the page with its unsaved changes, so the same window serves all the
        // rounds. Cancel and No are kept as function pointers so that the check below can tell
        // which one was given.
        for (void (*answer)(frmDialog&) : {ModalDialogDriver::pressCancel, ModalDialogDriver::pressNo}) {
            log.clear();
            // The texts are noted before the button is pressed, because the press ends the dialog.
            // A new driver for each round carries that round's answer.
            ModalDialogDriver driver([&](frmDialog& dialog) {
                log.push_back("question " + ModalDialogDriver::label(dialog, "lblTitle").text().toStdString() + ": " +
                              ModalDialogDriver::label(dialog, "lblDialog").text().toStdString());
                answer(dialog);
            });
            // Each command starts from the design page, which has unsaved changes too. The
            // question must still name the document the command would replace, not the page in
            // front.
            window->SelectTab(modMain::GridDesignTab);
            c.open->trigger();
            // Cancel stops the command; Don't save goes on to the file
            // dialog, which is cancelled here.
            if (answer == ModalDialogDriver::pressCancel)
                EXPECT_EQ(log, std::vector<std::string>{question});
            else
                EXPECT_EQ(log, (std::vector<std::string>{question, c.dialog}));
        }
    }
    // Nothing was replaced: every page keeps its unsaved changes.
    for (const int16_t tab :
         {modMain::GridDesignTab, modMain::MosaicTab, modMain::PortfolioTab, modMain::PresentationTab})
        EXPECT_TRUE(dynamic_cast<modMain::UnsavedDocumentPage&>(window->Page(tab)).Dirty()) << tab;
}

TEST_F(WondraDocumentsTest, SendToPresentationSaysWhatThePageHolds) {
    auto window = programWindow();
    // No tab is selected first: the window starts on the design page, which is where the work is
    // sent from.
    namedAction(*window, "mnuEditSendTo", size_t(SendTarget::Presentation))->trigger();
    EXPECT_EQ(window->StatusText(), "Presentation: (untitled)");
    EXPECT_FALSE(window->Page(modMain::PresentationTab).Workpicture().isEmpty());
}

TEST_F(WondraTest, TheDocumentMenusHaveTheirItemsInOrder) {
    auto window = make();
    // Lists a menu as text, with submenu entries indented by two spaces and separators as a dash,
    // so one comparison covers wording, nesting and order.
    const auto entries = [](const QMenu& menu) {
        std::vector<std::string> listed;
        listMenu(menu, "", listed);
        return listed;
    };
    EXPECT_EQ(entries(*namedMenu(*window, "mnuMosaic")), (std::vector<std::string>{"Parents",
                                                                                   "  New child",
                                                                                   "  -",
                                                                                   "  Show children",
                                                                                   "  Reset children",
                                                                                   "  Bring children to front",
                                                                                   "  Put children to back",
                                                                                   "  -",
                                                                                   "  DeleteChildren",
                                                                                   "  Delete",
                                                                                   "Children",
                                                                                   "  Bring to front",
                                                                                   "  Put to back",
                                                                                   "  -",
                                                                                   "  Rotate clockwise",
                                                                                   "  Rotate anti-clockwise",
                                                                                   "  Flip vertical",
                                                                                   "  Flip horizontal",
                                                                                   "  -",
                                                                                   "  Clone",
                                                                                   "  -",
                                                                                   "  Delete",
                                                                                   "-",
                                                                                   "Resize...",
                                                                                   "-",
                                                                                   "Fit mosaic to children"}));
    EXPECT_EQ(entries(*namedMenu(*window, "mnuPortfolio")),
              (std::vector<std::string>{"Delete portfolio item", "-", "Merge portfolios...", "-", "Print Portfolio...",
                                        "-", "Thumbnail size", "  Small", "  Medium", "  Large", "  Very large"}));
    // The window is fresh and no size was chosen, so this is the tick the menu starts with.
    EXPECT_TRUE(namedAction(*window, "mnuPortfolioThumbSize", 1)->isChecked());
    EXPECT_EQ(entries(*namedMenu(*window, "mnuPresentation")), std::vector<std::string>{"Watermark..."});
}

// Open and Merge hand the Portfolio page the file chosen; one that is no
// portfolio is refused with message 100 saying why, and the portfolio keeps
// its items, name and unsaved changes.
TEST_F(WondraDocumentsTest, AFileThatIsNoPortfolioIsRefusedSayingWhyAndThePortfolioStaysAsItWas) {
    testsupport::TempDir dir;
    clsMemMan wall;
    wall.Columns(3);
    // The store itself is well formed and its header row fills the three columns set above. Only
    // the kind named in the header is wrong, so the refusal must come from that check and not from
    // an unreadable file.
    wall.SetVariable("$$Header$$", {core::Variant("Mosaic"), core::Variant("1.0"), core::Variant("")});
    ASSERT_TRUE(wall.Cache(dir.file("wall.vjPort")));
    auto window = programWindow();
    window->SelectTab(modMain::GridDesignTab);
    // The item sent gives the portfolio unsaved changes, which makes Open ask its question and
    // gives the later checks something to lose.
    namedAction(*window, "mnuEditSendTo", size_t(SendTarget::Portfolio))->trigger();
    auto& portfolio = dynamic_cast<PortfolioPageMembers&>(window->Page(modMain::PortfolioTab));
    auto& document = dynamic_cast<modMain::PortfolioDocumentPage&>(window->Page(modMain::PortfolioTab));
    ASSERT_EQ(document.Items(), 1);

    ModalDialogDriver driver([](frmDialog& dialog) {
        if (ModalDialogDriver::label(dialog, "lblTitle").text() == QStringLiteral("Error"))
            ModalDialogDriver::pressOK(dialog);
        else
            ModalDialogDriver::pressNo(dialog); // the unsaved changes: not saved
    });
    // One answer for Open and one for Merge, used up in that order.
    fileDialog->answers = {dir.file("wall.vjPort"), dir.file("wall.vjPort")};
    namedAction(*window, "mnuFileOpenPortfolio")->trigger();
    namedAction(*window, "mnuPortfolioMerge")->trigger();
    // The unsaved changes question carries no message number and is listed as -1. Then come the
    // refusals of Open and of Merge; Merge asks no question of its own. ASSERT stops the test here
    // if fewer dialogs were seen, as the loop below indexes them.
    ASSERT_EQ(messageCodes(driver), (std::vector<int>{-1, 100, 100}));
    // Starts at 1 because entry 0 is the question, not a refusal.
    for (size_t k = 1; k < 3; ++k)
        EXPECT_NE(
            driver.seen[k].message.find("That is not a valid portfolio.\nReason: The document is not a Portfolio."),
            std::string::npos)
            << driver.seen[k].message;
    EXPECT_EQ(document.Items(), 1);
    EXPECT_EQ(portfolio.PortfolioName(), "");
    EXPECT_TRUE(dynamic_cast<modMain::UnsavedDocumentPage&>(window->Page(modMain::PortfolioTab)).Dirty());
}

// File > Open > Presentation refuses a file that holds no presentation with
// message 300 and why, in the program's own message box.
TEST_F(WondraDocumentsTest, AFileThatIsNoPresentationIsRefusedSayingWhy) {
    testsupport::TempDir dir;
    clsMemMan wall;
    // The header row must fill all the columns: six here, three texts followed by three zeros.
    wall.Columns(6);
    wall.SetVariable("$$Header$$", {core::Variant("Mosaic"), core::Variant("1.0"), core::Variant(""), core::Variant(0),
                                    core::Variant(0), core::Variant(0)});
    ASSERT_TRUE(wall.Cache(dir.file("wall.vjPres")));
    auto window = programWindow();
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    fileDialog->answers = {dir.file("wall.vjPres")};
    namedAction(*window, "mnuFileOpenPresentation")->trigger();
    // A single message also shows that the unchanged page asked no question before opening. The
    // check guards the access to seen[0] below.
    ASSERT_EQ(messageCodes(driver), std::vector<int>{300});
    EXPECT_NE(
        driver.seen[0].message.find("That is not a valid presentation.\nReason: The document is not a Presentation."),
        std::string::npos)
        << driver.seen[0].message;
    EXPECT_EQ(dynamic_cast<PresentationPageMembers&>(window->Page(modMain::PresentationTab)).PresentationName(), "");
}

// Start-up with a portfolio file: the Portfolio page reads it (in its job)
// and shows its items under the file's name, which the status line shows
// and Save proposes; a file that is no portfolio is refused with message 100
// and why, and the page stays empty and untitled.
TEST_F(WondraDocumentsTest, StartUpHasThePortfolioPageOpenTheFileOrRefuseItSayingWhy) {
    testsupport::TempDir dir;
    clsMemMan album;
    album.Columns(5);
    album.SetVariable("$$Header$$", {core::Variant("Portfolio"), core::Variant("1.0"), core::Variant(""),
                                     core::Variant(0), core::Variant(0)});
    // The album's one item, a red PNG of 20 by 10 pixels. Items() is expected to be 1 below, so
    // the header row does not count as an item.
    album.SetVariable("Rose", {core::Variant(testsupport::imageBytes("PNG", 20, 10, Qt::red)), core::Variant(""),
                               core::Variant("Rose"), core::Variant(true), core::Variant(0)});
    ASSERT_TRUE(album.Cache(dir.file("album.vjPort")));
    // Plain text instead of a store, so reading fails on the format, before any header could name
    // a kind of document.
    testsupport::writeFile(dir.path() / "noise.vjPort", "no store at all");
    platform::SingleInstance instance(dir.path() / "instance");
    std::unique_ptr<frmWondra> window;
    // The Portfolio page shows once it holds the file; a refused one leaves
    // the first page shown.
    const auto start = [&](const std::string& path, int16_t shown) {
        // The previous window is destroyed before the next is made, so a page pointer returned by
        // an earlier call is dead from here on. That is why the caller assigns portfolio again
        // after the second start.
        window.reset();
        // The window is handed over made but not shown, since start-up does the rest. Main gets
        // only a reference; the test owns the window and can look at it after Main returns.
        EXPECT_TRUE(modMain::Main(path, instance, [&]() -> modMain::MainWindowServices& {
            window = programWindowMade();
            return *window;
        }));
        EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), shown) << path;
        return &dynamic_cast<PortfolioPageMembers&>(window->Page(modMain::PortfolioTab));
    };
    // Looks the page up through window on each call, so it follows the window of the latest start.
    const auto items = [&] {
        return dynamic_cast<modMain::PortfolioDocumentPage&>(window->Page(modMain::PortfolioTab)).Items();
    };

    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    PortfolioPageMembers* portfolio = start(dir.file("album.vjPort"), modMain::PortfolioTab);
    EXPECT_EQ(items(), 1);
    // The page's name is the full path, while the status line below shows only the file's own
    // name.
    EXPECT_EQ(portfolio->PortfolioName(), dir.file("album.vjPort"));
    EXPECT_EQ(window->StatusText(), "Portfolio: album.vjPort");
    EXPECT_FALSE(dynamic_cast<modMain::UnsavedDocumentPage&>(window->Page(modMain::PortfolioTab)).Dirty());
    // The same driver watches both starts. Nothing seen so far means that the single 100 below
    // belongs to the second one.
    EXPECT_TRUE(driver.seen.empty());

    portfolio = start(dir.file("noise.vjPort"), modMain::GridDesignTab);
    ASSERT_EQ(messageCodes(driver), std::vector<int>{100});
    EXPECT_NE(driver.seen[0].message.find("That is not a valid portfolio.\nReason: Invalid file format"),
              std::string::npos)
        << driver.seen[0].message;
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(portfolio->PortfolioName(), "");
}

// The Send to commands show their target only once it took the work, so a
// page may take it before it was ever shown: it then holds what a page
// shown before takes, and its first showing keeps it (the Mosaic page does
// not empty itself, the Presentation page has framed the picture with the
// settings it starts with).
TEST_F(WondraDocumentsTest, APageTakesWhatIsSentBeforeItWasEverShownAsAShownPageDoes) {
    // Holds copies of what the pages took, because each run closes and destroys its window before
    // the results are compared.
    struct Taken {
        std::string art;
        QImage artWork;
        int16_t parents;
        int32_t items;
        QImage presentation;
        std::string status;
    };
    const auto sendAll = [this](bool shownFirst) {
        auto window = programWindow();
        // The design page comes last in this round, so the window is back on the page that the
        // work is sent from.
        if (shownFirst)
            for (int16_t tab : {modMain::ArtWorkTab, modMain::MosaicTab, modMain::PortfolioTab,
                                modMain::PresentationTab, modMain::GridDesignTab})
                window->SelectTab(tab);
        for (SendTarget target :
             {SendTarget::ArtWork, SendTarget::Mosaic, SendTarget::Portfolio, SendTarget::Presentation}) {
            window->SelectTab(modMain::GridDesignTab);
            namedAction(*window, "mnuEditSendTo", static_cast<size_t>(target))->trigger();
            // The target's number serves both as the menu item's index and as the tab it must
            // bring to the front.
            EXPECT_EQ(named<ZbTabStrip>(*window, "ZbTabStrip1")->SelectedTab(), static_cast<int16_t>(target));
        }
        // Read after all four sends, so the status is that of the last one, the presentation.
        Taken taken{
            .art = dynamic_cast<modMain::DesignTextPage&>(window->Page(modMain::ArtWorkTab)).Pattern(),
            .artWork = window->Page(modMain::ArtWorkTab).Workpicture().image(),
            .parents = dynamic_cast<MosaicPageMembers&>(window->Page(modMain::MosaicTab)).Parents(),
            .items = dynamic_cast<modMain::PortfolioDocumentPage&>(window->Page(modMain::PortfolioTab)).Items(),
            .presentation = window->Page(modMain::PresentationTab).Workpicture().image(),
            .status = window->StatusText(),
        };
        EXPECT_TRUE(window->close());
        return taken;
    };
    // Closing, the changes are not saved.
    ModalDialogDriver driver(ModalDialogDriver::pressNo);
    // The run with pages already shown sets the standard for the other. Both happen while the
    // driver above is alive, since closing the window inside sendAll brings up the questions it
    // answers.
    const Taken shown = sendAll(true);
    const Taken neverShown = sendAll(false);
    // The checks that the first run's results are not empty matter: two runs that both took
    // nothing would otherwise compare as equal.
    EXPECT_FALSE(shown.art.empty());
    EXPECT_EQ(neverShown.art, shown.art);
    EXPECT_FALSE(shown.artWork.isNull());
    // QImage compares contents here, so the two pictures must match pixel for pixel although they
    // come from different windows.
    EXPECT_TRUE(neverShown.artWork == shown.artWork);
    // An index of 0 stands for one parent. A Mosaic page that emptied itself on its first showing
    // would give -1.
    EXPECT_EQ(shown.parents, 0);
    EXPECT_EQ(neverShown.parents, 0);
    EXPECT_EQ(shown.items, 1);
    EXPECT_EQ(neverShown.items, 1);
    EXPECT_FALSE(shown.presentation.isNull());
    EXPECT_TRUE(neverShown.presentation == shown.presentation);
    EXPECT_EQ(neverShown.status, "Presentation: (untitled)");
}
