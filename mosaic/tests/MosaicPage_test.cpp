// The Mosaic page's side of the page contract: the window's tool bars and
// their clicks, its colour, unsaved changes at exit, the factory.
#include "core/ui/tests/ModalDialogDriver.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "mosaic/tests/MosaicPageFixture.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/EscapeWhenWaiting.h"
#include "testsupport/NamedControl.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include "core/model/clsMemMan.h"

#include <QDir>
#include <QGroupBox>
#include <filesystem>
#include <gmock/gmock.h>
#include <optional>
#include <tuple>

using modMain::SaveAnswer;
using mosaictest::MosaicPageTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

std::vector<std::string> toolTipsOf(const FakeToolBar& bar) {
    std::vector<std::string> tips;
    // A separator is written as "-", so one comparison checks the buttons' tips, their order and
    // where the separators stand.
    for (const FakeToolBar::Button& button : bar.buttons)
        tips.push_back(button.separator ? "-" : button.toolTip);
    return tips;
}

// Renders the widget as it would paint itself and reads one pixel in the widget's own coordinates,
// so it tests what is drawn and not a stored colour value.
QRgb shownColour(QWidget& widget, QPoint at) { return widget.grab().toImage().pixel(at); }

} // namespace

TEST_F(MosaicPageTest, TheFirstShowProgramsTheBarsAndEmptiesThePageWithItsGrid) {
    // The grid and the size are set before the first showing, so the grid lines checked at the end
    // also prove that showing the page does not reset these settings.
    page->SetShowGrid(true);
    page->SetGridSize(16);
    model().MosaicSize(2400, 2400);
    shown();

    EXPECT_THAT(toolTipsOf(window.toolTop),
                ElementsAre("Open mosaic", "Save mosaic", "Print", "Send to", "-", "Copy", "Paste", "-", "Wondras!"));
    EXPECT_THAT(toolTipsOf(window.toolLeft),
                ElementsAre("-", "Rotate clockwise", "Rotate anti-clockwise", "Flip vertical", "Flip horizontal",
                            "Bring to front", "Send to back", "Clone", "-", "Resize mosaic...", "Fit to children",
                            "Grid settings"));
    EXPECT_EQ(window.toolRight.Buttons(), 0);
    // Every picture is there and each button has its own.
    for (const FakeToolBar* bar : {&window.toolTop, &window.toolLeft}) {
        // The list starts anew for each bar, so pictures must differ within one bar, but the top
        // and left bars may share one.
        std::vector<QImage> seen;
        for (const FakeToolBar::Button& button : bar->buttons) {
            if (button.separator)
                continue;
            SCOPED_TRACE(button.toolTip);
            EXPECT_EQ(button.picture.image().size(), QSize(24, 24));
            for (const QImage& other : seen)
                EXPECT_NE(button.picture.image(), other);
            seen.push_back(button.picture.image());
        }
        // Each bar is hidden while it is programmed.
        EXPECT_EQ(bar->calls.front(), "Visible false");
        EXPECT_EQ(bar->calls.back(), "Visible true");
    }

    EXPECT_EQ(window.StatusText(), "Mosaic: Untitled");
    EXPECT_EQ(page->MosaicName(), "Untitled");
    EXPECT_FALSE(page->Dirty());
    // Parents() gives the index of the last parent, not a count: -1 is an empty mosaic and 0 is
    // one parent. Children(), used further down, counts the tiles, so two tiles give 2.
    EXPECT_EQ(page->Parents(), -1);
    const QImage grid = model().Canvas().image();
    // With a grid size of 16, the point (16, 32) lies on multiples of 16 and so on the grid, while
    // (8, 8) is the middle of a cell and must stay clear.
    EXPECT_EQ(grid.pixelColor(16, 32), QColor(Qt::black));
    EXPECT_NE(grid.pixelColor(8, 8), QColor(Qt::black));
}

// A picture sent, or a file opened, into the page before it was ever shown
// is its first document: the first showing keeps it and draws its grid.
TEST_F(MosaicPageTest, TheFirstShowKeepsADocumentThatCameBeforeIt) {
    const std::string file = QDir::tempPath().toStdString() + "/first.vjMos";
    {
        // A second page on the same window writes the file and is gone before the cases run, so
        // the opening case reads a document that came from another page.
        Mosaic other(window, ProgramMosaicServices(pageContext.context));
        other.AddItem(mosaictest::solidPicture(40, 20, Qt::blue), true);
        ASSERT_TRUE(other.SaveMosaic(file));
    }
    const auto red = [](Mosaic& mosaic) { return mosaic.AddItem(mosaictest::solidPicture(8, 8, Qt::red), false); };
    const struct {
        const char* name;
        std::function<bool(Mosaic&)> given;
        // A picture that was sent counts as an unsaved change, whereas a file just opened does
        // not; the first showing must leave either state as it is.
        bool dirty;
    } cases[] = {
        {"a picture sent", red, true},
        {"the same picture sent twice", [red](Mosaic& mosaic) { return red(mosaic) && red(mosaic); }, true},
        {"a file opened", [&file](Mosaic& mosaic) { return mosaic.OpenMosaic(file); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mosaic fresh(window, ProgramMosaicServices(pageContext.context));
        fresh.SetShowGrid(true);
        fresh.SetGridSize(16);

        EXPECT_TRUE(c.given(fresh));
        fresh.Initialize();

        // This holds for the picture sent twice as well: the second AddItem also returns true, yet
        // the last parent's index stays 0, so a repeated picture adds no second parent.
        EXPECT_EQ(fresh.Parents(), 0);
        EXPECT_EQ(fresh.Dirty(), c.dirty);
        const QImage grid = MosaicModelAccess::of(fresh).Canvas().image();
        EXPECT_EQ(grid.pixelColor(16, 32), QColor(Qt::black));
    }
}

TEST_F(MosaicPageTest, ShowingThePageAgainKeepsItsParentsAndTiles) {
    shown();
    const std::string id = addParent(Qt::red);
    addTile(id);
    addTile(id);
    page->SetMosaicName("/d/wall.vjMos");
    // Another page programs the bars meanwhile.
    window.toolTop.setButtons(3);
    window.toolLeft.setButtons(1);
    window.SetStatusText("");

    page->Initialize();

    EXPECT_EQ(page->Parents(), 0);
    EXPECT_EQ(page->Children(), 2);
    EXPECT_TRUE(page->Dirty());
    // The status line shows the file name without its folder, although the mosaic's name was set
    // to the full path.
    EXPECT_EQ(window.StatusText(), "Mosaic: wall.vjMos");
    EXPECT_EQ(window.toolTop.Buttons(), 9);
    EXPECT_EQ(window.toolLeft.Buttons(), 12);
}

TEST_F(MosaicPageTest, TopAndCommandButtonsRaiseTheirEventsAndSeparatorsNothing) {
    shown();
    recordEvents();
    // Indexes count from 0 and include the separators, so "Copy" is 5 and not 4. The top bar's 9
    // and the left bar's 12 are one past the end, and -1 is before the start; these must raise
    // nothing. Left buttons 1 to 7 are absent because they act on a tile, which the next test
    // covers.
    const struct {
        bool top;
        int32_t index;
        const char* event;
    } cases[] = {
        {true, 0, "Open"},    {true, 1, "Save"},          {true, 2, "Print"},       {true, 3, "SendTo"},
        {true, 4, nullptr},   {true, 5, "Copy"},          {true, 6, "Paste"},       {true, 7, nullptr},
        {true, 8, "Wondras"}, {true, 9, nullptr},         {true, -1, nullptr},      {false, 0, nullptr},
        {false, 8, nullptr},  {false, 9, "ResizeMosaic"}, {false, 10, "FitMosaic"}, {false, 11, "GridSize"},
        {false, 12, nullptr}, {false, -1, nullptr},
    };
    for (const auto& c : cases) {
        raised.clear();
        if (c.top)
            page->ToolTopSelect(c.index);
        else
            page->ToolLeftSelect(c.index);
        if (c.event)
            EXPECT_THAT(raised, ElementsAre(c.event)) << (c.top ? "top " : "left ") << c.index;
        else
            EXPECT_TRUE(raised.empty()) << (c.top ? "top " : "left ") << c.index;
    }
}

// Each case starts from a new mosaic with two tiles, presses the button once with no current tile
// and once with tile 0 current. Tile 0 was added first and lies at the bottom of the stack.
TEST_F(MosaicPageTest, LeftButtonsTurnMirrorStackAndCloneTheCurrentTileOnly) {
    shown();
    const struct {
        int32_t index;
        std::function<void()> check;
    } cases[] = {
        {1, [this] { EXPECT_EQ(value(0, "Rotate"), "90"); }},
        {2, [this] { EXPECT_EQ(value(0, "Rotate"), "-90"); }},
        {3, [this] { EXPECT_EQ(value(0, "Flip"), "True"); }},
        {4, [this] { EXPECT_EQ(value(0, "Flop"), "True"); }},
        {5,
         [this] {
             // The two tiles have the orders 50000001 and 50000002, so going to the front takes
             // the next number up, 50000003. The end of TileStack() is the top.
             EXPECT_EQ(value(0, "Order"), "50000003");
             EXPECT_EQ(model().TileStack().back(), 0);
         }},
        {6,
         [this] {
             // Going to the back takes 49999999, below the orders in use. Tile 0 is at the bottom
             // already, so here it is the order that shows the command ran, not the stack.
             EXPECT_EQ(value(0, "Order"), "49999999");
             EXPECT_EQ(model().TileStack().front(), 0);
         }},
        {7, [this] { EXPECT_EQ(page->Children(), 3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        page->NewMosaic();
        const std::string id = addParent(Qt::red, 64, 32);
        addTile(id);
        addTile(id);
        // The values are kept as one string, so a change to any of them, not just to the one this
        // button sets, fails the check without a current tile.
        const std::string before = model().TileSlots()[0].values().AllValues();
        const std::vector<int16_t> stacking = model().TileStack();

        // Without a current tile nothing changes.
        page->ToolLeftSelect(c.index);
        EXPECT_EQ(model().TileSlots()[0].values().AllValues(), before);
        EXPECT_EQ(model().TileStack(), stacking);
        EXPECT_EQ(page->Children(), 2);

        // Selecting the tile is what makes it current, and the same button now takes effect.
        model().setTileSelected(0, true);
        page->ToolLeftSelect(c.index);
        c.check();
    }
}

TEST_F(MosaicPageTest, BackColourReachesThePanelsFrameSliderAndParentsButNotTheCanvas) {
    shown();
    const std::string id = addParent(Qt::red);
    addParent(Qt::blue);
    addTile(id);
    // The fill and the canvas pixel are read before the colour changes and compared afterwards, so
    // the test needs no knowledge of their default values.
    const int32_t canvasFill = control<ShapeControl>("shpBack")->FillColor();
    const QRgb canvasShown = shownColour(*control<MosaicCanvas>("picMain"), {2, 2});
    const int32_t rosy = 0xE0E0FF;

    page->SetBackColor(rosy);

    // The controls' BackColor is compared with the raw colour value, but Qt palettes hold a
    // QColor, so the value is converted once for those comparisons.
    const QRgb rosyRgb = platform::gui::toQColor(rosy).rgb();
    EXPECT_EQ(page->BackColor(), rosy);
    EXPECT_EQ(page->palette().color(QPalette::Window).rgb(), rosyRgb);
    EXPECT_EQ(control<QGroupBox>("frTiles")->palette().color(QPalette::Window).rgb(), rosyRgb);
    EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel1")->BackColor(), rosy);
    EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel2")->BackColor(), rosy);
    EXPECT_EQ(control<Zbslider>("sldSize")->BackColor(), rosy);
    // Goes through the members of the control array, and a failure names the member's index.
    for (const ZbpictureBox* box : testsupport::namedArray<ZbpictureBox>(*page, "picTile"))
        EXPECT_EQ(box->BackColor(), rosy) << *platform::gui::controlArrayIndex(*box);
    // A parent added later takes the colour too.
    addParent(Qt::green);
    EXPECT_EQ(parentBox(2).BackColor(), rosy);

    EXPECT_EQ(control<ShapeControl>("shpBack")->FillColor(), canvasFill);
    EXPECT_EQ(shownColour(*control<MosaicCanvas>("picMain"), {2, 2}), canvasShown);
    EXPECT_EQ(shownColour(canvas(), onTile(0, {2, 2})), QColor(Qt::red).rgb());
}

TEST_F(MosaicPageTest, TheQuestionIsAskedOnlyWhenThereAreUnsavedChanges) {
    shown();
    {
        // Cancel is the telling choice here: if a question did come up, PromptToSave would answer
        // Cancel and Terminate would refuse, so a wrongly asked question fails more than the check
        // on the driver.
        ModalDialogDriver driver(ModalDialogDriver::pressCancel);
        // With nothing unsaved the answer is DontSave, the same as when the user presses No, so a
        // caller can go on without a separate case.
        EXPECT_EQ(page->PromptToSave(), SaveAnswer::DontSave);
        EXPECT_TRUE(page->Terminate());
        EXPECT_TRUE(driver.seen.empty());
    }
    addParent(Qt::red);
    const struct {
        void (*press)(frmDialog&);
        SaveAnswer answer;
    } cases[] = {
        {ModalDialogDriver::pressOK, SaveAnswer::Save},
        {ModalDialogDriver::pressNo, SaveAnswer::DontSave},
        {ModalDialogDriver::pressCancel, SaveAnswer::Cancel},
    };
    for (const auto& c : cases) {
        // The driver lives for one case, so what it has seen counts the dialogs of this case
        // alone.
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(page->PromptToSave(), c.answer);
        ASSERT_EQ(driver.seen.size(), 1u);
        EXPECT_EQ(driver.seen[0].title, "Unsaved changes");
        EXPECT_EQ(driver.seen[0].message, "Save the changes to this mosaic?");
        EXPECT_TRUE(driver.seen[0].noVisible);
        // PromptToSave only reports the answer. Even after Save or DontSave the page is still
        // dirty, and it is the caller's task to act on it; this is also why one added parent
        // serves all three cases.
        EXPECT_TRUE(page->Dirty());
    }
}

TEST_F(MosaicPageTest, ClosingWithUnsavedChangesSavesOrStaysAsTheUserAnswers) {
    shown();
    const std::string file = QDir::tempPath().toStdString() + "/closing.vjMos";
    // The handler reads both variables by reference, so each case must set them before it calls
    // Terminate.
    bool saveSucceeds = true;
    int saves = 0;
    // The window's save command, which runs while the event is raised.
    QObject::connect(page.get(), &Mosaic::Save, [&] {
        // The call is counted even when the save is left out, which tells a save that failed from
        // one that was never asked for. The handler returns nothing to Terminate: the page stays
        // open when SaveMosaic did not run.
        ++saves;
        if (saveSucceeds)
            page->SaveMosaic(file);
    });
    const struct {
        void (*press)(frmDialog&);
        bool saveSucceeds;
        bool closes;
        int saves;
    } cases[] = {
        {ModalDialogDriver::pressOK, true, true, 1},      // saved, then closed
        {ModalDialogDriver::pressOK, false, false, 1},    // the save did not happen: stays
        {ModalDialogDriver::pressNo, true, true, 0},      // closed unsaved
        {ModalDialogDriver::pressCancel, true, false, 0}, // stays
    };
    for (const auto& c : cases) {
        // An earlier case may have saved the page or left it dirty. A new mosaic with one added
        // parent gives each case exactly one reason for the question.
        page->NewMosaic();
        addParent(Qt::red);
        saves = 0;
        saveSucceeds = c.saveSucceeds;
        ModalDialogDriver driver(c.press);
        EXPECT_EQ(page->Terminate(), c.closes);
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(driver.seen.size(), 1u);
        // A save on the way out goes through the normal SaveMosaic, so the page takes the file's
        // full path as its name and is no longer dirty.
        if (c.closes && c.saves > 0) {
            EXPECT_EQ(page->MosaicName(), file);
            EXPECT_FALSE(page->Dirty());
        }
    }
}

// Builds the page through the factory without the fixture, so the test sets the twips per pixel
// itself and puts them back to 0. The window and the context are declared outside the inner block,
// so they outlive the page, which is destroyed while the scale is still set.
TEST(MosaicPageFactory, MakesThePageOnTheWindowsRoles) {
    platform::gui::setTwipsPerPixel(15);
    FakeMainWindow window;
    FakePageContext context(window);
    {
        std::unique_ptr<Mosaic> page = MakeMosaicPage(context.context);
        ASSERT_NE(page, nullptr);
        page->SetGridSize(16);
        page->Initialize();
        EXPECT_EQ(window.toolTop.Buttons(), 9);
        EXPECT_EQ(window.StatusText(), "Mosaic: Untitled");
        EXPECT_TRUE(page->WorkpictureIsArtWork());
        EXPECT_TRUE(page->Workpicture().isEmpty());
        // No dialog driver is present, so this also relies on an untouched page closing without a
        // question.
        EXPECT_TRUE(page->Terminate());
    }
    platform::gui::setTwipsPerPixel(0);
}

namespace {

// What the page shows of its mosaic, to tell whether anything changed.
struct PageState {
    std::string name;
    bool dirty;
    std::string status;
    std::vector<std::string> parents;
    std::vector<std::tuple<std::string, QRect, bool, bool>> tiles; // values, place, visible, selected
    std::vector<int16_t> stacking;
    // The current parent and tile belong to the state because a refused opening must not drop the
    // user's selection either.
    int16_t currentParent;
    int16_t currentTile;
    QSize canvas;
    bool operator==(const PageState&) const = default;
};

PageState stateOf(Mosaic& page, const FakeMainWindow& window) {
    // The members are filled by position, so this list must keep the order in which PageState
    // declares them. The two empty braces are the parents and tiles, which the loops below add.
    PageState state{page.MosaicName(), page.Dirty(), window.StatusText(), {}, {}, page.Model().TileStack(),
                    page.CurrentParent(), page.CurrentTile(),
                    QSize(page.Model().Canvas().widthPixels(), page.Model().Canvas().heightPixels())};
    for (const MosaicParent& parent : page.Model().ParentSlots())
        state.parents.push_back(parent.values.AllValues());
    for (const MosaicTile& tile : page.Model().TileSlots())
        state.tiles.emplace_back(tile.values().AllValues(), tile.place, tile.visible, tile.selected);
    return state;
}

// Rewrites one entry of a saved document through the keyed store.
void editEntry(const std::string& file, const std::string& name, const std::function<void(std::vector<core::Variant>&)>& edit) {
    // Reads the whole file into a store, changes one entry and writes everything back, so the
    // other entries stay as they were. A failed ASSERT leaves this helper but not the test that
    // called it.
    clsMemMan store;
    ASSERT_TRUE(store.Restore(file));
    // The row is made as wide as the store's columns before it is read, so the edits can reach a
    // column by its index.
    std::vector<core::Variant> entry(static_cast<size_t>(store.Columns()));
    ASSERT_TRUE(store.GetVariable(name, entry)) << name;
    edit(entry);
    store.SetVariable(name, entry);
    ASSERT_TRUE(store.Cache(file));
}

// Edits a value of the entry's tile values (nothing: removes it).
std::function<void(std::vector<core::Variant>&)> tileValue(const std::string& value, std::optional<std::string> to) {
    // The name and the new value are captured by copy because the returned function runs long
    // after this call has ended.
    return [value, to](std::vector<core::Variant>& entry) {
        MosaicValues values;
        values.setAllValues(entry[1].toString());
        MosaicValues edited;
        // The values are built up again from nothing, with the edited name left out.
        // tileValue("Rotate", std::nullopt) thus gives a tile with no Rotate at all, not one with
        // an empty Rotate. A name missing from this list would be lost by any edit.
        for (const char* name : {"Flip", "Flop", "ID", "Left", "Order", "Rotate", "Size", "Top", "UID"})
            if (name != value)
                edited.setValues(name, values.Values(name));
        if (to)
            edited.setValues(value, *to);
        entry[1] = core::Variant(edited.AllValues());
    };
}

} // namespace

TEST_F(MosaicPageTest, ARefusedMosaicChangesNothingOnThePageAndAsksNothingAfterwards) {
    shown();
    const std::string first = addParent(Qt::red, 64, 32);
    const std::string second = addParent(Qt::blue, 40, 40);
    addTile(first, "Top=150;Left=300;Rotate=90");
    addTile(second, "Size=50;Flip=True");
    addTile(first, "Top=600");
    const std::string source = QDir::tempPath().toStdString() + "/source.vjMos";
    const std::string kept = QDir::tempPath().toStdString() + "/kept.vjMos";
    // The first file is the sound original the broken copies are made from. The second save then
    // gives the page the name "kept.vjMos", so a refused file's name would stand out.
    ASSERT_TRUE(page->SaveMosaic(source));
    ASSERT_TRUE(page->SaveMosaic(kept));
    // A tile and a parent are selected after saving, so the compared state holds a real selection.
    // Selecting does not count as a change, which the later check for no question depends on.
    model().setTileSelected(1, true);
    model().setParentSelected(1, true);

    using Edit = std::function<void(const std::string& file)>;
    const auto entry = [](const std::string& name, std::function<void(std::vector<core::Variant>&)> edit) -> Edit {
        return [name, edit](const std::string& file) { editEntry(file, name, edit); };
    };
    // Replaces one column by text. Column 0 is the entry's kind; column 1 is a parent's picture or
    // a tile's values; column 2 holds a parent's own values.
    const auto value = [](int index, std::string value) {
        return [index, value](std::vector<core::Variant>& e) { e[static_cast<size_t>(index)] = core::Variant(value); };
    };
    // Each edit breaks one thing in a file that would otherwise open. For example 1000000000000 is
    // a number but exceeds the 32-bit limit of 2147483647; 000007 names no parent, as the file has
    // 000000 and 000001; and giving entry 000001 the ID 000000 clashes with the first parent.
    const struct {
        const char* name;
        Edit edit;
    } cases[] = {
        {"a tile value that is no 32-bit number", entry("c50000001", tileValue("Top", "high"))},
        {"a tile at Left=1000000000000", entry("c50000002", tileValue("Left", "1000000000000"))},
        {"a tile without Rotate", entry("c50000003", tileValue("Rotate", std::nullopt))},
        {"a turn that is no number", entry("c50000003", tileValue("Rotate", "right"))},
        {"a mirroring that is no truth value", entry("c50000001", tileValue("Flop", "often"))},
        {"an order that is no number", entry("c50000001", tileValue("Order", "first"))},
        {"a tile of a missing parent", entry("c50000002", tileValue("ID", "000007"))},
        {"a kind that is no number", entry("c50000002", value(0, "tile"))},
        {"a parent picture that does not decode", entry("000001", value(1, "garbage"))},
        {"an empty parent picture", entry("000001", value(1, ""))},
        {"a parent ID that is no number", entry("000001", value(2, "AsArtWork=False;ID=abc"))},
        {"a parent ID in use", entry("000001", value(2, "AsArtWork=False;ID=000000"))},
        // Found at the last of as many tiles as the page holds.
        {"32,767 tiles, the last of a missing parent",
         [](const std::string& file) {
             clsMemMan store;
             ASSERT_TRUE(store.Restore(file));
             // The file already holds tiles 0 to 2, so counting from 3 to 32766 adds 32764 and
             // makes 32767 in all, the largest 16-bit index count.
             for (int tile = 3; tile < 32767; ++tile) {
                 const std::string order = std::to_string(60000000 + tile);
                 // Only the last tile, with the order 60032766, names a parent that is not there.
                 // By then all other tiles are valid, so a page that took them over while reading
                 // would no longer match its earlier state.
                 const std::string parent = tile == 32766 ? "000009" : "000000";
                 store.SetVariable("c" + order, {core::Variant(int16_t(1)),
                                                 core::Variant("Flip=False;Flop=False;ID=" + parent + ";Left=0;Order=" +
                                                               order + ";Rotate=0;Size=10;Top=0;UID=000001"),
                                                 core::Variant("000000"), core::Variant("000001"),
                                                 core::Variant(int16_t(0)), core::Variant(int16_t(0))});
             }
             ASSERT_TRUE(store.Cache(file));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string refused = QDir::tempPath().toStdString() + "/refused.vjMos";
        // Each case starts again from the sound file. Without overwrite_existing the copy would
        // fail from the second case on, because the target is already there.
        std::filesystem::copy_file(source, refused, std::filesystem::copy_options::overwrite_existing);
        c.edit(refused);
        const PageState before = stateOf(*page, window);
        errors.clear();

        EXPECT_FALSE(page->OpenMosaic(refused));

        // The whole list is compared, so the refusal must be reported exactly once and with no
        // other error beside it.
        EXPECT_EQ(errors, std::vector<int16_t>{200});
        EXPECT_TRUE(stateOf(*page, window) == before);
        EXPECT_EQ(page->MosaicName(), kept);
        ModalDialogDriver driver(ModalDialogDriver::pressCancel);
        EXPECT_EQ(page->PromptToSave(), SaveAnswer::DontSave);
        EXPECT_TRUE(driver.seen.empty());
    }
}

TEST_F(MosaicPageTest, APictureSentPastTheParentsPixelsAnOpeningTakesChangesNothing) {
    shown();
    // All the pixels an opening takes of the parents.
    page->AddItem(mosaictest::solidPicture(2048, 4096, Qt::red), false);
    addTile("000000");
    // Adding the parent and the tile made the page dirty. Clearing that lets the comparison catch
    // a refused picture that still marks the page as changed.
    model().setDirty(false);
    const PageState before = stateOf(*page, window);

    page->AddItem(mosaictest::solidPicture(1, 1, Qt::blue), false);

    EXPECT_EQ(errors, std::vector<int16_t>{230});
    EXPECT_TRUE(stateOf(*page, window) == before);
}

// Escape while the first parents of a mosaic are read: inside the reading
// server's conversion of a parent's picture, which stops part-way, or as the
// reading's server is made, after which nothing more is read. The page is as
// it was, and nothing is reported.
TEST_F(MosaicPageTest, EscapeWhileAMosaicsParentsAreReadGivesThePageBackAsItWas) {
    shown();
    addTile(addParent(Qt::red, 64, 32), "Top=150;Left=300");
    addTile(addParent(Qt::blue, 40, 40), "Size=50;Flip=True");
    const std::string other = QDir::tempPath().toStdString() + "/other.vjMos";
    ASSERT_TRUE(page->SaveMosaic(other));
    // Deleting a tile after the first save makes the page differ from the file it is about to
    // open, so a partly applied opening cannot pass for the old state.
    model().DeleteTile(0);
    const std::string kept = QDir::tempPath().toStdString() + "/kept.vjMos";
    ASSERT_TRUE(page->SaveMosaic(kept));
    model().setTileSelected(1, true);
    // The page is made dirty on purpose: an opening that was given up must leave unsaved changes
    // marked, or they could later be lost without a question.
    model().setDirty(true);

    const struct {
        const char* name;
        std::function<void()> wait;
    } cases[] = {
        {"inside a parent's conversion", [this] { readingStops->stopIn("imh07"); }},
        {"as the reading's server is made", [this] { readingStops->stopInWatching(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PageState before = stateOf(*page, window);
        c.wait();
        // Both counters are read just before the opening, because the server has already worked
        // for the setup and the second case follows the first on the same objects.
        const size_t callsBefore = server->calls.size();
        const int stoppedBefore = readingStops->stopped();
        testsupport::EscapeWhenWaiting escape(*readingStops, page.get());

        EXPECT_FALSE(page->OpenMosaic(other));

        EXPECT_TRUE(escape.pressed());
        // Exactly one more stop than before means the reading noticed the cancelled job once. The
        // next check shows that no further call to the server was recorded.
        EXPECT_EQ(readingStops->stopped(), stoppedBefore + 1) << "the reading watched the job's flag";
        EXPECT_EQ(server->calls.size(), callsBefore) << "and no call ran after it";
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(stateOf(*page, window) == before);
        // A cancelled opening must also leave the window usable, not just the mosaic unchanged.
        EXPECT_TRUE(window.enabled);
        readingStops->stopIn("");
        readingStops->stopInWatching(false);
    }
}

// The page's message for a refused mosaic gives the reason the model knows.
TEST(MosaicPageMessages, ARefusedMosaicsMessageGivesItsReason) {
    platform::gui::setTwipsPerPixel(15);
    FakeMainWindow window;
    FakePageContext pageContext(window);
    const auto server = std::make_shared<testsupport::RecordingImageServer>();
    server->respond = testsupport::qtServerAnswer;
    pageContext.context.imageServers = {.perCall = core::ImageServer(server),
                                        .kept = [&](const std::atomic<bool>&) { return core::ImageServer(server); }};
    std::unique_ptr<Mosaic> page = MakeMosaicPage(pageContext.context);
    const std::string file = QDir::tempPath().toStdString() + "/portfolio.vjMos";
    clsMemMan store;
    // The header needs a value for each of the six columns, with unused ones left empty. The file
    // has no parents or tiles, as its kind alone is enough to refuse it.
    store.Columns(6);
    store.SetVariable("$$Header$$", {core::Variant("Portfolio"), core::Variant("1.0"), core::Variant(), core::Variant(),
                                     core::Variant(), core::Variant()});
    ASSERT_TRUE(store.Cache(file));
    // The driver must exist before the opening, because the message is modal and would otherwise
    // wait for a user.
    ModalDialogDriver driver(ModalDialogDriver::pressOK);

    EXPECT_FALSE(page->OpenMosaic(file));

    ASSERT_EQ(driver.seen.size(), 1u);
    const std::string& message = driver.seen[0].message;
    EXPECT_NE(message.find("(200) That is not a valid mosaic."), std::string::npos) << message;
    EXPECT_NE(message.find("Reason: The file's kind is \"Portfolio\"; a mosaic's is \"Mosaic\"."), std::string::npos)
        << message;
    // The page is destroyed before the scale goes back to 0, so nothing of it is torn down under a
    // different scale.
    page.reset();
    platform::gui::setTwipsPerPixel(0);
}
