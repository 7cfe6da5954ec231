// The commands of the mosaic and the presentation, and their menus, on fake
// pages.
#include "DocumentPageFakes.h"
#include "ModalAnswer.h"
#include "app/DocumentMenus.h"
#include "app/FileMenu.h"
#include "app/MosaicCommands.h"
#include "app/PresentationCommands.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "mosaic/frmMosaicSize.h"
#include "platform/gui/Screen.h"
#include "testsupport/TempDir.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

using modMain::MosaicTab;
using modMain::PresentationTab;
using modMain::SaveAnswer;

namespace {

// Selecting a tab goes into the log too.
class LoggedWindow : public FakeMainWindow {
public:
    explicit LoggedWindow(DocumentLog& log) : log_(log) {}
    void SelectTab(int32_t tab) override { log_.push_back("SelectTab " + std::to_string(tab)); }

private:
    DocumentLog& log_;
};

class DocumentCommandsTest : public testing::Test {
public:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        testsupport::writeFile(dir.path() / "opened.vjMos", "mosaic");
        testsupport::writeFile(dir.path() / "opened.vjPres", "presentation");
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

protected:
    DocumentLog takeLog() { return std::exchange(log, {}); }
    std::string file(const char* name) const { return dir.file(name); }
    // Shows each menu the way opening it does.
    static void open(QMenu& menu) { emit menu.aboutToShow(); }

    testsupport::TempDir dir;
    DocumentLog log;
    LoggedWindow window{log};
    FakeMosaicPage mosaic{log};
    FakePresentationPage presentation{log};
    LoggedFileDialog fileDialog{log};
    DocumentDialogs dialogs{fileDialog};
    bool sizeConfirmed = true;
    std::function<modMain::DocumentPage*(int16_t)> pages = [this](int16_t tab) -> modMain::DocumentPage* {
        if (tab == MosaicTab)
            return &mosaic;
        if (tab == PresentationTab)
            return &presentation;
        return nullptr;
    };
    MosaicCommands mosaicCommands{
        {.window = window, .page = pages, .dialogs = dialogs, .askSize = [this](MosaicPageMembers&) {
             log.push_back("askSize");
             return sizeConfirmed;
         }}};
    PresentationCommands presentationCommands{{.window = window, .page = pages, .dialogs = dialogs}};
};

enum class SaveOutcome { Written, Cancelled, Failed };

struct Question {
    bool dirty;
    SaveAnswer answer;
    SaveOutcome save;
    const char* label;
};

constexpr Question Questions[] = {
    {false, SaveAnswer::Cancel, SaveOutcome::Written, "clean"},
    {true, SaveAnswer::DontSave, SaveOutcome::Written, "don't save"},
    {true, SaveAnswer::Cancel, SaveOutcome::Written, "cancel"},
    {true, SaveAnswer::Save, SaveOutcome::Written, "save, written"},
    {true, SaveAnswer::Save, SaveOutcome::Cancelled, "save, dialog cancelled"},
    {true, SaveAnswer::Save, SaveOutcome::Failed, "save, write failed"},
};

} // namespace

TEST_F(DocumentCommandsTest, NewAndOpenGoOnOnlyWhenTheUnsavedChangesWereSavedOrDropped) {
    struct Document {
        const char* command;
        FakeDocumentPageBase& page;
        const char* pageName;
        const char* saveDialog;
        const char* saveCall;
        const char* savedFile;
        std::string openedFile; // "" for a command that opens nothing
        std::function<void()> run;
        // The calls after the unsaved-changes step when the command goes on.
        DocumentLog goesOn;
        std::string nameAfter;
    };
    const std::string mosaicFile = file("opened.vjMos");
    const std::string presentationFile = file("opened.vjPres");
    const Document documents[] = {
        {"New mosaic",
         mosaic,
         "Mosaic",
         "Save mosaic",
         "Mosaic SaveMosaic ",
         "saved.vjMos",
         "",
         [this] { mosaicCommands.NewMosaic(); },
         {"askSize", "SelectTab 2", "Mosaic NewMosaic", "Mosaic SetMosaicName "},
         ""},
        {"Open mosaic",
         mosaic,
         "Mosaic",
         "Save mosaic",
         "Mosaic SaveMosaic ",
         "saved.vjMos",
         mosaicFile,
         [this] { mosaicCommands.OpenMosaic(); },
         {"dialog Open mosaic", "SelectTab 2", "Mosaic OpenMosaic " + mosaicFile, "Mosaic SetMosaicName " + mosaicFile},
         mosaicFile},
        {"Open presentation",
         presentation,
         "Presentation",
         "Save Presentation",
         "Presentation SavePresentation ",
         "saved.vjPres",
         presentationFile,
         [this] { presentationCommands.OpenPresentation(); },
         {"dialog Open Presentation", "SelectTab 4", "Presentation OpenPresentation " + presentationFile,
          "Presentation setPresentationName " + presentationFile},
         presentationFile},
    };
    for (const Document& document : documents)
        for (const Question& question : Questions) {
            SCOPED_TRACE(std::string(document.command) + ", " + question.label);
            FakeDocumentPageBase& page = document.page;
            page.dirty = question.dirty;
            page.answer = question.answer;
            page.writeSucceeds = question.save != SaveOutcome::Failed;
            page.name = "old";
            const std::string saved = file(document.savedFile);
            fileDialog.answers = {document.openedFile};
            if (question.dirty && question.answer == SaveAnswer::Save)
                fileDialog.answers.push_front(question.save == SaveOutcome::Cancelled ? "" : saved);
            takeLog();

            document.run();

            DocumentLog expected;
            const bool asked = question.dirty;
            const bool saving = asked && question.answer == SaveAnswer::Save;
            if (asked)
                expected.push_back(std::string(document.pageName) + " PromptToSave");
            if (saving) {
                expected.push_back(std::string("dialog ") + document.saveDialog);
                if (question.save != SaveOutcome::Cancelled)
                    expected.push_back(document.saveCall + saved);
            }
            const bool goesOn =
                !asked || question.answer == SaveAnswer::DontSave || (saving && question.save == SaveOutcome::Written);
            if (goesOn)
                expected.insert(expected.end(), document.goesOn.begin(), document.goesOn.end());
            EXPECT_EQ(takeLog(), expected);
            EXPECT_EQ(page.dirty, question.dirty && !goesOn);
            EXPECT_EQ(page.name, goesOn ? document.nameAfter : "old");
        }
}

TEST_F(DocumentCommandsTest, OnlyAFileThatWasReadNamesTheDocumentAndOnlyAWrittenOneCountsAsSaved) {
    mosaic.name = "kept.vjMos";
    presentation.name = "kept.vjPres";
    mosaic.readSucceeds = presentation.readSucceeds = false;
    mosaicCommands.OpenMosaicFromFile("/t/refused.vjMos");
    presentationCommands.OPenPresentationFromFile("/t/refused.vjPres");
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 2", "Mosaic OpenMosaic /t/refused.vjMos", "SelectTab 4",
                                      "Presentation OpenPresentation /t/refused.vjPres"}));
    EXPECT_EQ(mosaic.name, "kept.vjMos");
    EXPECT_EQ(presentation.name, "kept.vjPres");

    const struct {
        SaveOutcome outcome;
        bool saved;
    } saves[] = {{SaveOutcome::Written, true}, {SaveOutcome::Cancelled, false}, {SaveOutcome::Failed, false}};
    for (const auto& save : saves) {
        mosaic.writeSucceeds = presentation.writeSucceeds = save.outcome != SaveOutcome::Failed;
        const std::string answer = save.outcome == SaveOutcome::Cancelled ? "" : file("saved");
        fileDialog.answers = {answer, answer};
        EXPECT_EQ(mosaicCommands.MosaicSave(), save.saved);
        EXPECT_EQ(presentationCommands.PresentationSave(), save.saved);
    }
    // The dialogs propose the documents' names and add their extensions.
    ASSERT_GE(fileDialog.requests.size(), 2u);
    EXPECT_EQ(fileDialog.requests[0].fileName, "kept.vjMos");
    EXPECT_EQ(fileDialog.requests[1].fileName, "kept.vjPres");
    EXPECT_EQ(mosaic.name, file("saved.vjMos"));
    EXPECT_EQ(presentation.name, file("saved.vjPres"));
}

TEST_F(DocumentCommandsTest, NewMosaicAndResizeAskTheSizeDialogAtTheCanvasSize) {
    MosaicCommands commands{{.window = window, .page = pages, .dialogs = dialogs}};
    // A canvas of 400 x 100 pixels; the dialog raises the height to 128.
    mosaic.width = 6000;
    mosaic.height = 1500;
    QSize shown;
    {
        ModalAnswer<frmMosaicSize> cancel([&shown](frmMosaicSize& dialog) {
            shown = {dialog.MosaicWidth(), dialog.MosaicHeight()};
            dialog.cmdCancel->click();
        });
        commands.NewMosaic();
        EXPECT_EQ(cancel.answered, 1);
    }
    EXPECT_EQ(shown, QSize(400, 128));
    EXPECT_EQ(takeLog(), DocumentLog{}) << "a cancelled size leaves the mosaic";

    {
        ModalAnswer<frmMosaicSize> ok([](frmMosaicSize& dialog) {
            dialog.setMosaicWidth(600);
            dialog.setMosaicHeight(300);
            dialog.cmdOK->click();
        });
        commands.NewMosaic();
        EXPECT_EQ(ok.answered, 1);
    }
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 2", "Mosaic MosaicSize 9000 4500", "Mosaic UpdateGrid", "SelectTab 2",
                                      "Mosaic NewMosaic", "Mosaic SetMosaicName "}));

    mosaic.width = 1200; // 80 pixels
    {
        ModalAnswer<frmMosaicSize> ok([&shown](frmMosaicSize& dialog) {
            shown = {dialog.MosaicWidth(), dialog.MosaicHeight()};
            dialog.cmdOK->click();
        });
        EXPECT_TRUE(commands.AskMosaicSize());
    }
    EXPECT_EQ(shown, QSize(128, 300));
    EXPECT_EQ(takeLog(), (DocumentLog{"SelectTab 2", "Mosaic MosaicSize 1920 4500", "Mosaic UpdateGrid"}));
}

TEST_F(DocumentCommandsTest, TheParentAndTileCommandsActOnTheSelectionOnlyWhereTheyNeedOne) {
    using Parent = MosaicCommands::ParentCommand;
    using Tile = MosaicCommands::TileCommand;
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
        mosaic.currentParent = 2;
        mosaic.currentID = "P2";
        mosaic.currentChildren = 3;
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog(), DocumentLog{std::string("Mosaic ") + parent.call});

        mosaic.currentChildren = 0;
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog().size(), parent.needsChildren ? 0u : 1u) << "a parent without tiles";

        mosaic.currentParent = -1;
        mosaic.currentID = "";
        mosaicCommands.RunParentCommand(parent.command);
        EXPECT_EQ(takeLog().size(), parent.needsParent ? 0u : 1u) << "no parent selected";
    }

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
    int16_t shown = MosaicTab;
    const MosaicMenu items = MakeMosaicMenu(mnuMosaic, mosaicCommands, [&shown] { return shown; });
    QAction* watermark = MakePresentationMenu(mnuPresentation, presentationCommands, [&shown] { return shown; });
    const auto mosaicStates = [&] {
        open(mnuMosaic);
        return std::array<bool, 4>{items.mnuMosaicTile->isEnabled(), items.mnuMosaicParentS->isEnabled(),
                                   items.mnuMosaicFit->isEnabled(), items.mnuMosaicResize->isEnabled()};
    };
    using States = std::array<bool, 4>; // Children, Parents, Fit, Resize

    EXPECT_EQ(mosaicStates(), (States{false, false, false, true})) << "an empty mosaic";
    mosaic.currentTile = 0;
    mosaic.currentParent = 1;
    mosaic.children = 2;
    EXPECT_EQ(mosaicStates(), (States{true, true, true, true}));
    for (const int16_t other : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{3}, int16_t{4}, int16_t{5}}) {
        shown = other;
        EXPECT_EQ(mosaicStates(), (States{false, false, false, false})) << "tab " << other;
    }

    // The Parents submenu: the items on the parent's tiles need some.
    const std::array<QAction*, 4> onTiles{items.mnuMosaicParentShow, items.mnuMosaicParentFront,
                                          items.mnuMosaicParentBack, items.mnuMosaicParentDeleteChildren};
    for (const int16_t children : {int16_t{0}, int16_t{2}}) {
        mosaic.currentChildren = children;
        open(*items.mnuMosaicParentS);
        for (QAction* action : onTiles)
            EXPECT_EQ(action->isEnabled(), children > 0) << action->text().toStdString();
        for (QAction* action : {items.mnuMosaicParentNew, items.mnuMosaicParentReset, items.mnuMosaicParentDelete})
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
        presentation.picture = c.hasPicture ? picture : platform::gui::Picture();
        open(mnuPresentation);
        EXPECT_EQ(watermark->isEnabled(), c.enabled) << c.tab << " " << c.hasPicture;
    }
    shown = 4;
    presentation.picture = picture;
    open(mnuPresentation);
    watermark->trigger();
    EXPECT_EQ(takeLog(), DocumentLog{"Presentation Watermark"});
}

TEST_F(DocumentCommandsTest, TheSaveSubmenuOffersEachDocumentThatHasSomethingToSave) {
    QMenu mnuFile;
    FileMenu file;
    file.mnuFileSave = mnuFile.addMenu(QStringLiteral("Save"));
    file.mnuFileSaveMosaic = file.mnuFileSave->addAction(QStringLiteral("Mosaic..."));
    file.mnuFileSavePortfolio = file.mnuFileSave->addAction(QStringLiteral("Portfolio..."));
    file.mnuFileSavePresentation = file.mnuFileSave->addAction(QStringLiteral("Presentation..."));
    bool portfolioItems = false;
    ConnectSaveMenuEnabling(file, {.mosaic = [this] { return mosaicCommands.HasParents(); },
                                   .portfolio = [&portfolioItems] { return portfolioItems; },
                                   .presentation = [this] { return presentationCommands.HasPicture(); }});
    const auto states = [&] {
        open(*file.mnuFileSave);
        return std::array<bool, 3>{file.mnuFileSaveMosaic->isEnabled(), file.mnuFileSavePortfolio->isEnabled(),
                                   file.mnuFileSavePresentation->isEnabled()};
    };
    EXPECT_EQ(states(), (std::array<bool, 3>{false, false, false}));
    mosaic.parents = 0;
    portfolioItems = true;
    presentation.picture = platform::gui::Picture(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(states(), (std::array<bool, 3>{true, true, true}));
}
