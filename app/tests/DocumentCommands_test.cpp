// The commands of the mosaic and the presentation, and their menus, on fake
// pages.
#include "DocumentPageFakes.h"
#include "FileCommandFakes.h"
#include "ModalAnswer.h"
#include "NamedActions.h"
#include "app/DocumentMenus.h"
#include "app/FileCommands.h"
#include "app/FileMenu.h"
#include "app/MosaicCommands.h"
#include "app/PortfolioCommands.h"
#include "app/PresentationCommands.h"
#include "core/ui/Jobs.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "mosaic/frmMosaicSize.h"
#include "platform/gui/Screen.h"
#include "testsupport/TempDir.h"

#include "core/services/DocumentStore.h"

#include "testsupport/NamedControl.h"
#include "widgets/Zbslider.h"
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <filesystem>
#include <gtest/gtest.h>

using modMain::MosaicTab;
using modMain::PortfolioTab;
using modMain::PresentationTab;
using modMain::SaveAnswer;
using testsupport::named;

namespace {

// Selecting a tab goes into the log too.
class LoggedWindow : public FakeMainWindow {
public:
    explicit LoggedWindow(DocumentLog& log) : log_(log) {}
    // Only writes the line, such as "SelectTab 2", and does not pass the call on to the base
    // class. The expected logs can therefore place the change of page among the calls to the
    // documents.
    void SelectTab(int32_t tab) override { log_.push_back("SelectTab " + std::to_string(tab)); }

private:
    // The log belongs to the fixture, which declares it before the window.
    DocumentLog& log_;
};

// The window, the file dialog and the three pages write into one log, so a test can compare the
// order of calls across all of them, not just the calls of each. The commands under test are the
// real ones.
class DocumentCommandsTest : public testing::Test {
public:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        // These two files hold a single word, while the portfolio below is a real document written
        // through clsMemMan.
        testsupport::writeFile(dir.path() / "opened.vjMos", "mosaic");
        testsupport::writeFile(dir.path() / "opened.vjPres", "presentation");
        clsMemMan album;
        // Five columns, to match the five values given with each entry below.
        album.Columns(5);
        album.SetVariable("$$Header$$", {core::Variant("Portfolio"), core::Variant("1.0"), core::Variant(""),
                                         core::Variant(0), core::Variant(0)});
        album.SetVariable("Rose", {core::Variant(""), core::Variant(""), core::Variant("Rose"), core::Variant(false),
                                   core::Variant(0)});
        // A fatal failure in SetUp keeps the test body from running without the portfolio file.
        ASSERT_TRUE(album.Cache(file("opened.vjPort")));
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    // Hands over the lines so far and leaves the log empty, so each check sees only the calls made
    // since the last one.
    DocumentLog takeLog() { return std::exchange(log, {}); }
    std::string file(const char* name) const { return dir.file(name); }
    // Shows each menu the way opening it does.
    static void open(QMenu& menu) { emit menu.aboutToShow(); }

    testsupport::TempDir dir;
    DocumentLog log;
    LoggedWindow window{log};
    FakeMosaicPage mosaic{log};
    FakePortfolioPage portfolio{log};
    FakePresentationPage presentation{log};
    LoggedFileDialog fileDialog{log};
    DocumentDialogs dialogs{fileDialog};
    // What the askSize function below returns: true lets New mosaic go on.
    bool sizeConfirmed = true;
    // The commands find a document's page by its tab through this function. Any other tab gives
    // null, as it has no document here.
    std::function<modMain::DocumentPage*(int16_t)> pages = [this](int16_t tab) -> modMain::DocumentPage* {
        if (tab == MosaicTab)
            return &mosaic;
        if (tab == PortfolioTab)
            return &portfolio;
        if (tab == PresentationTab)
            return &presentation;
        return nullptr;
    };
    // With askSize replaced, New mosaic logs the question instead of opening a modal dialog. The
    // test of the size dialog builds its own MosaicCommands without this member.
    MosaicCommands mosaicCommands{
        {.window = window, .page = pages, .dialogs = dialogs, .askSize = [this](MosaicPageMembers&) {
             log.push_back("askSize");
             return sizeConfirmed;
         }}};
    modMain::InlineJobs jobs;
    PortfolioCommands portfolioCommands{
        {.window = window, .printer = window, .jobs = jobs, .page = pages, .dialogs = dialogs}};
    PresentationCommands presentationCommands{{.window = window, .page = pages, .dialogs = dialogs}};
};

// How a save ends: written, given up in the file dialog, or refused while writing.
enum class SaveOutcome { Written, Cancelled, Failed };

// One state of the unsaved-changes step. The answer counts only for a changed document, and the
// save outcome only when the answer is Save.
struct Question {
    bool dirty;
    SaveAnswer answer;
    SaveOutcome save;
    const char* label;
};

// The clean case carries the answer Cancel on purpose. If a command asked about a document without
// changes, it would stop there and the log would differ.
constexpr Question Questions[] = {
    {false, SaveAnswer::Cancel, SaveOutcome::Written, "clean"},
    {true, SaveAnswer::DontSave, SaveOutcome::Written, "don't save"},
    {true, SaveAnswer::Cancel, SaveOutcome::Written, "cancel"},
    {true, SaveAnswer::Save, SaveOutcome::Written, "save, written"},
    {true, SaveAnswer::Save, SaveOutcome::Cancelled, "save, dialog cancelled"},
    {true, SaveAnswer::Save, SaveOutcome::Failed, "save, write failed"},
};

} // namespace

// Runs five commands through the six cases, 30 runs in all. The expected log of each is put
// together from up to three parts: the question, the save, and the calls made once the command
// goes on.
TEST_F(DocumentCommandsTest, NewAndOpenGoOnOnlyWhenTheUnsavedChangesWereSavedOrDropped) {
    // One command with all that its runs need. The two functions and the list give the parts of
    // the expected log that differ between the documents.
    struct Document {
        const char* command;
        FakeDocumentPageBase& page;
        const char* pageName;
        const char* saveDialog;
        const char* savedFile;
        std::string openedFile; // "" for a command that opens nothing
        std::function<void()> run;
        // The calls of the save once its dialog has a name.
        std::function<DocumentLog(const std::string& saved, bool written)> saves;
        // The calls after the unsaved-changes step when the command goes on.
        DocumentLog goesOn;
        std::string nameAfter;
    };
    const std::string mosaicFile = file("opened.vjMos");
    const std::string portfolioFile = file("opened.vjPort");
    const std::string presentationFile = file("opened.vjPres");
    // These pages write their file in a single call that is logged whether or not it succeeds, so
    // the second argument is ignored.
    const auto pageSave = [](const char* call) {
        return [call](const std::string& saved, bool) { return DocumentLog{call + saved}; };
    };
    // For a portfolio the naming and the clearing of the changed mark are calls of their own after
    // the write. They are missing when the write fails.
    const auto portfolioSave = [](const std::string& saved, bool written) {
        return written ? DocumentLog{"Portfolio SavePortfolioFile", "Portfolio SetPortfolioName " + saved,
                                     "Portfolio setDirty false"}
                       : DocumentLog{"Portfolio SavePortfolioFile"};
    };
    // The order inside each goesOn list is part of the test. New mosaic asks for the size before
    // it touches the page, and the open commands show the page only after the file was read and
    // named.
    const Document documents[] = {
        {"New mosaic",
         mosaic,
         "Mosaic",
         "Save mosaic",
         "saved.vjMos",
         "",
         [this] { mosaicCommands.NewMosaic(); },
         pageSave("Mosaic SaveMosaic "),
         {"askSize", "SelectTab 2", "Mosaic NewMosaic", "Mosaic SetMosaicName "},
         ""},
        {"Open mosaic",
         mosaic,
         "Mosaic",
         "Save mosaic",
         "saved.vjMos",
         mosaicFile,
         [this] { mosaicCommands.OpenMosaic(); },
         pageSave("Mosaic SaveMosaic "),
         {"dialog Open mosaic", "Mosaic OpenMosaic " + mosaicFile, "Mosaic SetMosaicName " + mosaicFile, "SelectTab 2"},
         mosaicFile},
        {"New portfolio",
         portfolio,
         "Portfolio",
         "Save portfolio",
         "saved.vjPort",
         "",
         [this] { portfolioCommands.NewPortfolio(); },
         portfolioSave,
         {"Portfolio ClearPortfolio", "Portfolio SetPortfolioName ", "Portfolio setDirty false", "SelectTab 3"},
         ""},
        {"Open portfolio",
         portfolio,
         "Portfolio",
         "Save portfolio",
         "saved.vjPort",
         portfolioFile,
         [this] { portfolioCommands.OpenPortfolio(); },
         portfolioSave,
         {"dialog Open portfolio", "Portfolio OpenPortfolioFile replace " + portfolioFile,
          "Portfolio SetPortfolioName " + portfolioFile, "Portfolio setDirty false", "SelectTab 3"},
         portfolioFile},
        {"Open presentation",
         presentation,
         "Presentation",
         "Save Presentation",
         "saved.vjPres",
         presentationFile,
         [this] { presentationCommands.OpenPresentation(); },
         pageSave("Presentation SavePresentation "),
         {"dialog Open Presentation", "Presentation OpenPresentation " + presentationFile,
          "Presentation setPresentationName " + presentationFile, "SelectTab 4"},
         presentationFile},
    };
    // A failed portfolio save says why.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    for (const Document& document : documents)
        for (const Question& question : Questions) {
            SCOPED_TRACE(std::string(document.command) + ", " + question.label);
            FakeDocumentPageBase& page = document.page;
            // The commands on one document share its page, so each run sets all the states anew.
            page.dirty = question.dirty;
            page.answer = question.answer;
            page.writeSucceeds = question.save != SaveOutcome::Failed;
            page.name = "old";
            const std::string saved = file(document.savedFile);
            // Clears what an earlier run may have saved under this name. Removing a file that does
            // not exist is no error.
            std::filesystem::remove(saved);
            fileDialog.answers = {document.openedFile};
            const bool asked = question.dirty;
            const bool saving = asked && question.answer == SaveAnswer::Save;
            // The save dialog comes before the open dialog, so its answer goes to the front of the
            // queue. For Open mosaic with a written save the queue is saved.vjMos, opened.vjMos;
            // an empty first answer stands for cancelling.
            if (saving)
                fileDialog.answers.push_front(question.save == SaveOutcome::Cancelled ? "" : saved);
            // Throws away whatever was logged before the command runs.
            takeLog();

            document.run();

            DocumentLog expected;
            if (asked)
                expected.push_back(std::string(document.pageName) + " PromptToSave");
            if (saving) {
                expected.push_back(std::string("dialog ") + document.saveDialog);
                if (question.save != SaveOutcome::Cancelled) {
                    const DocumentLog saves = document.saves(saved, question.save == SaveOutcome::Written);
                    expected.insert(expected.end(), saves.begin(), saves.end());
                }
            }
            // Three of the six cases go on: no changes, changes dropped, and changes written.
            // Cancelling the question, cancelling the save dialog and a failed write all stop the
            // command.
            const bool goesOn =
                !asked || question.answer == SaveAnswer::DontSave || (saving && question.save == SaveOutcome::Written);
            if (goesOn)
                expected.insert(expected.end(), document.goesOn.begin(), document.goesOn.end());
            EXPECT_EQ(takeLog(), expected);
            // The changed mark survives only where the command stopped on a changed document. A
            // clean one stays clean.
            EXPECT_EQ(page.dirty, question.dirty && !goesOn);
            // A run that goes on ends with the new document's name, even if the save just before
            // gave the page the name of the saved file.
            EXPECT_EQ(page.name, goesOn ? document.nameAfter : "old");
        }
    // Two messages over the 30 runs: New portfolio and Open portfolio each report their failed
    // write with code 120. The failed saves of the mosaic and the presentation add none.
    EXPECT_EQ(messageCodes(driver), (std::vector<int>{120, 120}));
}

TEST_F(DocumentCommandsTest, OnlyAFileThatWasReadNamesTheDocumentAndOnlyAWrittenOneCountsAsSaved) {
    mosaic.name = "kept.vjMos";
    presentation.name = "kept.vjPres";
    // Both pages refuse to read, so the commands must stop after the attempt.
    mosaic.readSucceeds = presentation.readSucceeds = false;
    mosaicCommands.OpenMosaicFromFile("/t/refused.vjMos");
    presentationCommands.OPenPresentationFromFile("/t/refused.vjPres");
    // Nor does its page show: the page shown stays.
    EXPECT_EQ(takeLog(),
              (DocumentLog{"Mosaic OpenMosaic /t/refused.vjMos", "Presentation OpenPresentation /t/refused.vjPres"}));
    EXPECT_EQ(mosaic.name, "kept.vjMos");
    EXPECT_EQ(presentation.name, "kept.vjPres");

    const struct {
        SaveOutcome outcome;
        bool saved;
    } saves[] = {{SaveOutcome::Written, true}, {SaveOutcome::Cancelled, false}, {SaveOutcome::Failed, false}};
    for (const auto& save : saves) {
        mosaic.writeSucceeds = presentation.writeSucceeds = save.outcome != SaveOutcome::Failed;
        // An empty answer cancels the dialog. The answer is queued twice because each of the two
        // save commands below asks once.
        const std::string answer = save.outcome == SaveOutcome::Cancelled ? "" : file("saved");
        fileDialog.answers = {answer, answer};
        EXPECT_EQ(mosaicCommands.MosaicSave(), save.saved);
        EXPECT_EQ(presentationCommands.PresentationSave(), save.saved);
    }
    // The dialogs propose the documents' names and add their extensions.
    ASSERT_GE(fileDialog.requests.size(), 2u);
    // The first two requests come from the first round, when the pages still had their "kept"
    // names. Later rounds propose the names given by that round's save.
    EXPECT_EQ(fileDialog.requests[0].fileName, "kept.vjMos");
    EXPECT_EQ(fileDialog.requests[1].fileName, "kept.vjPres");
    // The answer was "saved" without an extension, and each command added its own. The cancelled
    // and the failed rounds came later and left these names in place.
    EXPECT_EQ(mosaic.name, file("saved.vjMos"));
    EXPECT_EQ(presentation.name, file("saved.vjPres"));
}

// Page sizes are in twips and the dialog works in pixels, at 15 twips to the pixel. The test
// follows the size both ways, with the lower limit of 128 pixels in between.
TEST_F(DocumentCommandsTest, NewMosaicAndResizeAskTheSizeDialogAtTheCanvasSize) {
    // No askSize is given, so these commands open the real dialog.
    MosaicCommands commands{{.window = window, .page = pages, .dialogs = dialogs}};
    // A canvas of 400 x 100 pixels; the dialog raises the height to 128.
    mosaic.width = 6000;
    mosaic.height = 1500;
    QSize shown;
    {
        // NewMosaic does not return while the dialog is open, so the function that answers it is
        // set up beforehand. The block ends its life before the next one is made.
        ModalAnswer<frmMosaicSize> cancel([&shown](frmMosaicSize& dialog) {
            shown = {named<Zbslider>(dialog, "sldWidth")->Value(), named<Zbslider>(dialog, "sldHeight")->Value()};
            dialog.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        });
        commands.NewMosaic();
        EXPECT_EQ(cancel.answered, 1);
    }
    // 6000 / 15 gives 400 and 1500 / 15 gives 100, which the dialog raises to 128.
    EXPECT_EQ(shown, QSize(400, 128));
    EXPECT_EQ(takeLog(), DocumentLog{}) << "a cancelled size leaves the mosaic";

    {
        ModalAnswer<frmMosaicSize> ok([](frmMosaicSize& dialog) {
            named<Zbslider>(dialog, "sldWidth")->setValue(600);
            named<Zbslider>(dialog, "sldHeight")->setValue(300);
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        commands.NewMosaic();
        EXPECT_EQ(ok.answered, 1);
    }
    // 600 x 15 = 9000 and 300 x 15 = 4500. The page is selected twice because resizing and
    // starting a new mosaic are separate steps, and each selects it.
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 2", "Mosaic MosaicSize 9000 4500", "Mosaic UpdateGrid", "SelectTab 2",
                                      "Mosaic NewMosaic", "Mosaic SetMosaicName "}));

    mosaic.width = 1200; // 80 pixels
    {
        ModalAnswer<frmMosaicSize> ok([&shown](frmMosaicSize& dialog) {
            shown = {named<Zbslider>(dialog, "sldWidth")->Value(), named<Zbslider>(dialog, "sldHeight")->Value()};
            dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        // Called by itself, the size question only resizes: the log that follows has no new mosaic
        // and no change of name.
        EXPECT_TRUE(commands.AskMosaicSize());
    }
    // 1200 / 15 gives 80, raised to 128, and goes back to the page as 128 x 15 = 1920. The height
    // of 300 is the one set by the dialog before, so the page kept it.
    EXPECT_EQ(shown, QSize(128, 300));
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 2", "Mosaic MosaicSize 1920 4500", "Mosaic UpdateGrid"}));
}

TEST_F(DocumentCommandsTest, TheParentAndTileCommandsActOnTheSelectionOnlyWhereTheyNeedOne) {
    using Parent = MosaicCommands::ParentCommand;
    using Tile = MosaicCommands::TileCommand;
    // The two flags say when a command must stay silent. Only ShowChildren needs tiles, and only
    // NewChild works without a selected parent.
    const struct {
        Parent command;
        const char* call; // with a selected parent that has tiles
        bool needsParent;
        bool needsChildren;
    } parents[] = {
        {Parent::NewChild, "AddTile P2", false, false},
        {Parent::ShowChildren, "ShowChildren P2", true, true},
        {Parent::ResetChildren, "ResetChildren P2", true, false},
        {Parent::ChildrenToFront, "ChildrenToFront P2", true, false},
        {Parent::ChildrenToBack, "ChildrenToBack P2", true, false},
        {Parent::DeleteChildren, "DeleteChildren P2", true, false},
        {Parent::Delete, "DeleteParent P2", true, false},
    };
    for (const auto& parent : parents) {
        SCOPED_TRACE(parent.call);
        // Set anew for each command, since the two checks below leave the page without tiles and
        // without a selection.
        mosaic.currentParent = 2;
        mosaic.currentID = "P2";
        mosaic.currentChildren = 3;
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog(), DocumentLog{std::string("Mosaic ") + parent.call});

        // The parent stays selected but has no tiles. The log must then be empty for ShowChildren
        // and hold one call for each of the others.
        mosaic.currentChildren = 0;
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog().size(), parent.needsChildren ? 0u : 1u) << "a parent without tiles";

        // An index of -1 with an empty name means that no parent is selected. NewChild still
        // reaches the page then.
        mosaic.currentParent = -1;
        mosaic.currentID = "";
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog().size(), parent.needsParent ? 0u : 1u) << "no parent selected";
    }

    // Clone is the only one the command holds back when no tile is selected. The others are passed
    // on, so the page itself receives them with its current tile at -1.
    const struct {
        Tile command;
        const char* call; // on tile 4
        bool needsTile;
    } tiles[] = {
        {Tile::ToFront, "TileToFront 4", false},
        {Tile::ToBack, "TileToBack 4", false},
        {Tile::RotateClockwise, "RotateCurrentTileClockWise", false},
        {Tile::RotateAntiClockwise, "RotateCurrentTileAntiClockWise", false},
        {Tile::Flip, "FlipCurrentTile", false},
        {Tile::Flop, "FlopCurrentTile", false},
        {Tile::Clone, "CloneTile", true},
        {Tile::Delete, "DeleteCurrentTile", false},
    };
    for (const auto& tile : tiles) {
        SCOPED_TRACE(tile.call);
        mosaic.currentTile = 4;
        mosaicCommands.RunTileCommand(tile.command);
        EXPECT_EQ(takeLog(), DocumentLog{std::string("Mosaic ") + tile.call});
        mosaic.currentTile = -1;
        mosaicCommands.RunTileCommand(tile.command);
        EXPECT_EQ(takeLog().size(), tile.needsTile ? 0u : 1u) << "no tile selected";
    }
}

TEST_F(DocumentCommandsTest, TheMenusEnableTheirItemsByTheShownPageAndItsDocument) {
    QMenu mnuMosaic;
    QMenu mnuPresentation;
    // The menus hold a function that reads this variable, so a change here counts from the next
    // opening on.
    int16_t shown = MosaicTab;
    const MosaicMenu items{mnuMosaic, mosaicCommands, [&shown] { return shown; }};
    const PresentationMenu presentationItems{mnuPresentation, presentationCommands, [&shown] { return shown; }};
    QAction* watermark = namedAction(mnuPresentation, "mnuPresentationWatermark");
    const auto mosaicStates = [&] {
        // The states are worked out on opening, so the menu is opened before each reading.
        // Otherwise the values of the last opening would come back.
        open(mnuMosaic);
        return std::array<bool, 4>{namedMenu(mnuMosaic, "mnuMosaicTile")->isEnabled(),
                                   namedMenu(mnuMosaic, "mnuMosaicParentS")->isEnabled(),
                                   namedAction(mnuMosaic, "mnuMosaicFit")->isEnabled(),
                                   namedAction(mnuMosaic, "mnuMosaicResize")->isEnabled()};
    };
    using States = std::array<bool, 4>; // Children, Parents, Fit, Resize

    // With nothing selected and no tiles, only Resize remains, as it works on the canvas.
    EXPECT_EQ(mosaicStates(), (States{false, false, false, true})) << "an empty mosaic";
    // 0 is a valid tile, unlike -1, which means none. This catches a test for "greater than 0".
    mosaic.currentTile = 0;
    mosaic.currentParent = 1;
    mosaic.children = 2;
    EXPECT_EQ(mosaicStates(), (States{true, true, true, true}));
    // The tabs on both sides of the mosaic's 2, and -1. The mosaic keeps its selection and tiles
    // here, so only the change of page can disable the items.
    for (const int16_t other : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{3}, int16_t{4}, int16_t{5}}) {
        shown = other;
        EXPECT_EQ(mosaicStates(), (States{false, false, false, false})) << "tab " << other;
    }

    // The Parents submenu: the items on the parent's tiles need some.
    const std::array<QAction*, 4> onTiles{
        namedAction(mnuMosaic, "mnuMosaicParentShow"), namedAction(mnuMosaic, "mnuMosaicParentFront"),
        namedAction(mnuMosaic, "mnuMosaicParentBack"), namedAction(mnuMosaic, "mnuMosaicParentDeleteChildren")};
    for (const int16_t children : {int16_t{0}, int16_t{2}}) {
        mosaic.currentChildren = children;
        // The submenu sets its items by its own signal; opening the menu above it is not enough.
        open(*namedMenu(mnuMosaic, "mnuMosaicParentS"));
        for (QAction* action : onTiles)
            EXPECT_EQ(action->isEnabled(), children > 0) << action->text().toStdString();
        // These three stay enabled for a parent without tiles, so they are expected on in both
        // rounds.
        for (QAction* action :
             {namedAction(mnuMosaic, "mnuMosaicParentNew"), namedAction(mnuMosaic, "mnuMosaicParentReset"),
              namedAction(mnuMosaic, "mnuMosaicParentDelete")})
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
    }

    // "Watermark..." only on the Presentation page with a picture.
    const platform::gui::Picture picture(QImage(4, 4, QImage::Format_RGB32));
    const struct {
        int16_t tab;
        bool hasPicture;
        bool enabled;
    } watermarks[] = {{4, true, true}, {4, false, false}, {2, true, false}, {-1, true, false}, {5, true, false}};
    for (const auto& c : watermarks) {
        shown = c.tab;
        // A default-made Picture stands for a presentation with nothing in it.
        presentation.picture = c.hasPicture ? picture : platform::gui::Picture();
        open(mnuPresentation);
        EXPECT_EQ(watermark->isEnabled(), c.enabled) << c.tab << " " << c.hasPicture;
    }
    // The last case left the item disabled, and triggering a disabled action does nothing. The
    // menu is therefore opened once more in the state that enables it.
    shown = 4;
    presentation.picture = picture;
    open(mnuPresentation);
    watermark->trigger();
    EXPECT_EQ(takeLog(), DocumentLog{"Presentation Watermark"});
}

TEST_F(DocumentCommandsTest, TheSaveSubmenuOffersEachDocumentThatHasSomethingToSave) {
    QMenu mnuFile;
    modMain::InlineJobs jobs;
    FileCommands fileCommands{
        {.window = window, .jobs = jobs, .page = pages, .shownTab = [] { return MosaicTab; }, .dialogs = dialogs}};
    const FileMenu file{mnuFile, fileCommands};
    bool portfolioItems = false;
    // The menu is given one question for each document. Two go to the real commands, so the pages'
    // states decide, while the portfolio's is a plain flag of the test.
    file.ConnectSaveItemsEnabling({.mosaic = [this] { return mosaicCommands.HasParents(); },
                                   .portfolio = [&portfolioItems] { return portfolioItems; },
                                   .presentation = [this] { return presentationCommands.HasPicture(); }});
    const auto states = [&] {
        open(*namedMenu(mnuFile, "mnuFileSave"));
        return std::array<bool, 3>{namedAction(mnuFile, "mnuFileSaveMosaic")->isEnabled(),
                                   namedAction(mnuFile, "mnuFileSavePortfolio")->isEnabled(),
                                   namedAction(mnuFile, "mnuFileSavePresentation")->isEnabled()};
    };
    EXPECT_EQ(states(), (std::array<bool, 3>{false, false, false}));
    // A value of 0 is enough to enable the mosaic's item, while the fake's starting value is not,
    // so this number is not a count of parents.
    mosaic.parents = 0;
    portfolioItems = true;
    presentation.picture = platform::gui::Picture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(states(), (std::array<bool, 3>{true, true, true}));
}

// The page reads the file chosen (and refuses one that is no portfolio,
// which the window's own test shows): a cancelled dialog or a refused file
// leaves the portfolio its name and unsaved changes, and the page shown.
TEST_F(DocumentCommandsTest, OpenAndMergeHandTheChosenFileToThePageAndOnlyAnOpenedOneNamesIt) {
    testsupport::writeFile(dir.path() / "wall.vjPort", "a mosaic's bytes");
    portfolio.name = "garden.vjPort";
    portfolio.dirty = true;
    // Dropping the changes lets Open get past its question, so the cancelled dialog and the
    // refused file are what stop it.
    portfolio.answer = SaveAnswer::DontSave;
    // The refusal comes from this switch of the fake page.
    portfolio.readSucceeds = false;

    fileDialog.answers = {""};
    portfolioCommands.OpenPortfolio();
    fileDialog.answers = {file("wall.vjPort")};
    portfolioCommands.OpenPortfolio();
    fileDialog.answers = {file("wall.vjPort")};
    portfolioCommands.MergePortfolios();
    // The first Open ends at its dialog and the second after the refused read, with no naming and
    // no change of page. Merge asks nothing about unsaved changes, since it adds to the portfolio
    // instead of replacing it.
    EXPECT_EQ(takeLog(),
              (DocumentLog{"Portfolio PromptToSave", "dialog Open portfolio", "Portfolio PromptToSave",
                           "dialog Open portfolio", "Portfolio OpenPortfolioFile replace " + file("wall.vjPort"),
                           "dialog Merge portfolios", "Portfolio OpenPortfolioFile merge " + file("wall.vjPort")}));
    EXPECT_TRUE(portfolio.dirty) << "a portfolio not opened keeps its unsaved changes";
    EXPECT_EQ(portfolio.name, "garden.vjPort");

    portfolio.readSucceeds = true;
    fileDialog.answers = {file("opened.vjPort")};
    portfolioCommands.MergePortfolios();
    // A merge that works only shows the page: the log has neither a naming nor a clearing of the
    // changed mark, so both keep their values below.
    EXPECT_EQ(takeLog(), (DocumentLog{"dialog Merge portfolios",
                                      "Portfolio OpenPortfolioFile merge " + file("opened.vjPort"), "SelectTab 3"}));
    EXPECT_EQ(portfolio.name, "garden.vjPort");
    EXPECT_TRUE(portfolio.dirty);
}

TEST_F(DocumentCommandsTest, SavePortfolioWritesAPortfolioFileOrNothingAndSaysWhy) {
    ModalDialogDriver driver(ModalDialogDriver::pressOK);
    portfolio.name = "garden.vjPort";
    portfolio.dirty = true;
    portfolio.writeSucceeds = false;
    // Given without an extension, to see that the command adds ".vjPort" in both the failing and
    // the successful save.
    fileDialog.answers = {file("garden")};
    EXPECT_FALSE(portfolioCommands.SavePortfolioDocument());
    // Fatal, because the next line reads the first message and needs one to be there.
    ASSERT_EQ(messageCodes(driver), std::vector<int>{120});
    EXPECT_NE(driver.seen[0].message.find("item 2 has no picture"), std::string::npos) << driver.seen[0].message;
    // A failed save must leave no file under the chosen name, not even part of one.
    EXPECT_FALSE(std::filesystem::exists(file("garden.vjPort")));
    EXPECT_TRUE(portfolio.dirty);
    EXPECT_EQ(portfolio.name, "garden.vjPort");

    portfolio.writeSucceeds = true;
    fileDialog.answers = {file("garden")};
    EXPECT_TRUE(portfolioCommands.SavePortfolioDocument());
    EXPECT_EQ(fileDialog.requests.back().title, "Save portfolio");
    EXPECT_EQ(fileDialog.requests.back().fileName, "garden.vjPort");
    clsMemMan written;
    // Reads the file back as a portfolio, which shows more than that a file exists.
    EXPECT_TRUE(modMain::RestoreDocument(written, file("garden.vjPort"), modMain::PortfolioKind));
    EXPECT_FALSE(portfolio.dirty);
    EXPECT_EQ(portfolio.name, file("garden.vjPort"));
    // Still the one message of the failed save: a successful one says nothing.
    EXPECT_EQ(driver.seen.size(), 1u);
}

TEST_F(DocumentCommandsTest, ThePortfolioMenuWorksFromAnyPageAndTheThumbnailSizeMovesItsCheck) {
    QMenu mnuPortfolio;
    // This action is made outside and handed to PortfolioMenu, which enables it and connects it
    // along with the items it adds itself.
    QAction* remove = mnuPortfolio.addAction(QStringLiteral("Delete portfolio item"));
    // Unlike MosaicMenu, it gets no function for the shown page, so its items depend on the
    // portfolio alone.
    const PortfolioMenu items{mnuPortfolio, *remove, portfolioCommands};
    const auto states = [&] {
        open(mnuPortfolio);
        return std::array<bool, 3>{remove->isEnabled(), namedAction(mnuPortfolio, "mnuPortfolioMerge")->isEnabled(),
                                   namedAction(mnuPortfolio, "mnuPortfolioPrint")->isEnabled()};
    };
    EXPECT_EQ(states(), (std::array<bool, 3>{false, false, false})) << "an empty portfolio";
    portfolio.items = 3;
    // Items are enough for Merge and Print, while Delete also needs a selected one.
    EXPECT_EQ(states(), (std::array<bool, 3>{false, true, true}));
    portfolio.selected = 1;
    EXPECT_EQ(states(), (std::array<bool, 3>{true, true, true}));
    remove->trigger();
    namedAction(mnuPortfolio, "mnuPortfolioPrint")->trigger();
    // Delete passes -1 to the page instead of the selected index, which is 1 here.
    EXPECT_EQ(takeLog(), (DocumentLog{"Portfolio DeleteItem -1", "Portfolio PrintPortfolio"}));

    EXPECT_EQ(items.CheckedThumbSize(), 1) << "Medium at first";
    namedAction(mnuPortfolio, "mnuPortfolioThumbSize", 3)->trigger();
    EXPECT_EQ(items.CheckedThumbSize(), 3);
    // The four sizes exclude each other: with 3 checked, the items 0 to 2 must be off.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(namedAction(mnuPortfolio, "mnuPortfolioThumbSize", static_cast<size_t>(i))->isChecked());
    // Choosing a size by a call moves the check as a click does, and both ways log the same two
    // steps: show the page, then set the size.
    items.ChooseThumbSize(portfolioCommands, 0);
    EXPECT_EQ(items.CheckedThumbSize(), 0);
    EXPECT_EQ(takeLog(),
              (DocumentLog{"SelectTab 3", "Portfolio setThumbSize 3", "SelectTab 3", "Portfolio setThumbSize 0"}));

    auto store = std::make_shared<clsMemMan>();
    portfolioCommands.SetPortfolio(store);
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 3", "Portfolio SetPortfolio 0 entries"}));
    // Start-up's portfolio file: the page reads it and takes its name, which
    // Save then proposes; one it refuses leaves the name as it was.
    portfolio.name = "";
    // The portfolio has unsaved changes, yet the log below holds no PromptToSave: opening by file
    // name does not ask.
    portfolio.dirty = true;
    portfolio.readSucceeds = false;
    portfolioCommands.OpenPortfolioFromFile(file("refused.vjPort"));
    EXPECT_EQ(takeLog(), (DocumentLog{"Portfolio OpenPortfolioFile replace " + file("refused.vjPort")}));
    EXPECT_EQ(portfolio.name, "");
    portfolio.readSucceeds = true;
    portfolioCommands.OpenPortfolioFromFile(file("opened.vjPort"));
    EXPECT_EQ(takeLog(), (DocumentLog{"Portfolio OpenPortfolioFile replace " + file("opened.vjPort"),
                                      "Portfolio SetPortfolioName " + file("opened.vjPort"),
                                      "Portfolio setDirty false", "SelectTab 3"}));
    // No answer is scripted and the result is not looked at. Only the request matters, which shows
    // the name the dialog was given.
    fileDialog.answers = {};
    portfolioCommands.SavePortfolioDocument();
    EXPECT_EQ(fileDialog.requests.back().fileName, file("opened.vjPort"));
}
