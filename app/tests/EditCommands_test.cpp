// The Edit menu and the commands that move work between the pages, on fake
// pages and a fake window: the menu's items and states, the Send to table
// and the drop-down that mirrors it, Paste, the five Send to commands, Undo,
// Redo, Commit and the drawing colour, and the page events that run them.
#include "EditCommandFakes.h"
#include "ForeignClipboard.h"
#include "MenuEntries.h"
#include "NamedActions.h"
#include "app/EditCommands.h"
#include "app/EditMenu.h"
#include "app/PageEvents.h"
#include "core/ui/modMainMessages.h"
#include "platform/gui/Screen.h"
#include "core/ui/WindowServices.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/StoppableImageServer.h"
#include "widgets/ddMenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using Log = std::vector<std::string>;
using modMain::ArtWorkTab;
using modMain::GridDesignTab;
using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;

namespace {

// One EditCommands wired to five fake pages and one fake window. The lambdas read the members when
// a command runs, so a test changes the source page by setting window.shown and the dialog's
// starting colour by setting dialogColor. Results are read from two lists, the pages' shared log
// and the window's calls, and the take functions empty them so that the next check sees only what
// came after.
class EditCommandsTest : public testing::Test {
public:
    static void SetUpTestSuite() { testsupport::registerBuiltImageServer(); }

    void SetUp() override {
        // The scale and the clipboard outlive the fixture, so both are set here and put back in
        // TearDown. Without that, a picture left by one test would enable Paste in the next.
        platform::gui::setTwipsPerPixel(15);
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override {
        QGuiApplication::clipboard()->clear();
        platform::gui::setTwipsPerPixel(0);
    }

protected:
    // The tab number is the index into pages, unchecked here; the page lambda given to the
    // commands uses at(), which throws for a tab out of range.
    EditPage& page(int16_t tab) { return *pages[static_cast<size_t>(tab)]; }
    // Sets the field directly instead of calling SelectTab, so choosing the source page leaves no
    // "SelectTab" entry for a test to mistake for the command's own.
    void show(int16_t tab) { window.shown = tab; }
    // The pages' log and the window's calls since the last call, without
    // the busy state's.
    Log takeLog() { return std::exchange(log, {}); }
    Log takeCalls() {
        Log calls;
        // The exchange empties window.calls, so the entries filtered out are forgotten as well.
        // The loop keeps the returned list alive until it ends.
        for (const std::string& call : std::exchange(window.calls, {}))
            if (!call.starts_with("SetEnabled") && !call.starts_with("SetMousePointer"))
                calls.push_back(call);
        return calls;
    }

    // Declared before pages because the pages are built with a reference to it; moved below them,
    // it would be constructed after they are and destroyed before them.
    Log log;
    // The order must match the tab constants, since page() and the commands' page lambda index by
    // them: "Art" at index 1 is the page that "SelectTab 1" shows.
    std::array<std::unique_ptr<EditPage>, modMain::PageCount> pages{
        std::make_unique<EditPage>("Grid", log), std::make_unique<EditPage>("Art", log),
        std::make_unique<EditPage>("Mosaic", log), std::make_unique<EditPage>("Portfolio", log),
        std::make_unique<EditPage>("Presentation", log)};
    TabbedWindow window;
    modMain::WindowJobs jobs{&window, &window};
    int32_t dialogColor = 0x123456;
    EditCommands commands{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t tab) -> modMain::DocumentPage* { return pages.at(static_cast<size_t>(tab)).get(); },
        .shownTab = [this] { return window.shown; },
        .dialogColor = [this] { return dialogColor; },
    }};
};

// Packs the states into one string, so a mismatch prints the whole row: {true, false, true} gives
// "101".
std::string states(std::initializer_list<bool> values) {
    std::string made;
    for (bool value : values)
        made += value ? '1' : '0';
    return made;
}

} // namespace

TEST_F(EditCommandsTest, TheEditMenuHasItsItemsAndTakesItsStatesFromTheShownPageAsItOpens) {
    QMenu mnuEdit;
    ddMenu dropDown;
    int copies = 0;
    const EditMenu menu{mnuEdit, commands, [&copies] { ++copies; }, dropDown, [this] { return window.shown; }};
    Log entries;
    listMenu(mnuEdit, "", entries);
    EXPECT_EQ(entries, (Log{"Copy Ctrl+C", "Paste Ctrl+V", "-", "Send to...", "  Send to Grid Design...",
                            "  Send to Art Work", "  Send to Mosaic", "  Send to Portfolio", "  Send to Presentation",
                            "-", "Undo Ctrl+Z", "Redo Ctrl+R", "Commit art work", "-", "Color palette"}));

    // Copy, Paste, Undo, Redo, Commit as the menu opens.
    const auto opened = [&](int16_t tab) {
        show(tab);
        // Emitting the signal by hand stands in for opening the menu. The items' states are
        // brought up to date by it, so it has to come after show() and before the states are read.
        emit mnuEdit.aboutToShow();
        return states(
            {namedAction(mnuEdit, "mnuEditCopy")->isEnabled(), namedAction(mnuEdit, "mnuEditPaste")->isEnabled(),
             namedAction(mnuEdit, "mnuEditUndo")->isEnabled(), namedAction(mnuEdit, "mnuEditRedo")->isEnabled(),
             namedAction(mnuEdit, "mnuEditCommit")->isEnabled()});
    };
    page(GridDesignTab).canUndo = true;
    // Copy and Undo: SetUp emptied the clipboard, so Paste is grey, and canRedo is still false.
    // Copy is offered although this page has been given no picture.
    EXPECT_EQ(opened(GridDesignTab), "10100");
    QGuiApplication::clipboard()->setImage(QImage(4, 4, QImage::Format_RGB32));
    page(GridDesignTab).canRedo = true;
    EXPECT_EQ(opened(GridDesignTab), "11110");
    // Undo and Redo are offered on the Grid Design page alone.
    EXPECT_EQ(opened(MosaicTab), "11000");
    EXPECT_EQ(opened(ArtWorkTab), "11000");
    // A design text on the Art Work page is what turns on Commit, the last digit: "11000" becomes
    // "11001".
    page(ArtWorkTab).pattern = "art";
    EXPECT_EQ(opened(ArtWorkTab), "11001");
    // With no item selected (-1) the portfolio has nothing to copy, while Paste stays on for the
    // image put on the clipboard above. Selecting item 2 turns Copy on.
    EXPECT_EQ(opened(PortfolioTab), "01000");
    page(PortfolioTab).selected = 2;
    EXPECT_EQ(opened(PortfolioTab), "11000");
    EXPECT_TRUE(namedAction(mnuEdit, "mnuEditPalette")->isEnabled());

    // The states hold until it opens again; the items run their commands.
    show(GridDesignTab);
    namedAction(mnuEdit, "mnuEditCopy")->trigger();
    // The menu last opened on the Portfolio page, which left Undo disabled, and triggering a
    // disabled QAction does nothing. That is why the log stays empty below, although the Grid
    // Design page now shows and has canUndo set.
    namedAction(mnuEdit, "mnuEditUndo")->trigger();
    namedAction(mnuEdit, "mnuEditPalette")->trigger();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_EQ(takeCalls(), Log{"ChooseColor " + std::to_string(dialogColor)});
}

TEST_F(EditCommandsTest, SendToFollowsThePagesWorkAndGreysTheDropDownToMatch) {
    QMenu mnuEdit;
    ddMenu dropDown;
    dropDown.setItems(5);
    const EditMenu menu{mnuEdit, commands, [] {}, dropDown, [this] { return window.shown; }};
    // Grid Design, Art Work, Mosaic, Portfolio, Presentation: the items, and
    // the drop-down's rows enabled.
    const auto sendTo = [&](int16_t tab) {
        show(tab);
        emit namedMenu(mnuEdit, "mnuEditSend")->aboutToShow();
        std::string items;
        std::string rows;
        for (int16_t target = 0; target < 5; ++target)
            items += namedAction(mnuEdit, "mnuEditSendTo", static_cast<size_t>(target))->isEnabled() ? '1' : '0';
        for (int16_t row = 0; row < dropDown.Items(); ++row)
            rows += dropDown.ItemDisabled(row) ? '0' : '1';
        // Fills in the targets the drop-down has no row for with the items' own digits, so only
        // existing rows are compared. With 2 rows and items "11101", rows goes from "11" to
        // "11101"; with 5 rows nothing is added. More than 5 rows would make substr throw.
        rows += items.substr(rows.size());
        EXPECT_EQ(rows, items) << tab;
        return items;
    };
    // The Grid Design page can send even while empty, to each page but itself; the other four
    // offer no target until they hold work.
    EXPECT_EQ(sendTo(GridDesignTab), "01111");
    EXPECT_EQ(sendTo(ArtWorkTab), "00000");
    EXPECT_EQ(sendTo(MosaicTab), "00000");
    EXPECT_EQ(sendTo(PortfolioTab), "00000");
    EXPECT_EQ(sendTo(PresentationTab), "00000");

    page(ArtWorkTab).pattern = "art";
    page(MosaicTab).picture = solidPicture(4, 4, Qt::red);
    page(PortfolioTab).selected = 0;
    page(PresentationTab).picture = solidPicture(4, 4, Qt::red);
    EXPECT_EQ(sendTo(ArtWorkTab), "10111");
    // A mosaic has a picture but no design text, so it can go to Grid Design and Presentation
    // only. The portfolio's selected item goes to the four other pages, and a presentation to Grid
    // Design alone.
    EXPECT_EQ(sendTo(MosaicTab), "10001");
    EXPECT_EQ(sendTo(PortfolioTab), "11101");
    EXPECT_EQ(sendTo(PresentationTab), "10000");

    // A drop-down with fewer rows greys those it has.
    dropDown.setItems(2);
    EXPECT_EQ(sendTo(PortfolioTab), "11101");
}

// What another program puts on the clipboard: a picture file alone.
void offerPictureFile(const std::string& bytes) {
    // The clipboard takes ownership of the data, so it is not deleted here. The bytes go in under
    // their MIME type and not as a QImage, which leaves the decoding to Paste.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), QByteArray::fromStdString(bytes));
    QGuiApplication::clipboard()->setMimeData(data);
}

TEST_F(EditCommandsTest, APastedPictureFileIsReadByTheServerAsAJobAndOneItRefusesIsMessage10WithTheReason) {
    show(MosaicTab);
    window.importPlaces = true;
    offerPictureFile(testsupport::imageBytes("PNG", 30, 20, Qt::red));
    ASSERT_TRUE(modMain::ClipboardHasPicture());
    commands.Paste();
    EXPECT_EQ(takeCalls(), (Log{"ImportPicture 30x20 Import from clipboard...", "SelectTab 0"}));
    // The second text is empty because the status line was empty before the paste: the job puts
    // back what it found.
    EXPECT_EQ(std::exchange(window.statusTexts, {}), (Log{"Reading the clipboard's picture...", ""}));
    ASSERT_EQ(window.imported.size(), 1u);
    // The bottom right pixel of the 30x20 picture, so a picture cut short or of another size would
    // fail here.
    EXPECT_EQ(window.imported[0].image().pixelColor(29, 19), QColor(Qt::red));

    // Refused or stopped, the line shows again what it showed.
    const std::string shownBefore = "Mosaic: wall.vjMos";
    window.SetStatusText(shownBefore);
    // The driver lives to the end of the test and seen keeps growing, so a size still at 1 after
    // the stopped paste means that paste raised no message.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    // Begins like a PNG file but has no image data after that. The hex escape ends at the P, which
    // is no hex digit, so the first byte is 0x89.
    offerPictureFile("\x89PNG but no picture");
    commands.Paste();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{10});
    ASSERT_EQ(driver.seen.size(), 1u);
    EXPECT_THAT(driver.seen[0].message, testing::ContainsRegex("Unable to use that picture\\.\nReason: [^\n]+"));
    EXPECT_EQ(window.statusText, shownBefore);
    EXPECT_EQ(takeCalls(), Log{});
    EXPECT_TRUE(window.enabled);

    // Escape while the server reads it: nothing is placed, nothing said.
    auto stops = std::make_shared<testsupport::StoppableImageServer>(std::make_shared<core::LumexaConnection>());
    stops->stopIn("imh07");
    // A second set of commands on the same window and pages, differing only in its server: the
    // fixture's commands leave that field at its default, which cannot be stopped at a chosen
    // call.
    EditCommands stoppable{{
        .window = window,
        .jobs = jobs,
        .page = [this](int16_t tab) -> modMain::DocumentPage* { return pages.at(static_cast<size_t>(tab)).get(); },
        .shownTab = [this] { return window.shown; },
        .dialogColor = [this] { return dialogColor; },
        .server = core::ImageServer(stops),
    }};
    QWidget shown;
    shown.show();
    offerPictureFile(testsupport::imageBytes("PNG", 30, 20, Qt::red));
    {
        testsupport::EscapeWhenWaiting escape(*stops, &shown);
        stoppable.Paste();
        // Proves that the paste got as far as waiting. Without it, the empty call list below would
        // also pass for a paste that never started.
        EXPECT_TRUE(escape.pressed());
    }
    EXPECT_EQ(takeCalls(), Log{});
    EXPECT_EQ(driver.seen.size(), 1u);
    EXPECT_EQ(window.statusText, shownBefore);
    EXPECT_TRUE(window.enabled);
}

// Another program's picture file is only chosen on the window's thread
// (PNG before BMP); its bytes come over in Paste's job, whose stop ends the
// transfer, and a transfer that fails is message 10.
TEST_F(EditCommandsTest, AnotherProgramsPictureFileIsTransferredInPastesJob) {
    show(MosaicTab);
    window.importPlaces = true;
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    foreignclipboard::Transfer transfer;
    transfer.bytes = testsupport::imageBytes("PNG", 30, 20, Qt::red);
    // BMP is offered first, yet the types taken must be PNG alone, so the choice goes by the
    // commands' preference and not by the order of the offer.
    const auto& offered = foreignclipboard::offer({{"image/bmp", "bmp"}, {"image/png", "png"}});
    commands.Paste();
    EXPECT_EQ(takeCalls(), (Log{"ImportPicture 30x20 Import from clipboard...", "SelectTab 0"}));
    EXPECT_EQ(transfer.takeTypes(), std::vector<std::string>{"image/png"});
    EXPECT_EQ(transfer.onWindowThread(), 0);
    EXPECT_EQ(offered.readsOnWindowThread, 0);
    EXPECT_EQ(messageCodes(driver), std::vector<int>{});

    transfer.failure = "The program that holds the clipboard did not answer within 5000 ms.";
    commands.Paste();
    EXPECT_EQ(messageCodes(driver), std::vector<int>{10});
    EXPECT_EQ(takeCalls(), Log{});
    EXPECT_TRUE(window.enabled);

    // Escape while it waits for the other program: nothing placed, nothing
    // said.
    transfer.waitForStop = true;
    QWidget shown;
    shown.show();
    {
        jobtest::Poll escape([&] {
            // Holds Escape back until the transfer is waiting; pressed earlier, the key would find
            // no job to stop.
            if (!transfer.waiting)
                return false;
            QTest::keyClick(&shown, Qt::Key_Escape);
            return true;
        });
        commands.Paste();
    }
    EXPECT_TRUE(transfer.waiting);
    EXPECT_EQ(takeCalls(), Log{});
    // The one message is that of the failed transfer above; the stopped one adds none.
    EXPECT_EQ(driver.seen.size(), 1u);
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(transfer.onWindowThread(), 0);
}

TEST_F(EditCommandsTest, PasteOffersTheClipboardsPictureAndShowsTheGridWhenPlaced) {
    show(MosaicTab);
    commands.Paste();
    EXPECT_EQ(takeCalls(), Log{});
    EXPECT_TRUE(window.enabled);

    QGuiApplication::clipboard()->setImage(QImage(30, 20, QImage::Format_RGB32));
    commands.Paste();
    // importPlaces is still false, so the import is offered but not placed, and no SelectTab
    // follows: the Mosaic page stays on show.
    EXPECT_EQ(takeCalls(), Log{"ImportPicture 30x20 Import from clipboard..."});
    EXPECT_EQ(window.shown, MosaicTab);

    window.importPlaces = true;
    commands.Paste();
    EXPECT_EQ(takeCalls(), (Log{"ImportPicture 30x20 Import from clipboard...", "SelectTab 0"}));
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(EditCommandsTest, SendToGridOffersEachPagesPictureUnderItsNameAndThePortfoliosDesignAsText) {
    window.importPlaces = true;
    // The captions follow the source page, and Art Work's says Tesselo instead of the tab's name.
    // Grid Design is a source here too, although the menu greys that item on its own page.
    const std::pair<int16_t, std::string> offered[] = {
        {GridDesignTab, "Import from Grid Design..."},
        {ArtWorkTab, "Import from Tesselo..."},
        {MosaicTab, "Import from Mosaic..."},
        {PresentationTab, "Import from Presentation..."},
    };
    for (const auto& [tab, caption] : offered) {
        page(tab).picture = solidPicture(6, 3, Qt::red);
        // Needed in each round, because a placed import has just selected tab 0.
        show(tab);
        commands.SendToGrid();
        EXPECT_EQ(takeCalls(), (Log{"ImportPicture 6x3 " + caption, "SelectTab 0"})) << tab;
    }

    // Not placed: the page stays.
    window.importPlaces = false;
    show(MosaicTab);
    commands.SendToGrid();
    EXPECT_EQ(takeCalls(), Log{"ImportPicture 6x3 Import from Mosaic..."});
    // An empty presentation offers nothing.
    page(PresentationTab).picture = {};
    show(PresentationTab);
    commands.SendToGrid();
    EXPECT_EQ(takeCalls(), Log{});

    // A design goes to the grid as text, without the import window, so the page is shown even
    // though importPlaces is false here. "VJdes1.0 item" is the 13 bytes logged.
    page(PortfolioTab).pattern = "VJdes1.0 item";
    show(PortfolioTab);
    commands.SendToGrid();
    EXPECT_EQ(takeCalls(), Log{"SelectTab 0"});
    EXPECT_EQ(takeLog(), Log{"Grid SetPattern 13 bytes"});
}

TEST_F(EditCommandsTest, SendToArtWorkTakesTheDesignTextOfTheGridOrThePortfolio) {
    page(GridDesignTab).pattern = "VJdes1.0 grid";
    show(GridDesignTab);
    commands.SendToArtWork();
    EXPECT_EQ(takeCalls(), Log{"SelectTab 1"});
    EXPECT_EQ(takeLog(), (Log{"Art SetPattern 13 bytes", "Art ApplyEffects"}));

    // A portfolio item without a design, and pages that have none to give.
    page(PortfolioTab).selected = 0;
    page(PortfolioTab).picture = solidPicture(4, 4, Qt::red);
    // A picture alone is not enough for Art Work, which needs a design text; the Art Work page is
    // included because it is no source for itself.
    for (int16_t tab : {PortfolioTab, MosaicTab, PresentationTab, ArtWorkTab}) {
        page(tab).picture = solidPicture(4, 4, Qt::red);
        show(tab);
        commands.SendToArtWork();
    }
    EXPECT_EQ(takeCalls(), Log{});
    EXPECT_EQ(takeLog(), Log{});

    page(PortfolioTab).pattern = "VJdes1.0 item";
    show(PortfolioTab);
    commands.SendTo(SendTarget::ArtWork);
    EXPECT_EQ(takeLog(), (Log{"Art SetPattern 13 bytes", "Art ApplyEffects"}));
}

TEST_F(EditCommandsTest, SendToMosaicAndPresentationCarryThePicturesArtWorkFlag) {
    // The width names the source page in the logs: 5 is Grid Design, 6 Art Work, 7 Mosaic, 8
    // Portfolio and 9 Presentation.
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab)
        page(tab).picture = solidPicture(5 + tab, 4, Qt::red);
    page(PortfolioTab).selected = 0;
    page(PortfolioTab).asArtWork = true;

    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        show(tab);
        commands.SendToMosaic();
    }
    // Widths 7 and 9 are missing: the mosaic does not send to itself, and a presentation is no
    // source for it. The portfolio's 8 counts as art work because asArtWork is set above.
    EXPECT_EQ(takeLog(),
              (Log{"Mosaic AddItem 5x4 design", "Mosaic AddItem 6x4 art work", "Mosaic AddItem 8x4 art work"}));
    EXPECT_EQ(takeCalls(), (Log{"SelectTab 2", "SelectTab 2", "SelectTab 2"}));

    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        show(tab);
        commands.SendToPresentation();
    }
    // The flag and the picture are set before Apply, and the check is on that order. Width 9 is
    // missing because the presentation does not send to itself.
    EXPECT_EQ(takeLog(),
              (Log{"Presentation setAsArtWork false", "Presentation setWorkpicture 5x4", "Presentation Apply",
                   "Presentation setAsArtWork true", "Presentation setWorkpicture 6x4", "Presentation Apply",
                   "Presentation setAsArtWork true", "Presentation setWorkpicture 7x4", "Presentation Apply",
                   "Presentation setAsArtWork true", "Presentation setWorkpicture 8x4", "Presentation Apply"}));

    // A mosaic without tiles sends nothing.
    page(MosaicTab).picture = {};
    show(MosaicTab);
    commands.SendToPresentation();
    EXPECT_EQ(takeLog(), Log{});
}

TEST_F(EditCommandsTest, SendToPortfolioStoresTheDesignTextMarkedByItsSourcePage) {
    page(GridDesignTab).picture = solidPicture(8, 8, Qt::red);
    page(GridDesignTab).pattern = "grid";
    page(ArtWorkTab).picture = solidPicture(40, 30, Qt::red);
    page(ArtWorkTab).pattern = "art with effects";
    for (int16_t tab = 0; tab < modMain::PageCount; ++tab) {
        show(tab);
        commands.SendToPortfolio();
    }
    // Five pages are tried but only Grid Design and Art Work add an item. The last value of each
    // logged entry tells them apart: false for the grid's design, true for art work.
    EXPECT_EQ(takeCalls(), (Log{"SelectTab 3", "SelectTab 3"}));
    EXPECT_EQ(takeLog(), (Log{"Portfolio AddItem 8x8 \"grid\" \"\" false \"\" false",
                              "Portfolio AddItem 40x30 \"art with effects\" \"\" false \"\" true"}));
}

// A target that does not take what is sent (a job the user stopped, work
// it refused) is not shown, and the status line shows again what it showed
// before the send.
TEST_F(EditCommandsTest, ASendTheTargetDoesNotTakeShowsNoPageAndGivesTheStatusLineBack) {
    page(GridDesignTab).picture = solidPicture(8, 8, Qt::red);
    page(GridDesignTab).pattern = "grid";
    page(PortfolioTab).selected = 0;
    page(PortfolioTab).pattern = "VJdes1.0 item";
    const struct {
        SendTarget target;
        int16_t from;
        int16_t shown;
    } sends[] = {{SendTarget::GridDesign, PortfolioTab, GridDesignTab},
                 {SendTarget::ArtWork, GridDesignTab, ArtWorkTab},
                 {SendTarget::Mosaic, GridDesignTab, MosaicTab},
                 {SendTarget::Portfolio, GridDesignTab, PortfolioTab},
                 {SendTarget::Presentation, GridDesignTab, PresentationTab}};
    for (const bool takes : {false, true}) {
        for (const auto& send : sends) {
            SCOPED_TRACE(std::to_string(send.shown) + (takes ? " taken" : " not taken"));
            page(send.shown).takes = takes;
            show(send.from);
            window.SetStatusText("the page's own");
            // Drops what the setup and the round before left in the list, so the check below sees
            // this send alone.
            takeCalls();

            commands.SendTo(send.target);

            EXPECT_EQ(takeCalls(), takes ? Log{"SelectTab " + std::to_string(send.shown)} : Log{});
            if (!takes) {
                EXPECT_EQ(window.StatusText(), "the page's own");
            }
        }
    }
}

TEST_F(EditCommandsTest, UndoRedoCommitAndTheDrawingColourActWhereverTheyAreChosen) {
    show(MosaicTab);
    commands.Undo();
    commands.Redo();
    commands.Commit();
    // The Mosaic page is showing, yet Undo and Redo reach the Grid page, as steps 0 and 1, and
    // Commit reaches the Art page.
    EXPECT_EQ(takeLog(), (Log{"Grid StepThruHistory 0", "Grid StepThruHistory 1", "Art Commit"}));

    // Cancelled: the drawing colour stays, whatever the dialog last held.
    page(GridDesignTab).drawingColor = 0x00ff00;
    commands.ColorPalette();
    commands.PickGridColor(0x0000ff);
    // The two commands differ in the colour the dialog starts from: ColorPalette takes
    // dialogColor, PickGridColor the colour it is given, 0x0000ff or 255.
    EXPECT_EQ(takeCalls(), (Log{"ChooseColor " + std::to_string(dialogColor), "ChooseColor 255"}));
    EXPECT_EQ(takeLog(), Log{});
    EXPECT_EQ(page(GridDesignTab).drawingColor, 0x00ff00);

    window.chosenColor = 0xabcdef;
    commands.PickGridColor(0x0000ff);
    EXPECT_EQ(takeLog(), Log{"Grid SetColor " + std::to_string(0xabcdef)});
}

TEST_F(EditCommandsTest, ASendToThatFailsEndsTheBusyStateAndSaysSoOnce) {
    page(GridDesignTab).picture = solidPicture(4, 4, Qt::red);
    page(GridDesignTab).pattern = "grid";
    page(MosaicTab).failOn = "AddItem";
    page(PresentationTab).failOn = "Apply";
    page(ArtWorkTab).failOn = "ApplyEffects";
    show(GridDesignTab);
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    for (SendTarget target : {SendTarget::Mosaic, SendTarget::Presentation, SendTarget::ArtWork}) {
        show(GridDesignTab);
        // Starts the send with the window already busy, as a caller may leave it, so the check
        // shows that a failing SendTo ends that state too.
        modMain::BeginBusy(window);
        commands.SendTo(target);
        EXPECT_TRUE(window.enabled);
    }
    // One message 10 for each of the three sends; a failure reported both by the command and by
    // its caller would give more.
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{10, 10, 10}));
}

TEST_F(EditCommandsTest, PageEventsRunTheirEditCommands) {
    EditPage& grid = page(GridDesignTab);
    ConnectPageEvents(grid, {{&EditPage::Paste, [this] { commands.Paste(); }},
                             {&EditPage::SendToGrid, [this] { commands.SendToGrid(); }},
                             {&EditPage::SendToEfx, [this] { commands.SendToArtWork(); }},
                             {&EditPage::AddToMosaic, [this] { commands.SendToMosaic(); }},
                             {&EditPage::AddToPortfolio, [this] { commands.SendToPortfolio(); }},
                             {&EditPage::SendToPresentation, [this] { commands.SendToPresentation(); }},
                             {&EditPage::ShowColorPalette, [this](int32_t& Color) { commands.PickGridColor(Color); }}});
    grid.picture = solidPicture(4, 4, Qt::red);
    grid.pattern = "grid";
    QGuiApplication::clipboard()->setImage(QImage(3, 2, QImage::Format_RGB32));

    // Each raised while the Grid Design page shows.
    const auto raise = [this](const std::function<void()>& event) {
        // The sends to tabs 1 to 4 change the page shown, so Grid Design is shown again before
        // each event; otherwise the next command would take its work from the wrong page.
        show(GridDesignTab);
        event();
    };
    raise([&] { emit grid.Paste(); });
    raise([&] { emit grid.SendToGrid(); });
    raise([&] { emit grid.SendToEfx(); });
    raise([&] { emit grid.AddToMosaic(); });
    raise([&] { emit grid.AddToPortfolio(); });
    raise([&] { emit grid.SendToPresentation(); });
    int32_t drawing = 0x0000ff;
    window.chosenColor = 0x00ff00;
    raise([&] { emit grid.ShowColorPalette(drawing); });
    // importPlaces is false, so the paste and the send to the grid select no tab, while the four
    // sends that follow select tabs 1 to 4.
    EXPECT_EQ(takeCalls(), (Log{"ImportPicture 3x2 Import from clipboard...",
                                "ImportPicture 4x4 Import from Grid "
                                "Design...",
                                "SelectTab 1", "SelectTab 2", "SelectTab 3", "SelectTab 4", "ChooseColor 255"}));
    EXPECT_EQ(takeLog(), (Log{"Art SetPattern 4 bytes", "Art ApplyEffects", "Mosaic AddItem 4x4 design",
                              "Portfolio AddItem 4x4 \"grid\" \"\" false \"\" false", "Presentation setAsArtWork false",
                              "Presentation setWorkpicture 4x4", "Presentation Apply",
                              "Grid SetColor " + std::to_string(0x00ff00)}));
    // The event's colour is read, not written back.
    EXPECT_EQ(drawing, 0x0000ff);
}
