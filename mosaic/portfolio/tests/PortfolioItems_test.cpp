/*
 * Exercises the items of a shown portfolio page: adding, renaming, deleting, dragging, changing
 * the cell size and laying out again. Input comes through the page's own methods, through signals
 * emitted from the item boxes, or through real clicks and keys in a caption. Results are read from
 * the boxes' captions, colours and positions, and from the fixture's records of errors, beeps,
 * popups, window calls and image server calls. Those records grow during a test, so tests clear
 * them or note a count just before the step they measure. Positions are in twips, 15 to a pixel.
 */
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioPageFixture.h"

#include "core/services/ImageServer.h"
#include "core/ui/tests/ModalDialogDriver.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "platform/widgets/TwipsGeometry.h"
#include "testsupport/GiveUp.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

namespace portfoliotest {
namespace {

using platform::gui::geometryTwips;

class PortfolioItemsTest : public PortfolioPageTest {
protected:
    // Items A to E, each of its own colour.
    void fiveItems() {
        // Added in this order the items land in slots 0 to 4, which the slot numbers in the tests
        // rely on: A is 0, D is 3, E is 4.
        for (const auto& [caption, colour] : std::vector<std::pair<std::string, QColor>>{
                 {"A", Qt::red}, {"B", Qt::green}, {"C", Qt::blue}, {"D", Qt::yellow}, {"E", Qt::cyan}})
            addItem(caption, colour);
    }
    // The centre of slot's cell, moved by dx.
    QPointF cellCentre(int slot, double dx = 0) const {
        // Taken from where the box stands now, so it is the cell's centre only while the box is
        // neither dragged away nor scrolled.
        const auto place = geometryTwips(box(slot));
        return {place.left + place.width / 2 + dx, place.top + place.height / 2};
    }
    int visibleShadows() const {
        int count = 0;
        // isHidden() reports the shadow's own state; isVisible() would also depend on its parents
        // being shown.
        for (const auto& [slot, shadow] : ItemShadows(*page))
            count += shadow->isHidden() ? 0 : 1;
        return count;
    }
    void failEveryConversion() {
        server->script["imh07"] = core::errorResult("Bad image");
        errors.clear();
    }
};

TEST_F(PortfolioItemsTest, EmptyCaptionsAreNumberedUntitledAndAFreedNameIsTakenAgain) {
    for (int k = 0; k < 3; ++k)
        addItem("");
    EXPECT_EQ(captions(), (std::vector<std::string>{"Untitled", "Untitled_1", "Untitled_2"}));
    EXPECT_EQ(page->Items(), 3);
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(page->GetSelectedItem(), 2) << "the item added last is selected";
    page->DeleteItem(1);
    addItem("");
    // The delete moved Untitled_2 up to slot 1, so the new item lands in slot 2. It takes the
    // freed Untitled_1 rather than going on to Untitled_3.
    EXPECT_EQ(captions(), (std::vector<std::string>{"Untitled", "Untitled_2", "Untitled_1"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioItemsTest, AnItemKeepsItsDesignAndKindAndGetsAThumbnailWithin150Pixels) {
    page->AddItem(solid(Qt::red, 600, 300), "VJdes1.0...", "Big", false, {}, true);
    EXPECT_EQ(page->ItemName(), "Big");
    EXPECT_EQ(page->Pattern(), "VJdes1.0...");
    EXPECT_TRUE(page->AsArtWork());
    // The longer side is brought down to 150 and the other follows in proportion: 600 by 300
    // divided by 4 is 150 by 75.
    EXPECT_EQ(page->Workpicture().widthPixels(), 150);
    EXPECT_EQ(page->Workpicture().heightPixels(), 75);
    // A design is fitted plainly (mode 10).
    server->reset();
    page->AddItem(solid(Qt::blue, 10, 20), "", "Small", false, {}, false);
    // A picture of 10 by 20 is already within the limit and still goes through the server, in
    // exactly one call.
    EXPECT_EQ(server->methods(), (std::vector<std::string>{"imh08"}));
    EXPECT_EQ(server->calls[0].whole(3), 10);
    EXPECT_FALSE(page->AsArtWork());
}

TEST_F(PortfolioItemsTest, RenamesAreRefusedWhenBlankOrInUseAndAcceptedOtherwise) {
    addItem("Untitled");
    addItem("Rose");
    page->setDirty(false);
    // A name counts as in use whatever its case and outer spaces, as "untitled" and " Untitled "
    // show against slot 0. An accepted caption still keeps its spaces: " Lily" stays as typed.
    const struct {
        const char* typed;
        bool refusedAsDuplicate;
        bool beeped;
        const char* caption;
    } cases[] = {
        {"untitled", true, false, "untitled"}, {" Untitled ", true, false, " Untitled "},
        {"   ", false, true, "   "},           {"Rose", false, false, "Rose"}, // its own name
        {" Lily", false, false, " Lily"},
    };
    // The cases build on one another in slot 1. A refused edit leaves its text in the open editor,
    // the next rename replaces it, and "Rose" closes the editor again.
    for (const auto& c : cases) {
        // Must exist before the rename, as the message box is modal and somebody has to press OK
        // while it is up. A new driver each round starts with nothing seen.
        ModalDialogDriver driver(ModalDialogDriver::pressOK);
        const int beepsBefore = beeps;
        rename(1, c.typed);
        EXPECT_EQ(box(1).Caption(), c.caption) << c.typed;
        EXPECT_EQ(driver.seen.size(), c.refusedAsDuplicate ? 1u : 0u) << c.typed;
        if (c.refusedAsDuplicate) {
            EXPECT_EQ(driver.seen[0].message, "That name is already being used, please choose another name.");
            EXPECT_EQ(driver.seen[0].title, "Portfolio");
        }
        EXPECT_EQ(beeps - beepsBefore, c.beeped ? 1 : 0) << c.typed;
        const bool refused = c.refusedAsDuplicate || c.beeped;
        EXPECT_EQ(editing(1), refused) << c.typed << ": a refused edit stays open";
    }
    EXPECT_TRUE(page->Dirty());
    // A 65th character cannot be typed.
    rename(0, std::string(70, 'x'));
    EXPECT_EQ(box(0).Caption(), std::string(64, 'x'));
}

// The user selects the first item, then clicks another's caption to rename
// it: the frame goes to the edited item and stays there after Enter.
TEST_F(PortfolioItemsTest, AnItemWhoseCaptionIsEditedInPlaceIsTheSelectedOneBeforeAndAfter) {
    addItem("A");
    addItem("B", Qt::green);
    addItem("C", Qt::blue);
    // Qt gives keyboard focus only within the active window, and editing in place depends on
    // focus, so the test stops if activation fails.
    page->window()->activateWindow();
    QApplication::setActiveWindow(page->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(page->window(), testsupport::GiveUpMs));
    // One digit per slot, so "100" says both that slot 0 has the frame and that no other slot has
    // it too.
    const auto frames = [this] {
        std::string shown;
        for (int slot = 0; slot < 3; ++slot)
            shown += box(slot).PictureSelected() ? '1' : '0';
        return shown;
    };
    QTest::mouseClick(box(0).findChild<QWidget*>(QStringLiteral("picMain")), Qt::LeftButton);
    ASSERT_EQ(frames(), "100");

    auto* caption = box(2).findChild<QTextEdit*>(QStringLiteral("txtCaption"));
    // A QTextEdit receives its mouse events on its viewport, so the clicks are sent there and not
    // to the editor itself.
    QTest::mouseClick(caption->viewport(), Qt::LeftButton);
    QTest::mouseClick(caption->viewport(), Qt::LeftButton);
    ASSERT_TRUE(editing(2));
    EXPECT_EQ(frames(), "001") << "while editing";
    EXPECT_EQ(page->GetSelectedItem(), 2);
    // With the old text selected, typing replaces it; otherwise the "C" would remain as part of
    // the caption.
    caption->selectAll();
    QTest::keyClicks(caption, QStringLiteral("Cornflower"));
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_EQ(box(2).Caption(), "Cornflower");
    EXPECT_EQ(frames(), "001") << "after Enter";
    EXPECT_EQ(page->GetSelectedItem(), 2);
    EXPECT_EQ(page->ItemName(), "Cornflower");
}

// A document may bring a caption far longer than the 64 characters the
// box takes: edited in place, it stays whole unless its text is changed.
TEST_F(PortfolioItemsTest, ALongCaptionFromADocumentStaysWholeThroughAnUnchangedEdit) {
    std::string longCaption;
    // The sentence has 53 characters, so the loop stops after 1,887 rounds with 100,011.
    while (longCaption.size() < 100'000)
        longCaption += "Harbour at dusk, boats and gulls over the grey water ";
    ASSERT_TRUE(page->OpenPortfolio(*portfolioDocument({{pictureText(Qt::red), longCaption, ""}}), false));
    box(0).EditCaption();
    auto* caption = box(0).findChild<QTextEdit*>(QStringLiteral("txtCaption"));
    EXPECT_EQ(caption->toPlainText().toStdString(), longCaption.substr(0, 64));
    // The editor holds only the first 64 characters now. Enter must notice that nothing was
    // changed, because storing the editor's text would cut the caption to those 64.
    QTest::keyClick(caption, Qt::Key_Return);
    EXPECT_EQ(page->ItemName(), longCaption);
    EXPECT_EQ(box(0).Caption(), longCaption);
    rename(0, "Rose");
    EXPECT_EQ(page->ItemName(), "Rose");
}

TEST_F(PortfolioItemsTest, DeletingSlotOneOfFiveMovesTheRestUpAndUnloadsTheLastSlot) {
    fiveItems();
    page->setDirty(false);
    // Cleared so that front() below is the first call of the delete itself: the window is disabled
    // before anything else and is enabled again by the end.
    window.calls.clear();
    page->DeleteItem(1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#ff0000", "#0000ff", "#ffff00", "#00ffff"}));
    EXPECT_EQ(highestSlot(), 3);
    EXPECT_EQ(ItemShadows(*page).rbegin()->first, 3);
    EXPECT_EQ(visibleShadows(), 4);
    EXPECT_EQ(page->GetSelectedItem(), -1);
    EXPECT_TRUE(page->Dirty());
    EXPECT_TRUE(window.enabled);
    EXPECT_EQ(window.calls.front(), "SetEnabled false");
    // The items stay in their cells: slot 1 is where B was.
    EXPECT_EQ(geometryTwips(box(1)).left, page->ItemGap() * 2 + page->CellWidth());
    // Nothing selected: nothing is deleted.
    page->DeleteItem();
    EXPECT_EQ(page->Items(), 4);
}

// A delete keeps the deleted slot's box (which may hold the focus) for the
// next item and moves the later boxes up a slot with what they show, into
// the cells of their new slots; the first, a middle and the last item alike.
TEST_F(PortfolioItemsTest, DeletingMovesTheLaterBoxesUpAPlaceIntoTheirNewCells) {
    fiveItems();
    std::vector<ZbpictureBox*> boxes;
    for (int slot = 0; slot <= highestSlot(); ++slot)
        boxes.push_back(&box(slot));
    // A gap precedes each cell, so column 2 begins after 3 gaps and 2 cell widths. Slots can serve
    // as columns here because all five items fit in one row.
    const auto cellLeft = [this](int column) { return page->ItemGap() * (column + 1) + page->CellWidth() * column; };
    struct Case {
        int deleted;
        std::vector<std::string> captions;
        std::vector<std::string> colours;
        std::vector<ZbpictureBox*> boxes;
    };
    // Each case starts from the result of the one before, while boxes[] keeps the first numbering.
    // Deleting slot 1 leaves boxes[1] to show C and gives up boxes[2]. Deleting slot 0 leaves
    // boxes[0] to show C and gives up boxes[1]. Deleting slot 2, by then the last and holding E,
    // gives up boxes[4].
    const Case cases[] = {
        {1, {"A", "C", "D", "E"}, {"#ff0000", "#0000ff", "#ffff00", "#00ffff"}, {boxes[0], boxes[1], boxes[3], boxes[4]}},
        {0, {"C", "D", "E"}, {"#0000ff", "#ffff00", "#00ffff"}, {boxes[0], boxes[3], boxes[4]}},
        {2, {"C", "D"}, {"#0000ff", "#ffff00"}, {boxes[0], boxes[3]}},
    };
    for (const Case& deleting : cases) {
        SCOPED_TRACE(deleting.deleted);
        page->DeleteItem(static_cast<int16_t>(deleting.deleted));
        EXPECT_EQ(captions(), deleting.captions);
        EXPECT_EQ(colours(), deleting.colours);
        EXPECT_EQ(highestSlot(), static_cast<int>(deleting.boxes.size()) - 1);
        EXPECT_EQ(visibleShadows(), static_cast<int>(deleting.boxes.size()));
        for (size_t slot = 0; slot < deleting.boxes.size(); ++slot) {
            EXPECT_EQ(&box(static_cast<int>(slot)), deleting.boxes[slot]) << slot;
            EXPECT_EQ(geometryTwips(box(static_cast<int>(slot))).left, cellLeft(static_cast<int>(slot))) << slot;
            EXPECT_FALSE(box(static_cast<int>(slot)).PictureSelected()) << slot;
        }
        EXPECT_EQ(page->GetSelectedItem(), -1);
    }
}

TEST_F(PortfolioItemsTest, DeletingTheOnlyItemLeavesAnEmptyPageWhoseSlotIsReused) {
    addItem("Only");
    page->DeleteItem();
    EXPECT_EQ(page->Items(), 0);
    EXPECT_EQ(visibleShadows(), 0);
    // Slot 0 outlives its item: the box remains while its shadow is hidden, and the next item
    // moves into it.
    EXPECT_EQ(highestSlot(), 0);
    addItem("Next", Qt::blue);
    EXPECT_EQ(highestSlot(), 0);
    EXPECT_EQ(captions(), std::vector<std::string>{"Next"});
}

TEST_F(PortfolioItemsTest, NothingSelectedGivesEmptyAnswers) {
    addItem("Rose", Qt::red, true, "design");
    // The item had a name, a design, a picture and the art work flag and was selected, so the
    // empty answers below come from the clearing and not from an item with nothing to tell.
    page->ClearPortfolio();
    EXPECT_EQ(page->GetSelectedItem(), -1);
    EXPECT_EQ(page->ItemName(), "");
    EXPECT_EQ(page->Pattern(), "");
    EXPECT_TRUE(page->Workpicture().isEmpty());
    EXPECT_FALSE(page->AsArtWork());
    EXPECT_EQ(page->Items(), 0);
}

TEST_F(PortfolioItemsTest, ThumbSizesSetEveryItemsBoxAndOtherSizesOnlyResetThePanel) {
    addItem("A");
    addItem("B");
    const struct {
        int16_t size;
        float pixels;
    } cases[] = {{0, 75}, {1, 100}, {2, 150}, {3, 250}, {7, 250}};
    // Size 7 is none of the known sizes and leaves the boxes as they were. It expects 250 only
    // because it follows size 3, so the order of the cases matters. In twips, size 0 gives 75 * 15
    // = 1125.
    for (const auto& c : cases) {
        page->setThumbSize(c.size);
        EXPECT_EQ(box(0).MaxWidth(), c.pixels * 15) << c.size;
        EXPECT_EQ(box(1).MaxHeight(), c.pixels * 15) << c.size;
        EXPECT_EQ(geometryTwips(box(1)).width, page->CellWidth()) << c.size;
        EXPECT_EQ(geometryTwips(box(1)).left, 2 * page->ItemGap() + page->CellWidth()) << c.size;
    }
}

TEST_F(PortfolioItemsTest, DroppingAnItemMovesItBeforeOrAfterTheItemItLandsOn) {
    // The point that decides between before and after lies half a gap to the right of the cell's
    // centre. The cases drop one pixel, 15 twips, to either side of it.
    const auto comparison = [this](int slot) { return cellCentre(slot, page->ItemGap() / 2.0); };
    const struct {
        const char* what;
        int from;
        // A function, not a point, because the boxes it measures are made afresh for each case.
        std::function<QPointF()> centre;
        std::vector<std::string> order;
    } cases[] = {
        {"A on D, left", 0, [&] { return comparison(3) - QPointF(15, 0); }, {"B", "C", "A", "D", "E"}},
        {"A on D, right", 0, [&] { return comparison(3) + QPointF(15, 0); }, {"B", "C", "D", "A", "E"}},
        {"E on B, left", 4, [&] { return comparison(1) - QPointF(15, 0); }, {"A", "E", "B", "C", "D"}},
        {"C on empty space", 2, [&] { return cellCentre(0) + QPointF(0, 6000); }, {"A", "B", "D", "E", "C"}},
        {"C on its own cell", 2, [&] { return cellCentre(2); }, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& c : cases) {
        page->ClearPortfolio();
        fiveItems();
        page->setDirty(false);
        drag(c.from, c.centre());
        EXPECT_EQ(captions(), c.order) << c.what;
        EXPECT_FALSE(page->Dirty()) << c.what;
        // The selection stays with the slot the drag began in and does not follow the item: after
        // A goes from slot 0 to slot 2, slot 0, now showing B, is selected.
        EXPECT_EQ(page->GetSelectedItem(), c.from) << c.what;
        EXPECT_EQ(geometryTwips(box(c.from)).left, cellCentre(c.from).x() - page->CellWidth() / 2.0)
            << c.what << ": back in its cell";
        EXPECT_EQ(visibleShadows(), 5) << c.what;
    }
    // The pictures move with the captions.
    EXPECT_EQ(colours(), (std::vector<std::string>{"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff"}));
    // The last case dropped C on its own cell, so the colours above were in their first order.
    // This drag changes the order and shows them travelling with their captions.
    page->ClearPortfolio();
    fiveItems();
    drag(0, comparison(3) - QPointF(15, 0));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#00ff00", "#0000ff", "#ff0000", "#ffff00", "#00ffff"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PortfolioItemsTest, MovesWithAnotherButtonOrAShiftKeyDragNothing) {
    fiveItems();
    const auto before = geometryTwips(box(0));
    for (const auto& [button, shift] : std::vector<std::pair<int16_t, int16_t>>{{2, 0}, {1, 1}, {1, 2}}) {
        int16_t b = button;
        int16_t s = shift;
        // 3000 twips are 200 pixels, far enough for a drag to show in the box's position.
        float x = 3000;
        float y = 0;
        emit box(0).MouseMove(b, s, x, y);
        EXPECT_EQ(geometryTwips(box(0)).left, before.left);
    }
}

TEST_F(PortfolioItemsTest, F5LaysOutAgainButNotWithShift) {
    fiveItems();
    const auto cell = geometryTwips(box(2));
    // Puts the box 600 twips out of its cell, so that a new layout can be told from none: with
    // shift it stays there, without shift it returns.
    platform::gui::moveTwips(box(2), cell.left + 600, cell.top + 600);
    // 116 is the key code of F5.
    int16_t key = 116;
    int16_t shift = 1;
    emit box(2).KeyDown(key, shift);
    EXPECT_EQ(geometryTwips(box(2)).left, cell.left + 600);
    shift = 0;
    emit box(2).KeyDown(key, shift);
    EXPECT_EQ(geometryTwips(box(2)).left, cell.left);
}

TEST_F(PortfolioItemsTest, AScrolledPanelIsScrolledBackBeforeF5AndADrop) {
    // Small enough that six items need more height than the panel has, without which the scroll
    // bar would have no range.
    page->resize(300, 300);
    fiveItems();
    addItem("F", Qt::magenta);
    const auto cellOf = [this](int slot) { return geometryTwips(box(slot)); };
    const auto first = cellOf(0);
    auto* bar = page->findChild<ZbscrollPanel*>(QStringLiteral("ZbscrollPanel1"))
                    ->findChild<QScrollBar*>(QStringLiteral("Zb_VScroll1"));
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 0) << "the items reach beyond the panel";
    bar->setValue(bar->maximum());
    // Makes sure that scrolling really moved the boxes, or the check after F5 would pass without
    // F5 doing anything.
    ASSERT_NE(cellOf(0).top, first.top);
    int16_t key = 116;
    int16_t shift = 0;
    emit box(0).KeyDown(key, shift);
    EXPECT_EQ(cellOf(0).top, first.top);
    EXPECT_EQ(bar->value(), 0);

    // A drop on the last row while scrolled: measured where the cells are.
    bar->setValue(bar->maximum());
    const auto last = cellOf(5);
    int16_t button = 1;
    float x = 0;
    float y = 0;
    emit box(0).MouseDown(button, shift, x, y);
    float dx = static_cast<float>(last.left - first.left);
    // Both tops are read while the panel is scrolled, so their difference is the true distance
    // between the two cells; first.top dates from before the scrolling and would add the scrolled
    // height.
    float dy = static_cast<float>(last.top - cellOf(0).top);
    emit box(0).MouseMove(button, shift, dx, dy);
    emit box(0).MouseUp(button, shift, dx, dy);
    // A is dropped exactly on F's cell. Its centre is then half a gap to the left of the deciding
    // point, so it goes in before F and not after it.
    EXPECT_EQ(captions(), (std::vector<std::string>{"B", "C", "D", "E", "A", "F"}));
}

TEST_F(PortfolioItemsTest, APanelNarrowerThanACellShowsOneItemARow) {
    fiveItems();
    // 60 pixels hold no whole cell, yet the layout has to keep one column. Slot 3 then starts one
    // gap down plus three times a cell height and a gap.
    page->resize(60, 700);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(geometryTwips(box(slot)).left, page->ItemGap()) << slot;
        EXPECT_EQ(geometryTwips(box(slot)).top, page->ItemGap() + slot * (page->CellHeight() + page->ItemGap()))
            << slot;
    }
}

TEST_F(PortfolioItemsTest, DeletingAndMovingCarryPicturesAsTheyAreAndAFailedPictureAddsNothing) {
    fiveItems();
    failEveryConversion();
    // Empties the recorded calls but leaves the scripted failure in force, as the "Bad image"
    // reason at the end shows.
    server->reset();
    window.calls.clear();
    // The items move as the model holds them: no picture goes through the
    // image server again, so none can fail on the way.
    page->DeleteItem(1);
    EXPECT_EQ(captions(), (std::vector<std::string>{"A", "C", "D", "E"}));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#ff0000", "#0000ff", "#ffff00", "#00ffff"}));
    // The centre falls 30 twips left of D's, so A goes in before D.
    drag(0, cellCentre(2, -30));
    EXPECT_EQ(captions(), (std::vector<std::string>{"C", "A", "D", "E"}));
    EXPECT_EQ(colours(), (std::vector<std::string>{"#0000ff", "#ff0000", "#ffff00", "#00ffff"}));
    // Has to be checked before the AddItem calls below, which may use the server.
    EXPECT_TRUE(server->calls.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(window.enabled);
    // The mouse pointer is set back as the last step, after both the delete and the drag.
    EXPECT_EQ(window.calls.back(), "SetMousePointer 0");

    // No picture to make a thumbnail of, or image text the server cannot
    // read: nothing is added.
    page->AddItem(platform::gui::Picture(), "", "Nothing", false, {}, false);
    page->AddItem(platform::gui::Picture(), "", "Unreadable", true, pictureText(Qt::red), false);
    EXPECT_EQ(page->Items(), 4);
    // Both failures give message 10, so only the reasons tell a missing picture from one the
    // server rejected.
    EXPECT_EQ(errors, (std::vector<int16_t>{10, 10}));
    EXPECT_EQ(reasons,
              (std::vector<std::string>{"Invalid image",
                                        "The picture cannot be used: the image server cannot read it (Bad image)."}));
}

TEST_F(PortfolioItemsTest, ARightButtonReleaseOpensThePopupUnlessAShiftKeyIsHeld) {
    addItem("A");
    int16_t button = 2;
    int16_t shift = 1;
    float x = 0;
    float y = 0;
    // The release with shift comes first, while the list of popups is still empty, so an unwanted
    // popup cannot be mistaken for the expected one.
    emit box(0).MouseUp(button, shift, x, y);
    EXPECT_TRUE(popups.empty());
    shift = 0;
    emit box(0).MouseUp(button, shift, x, y);
    EXPECT_EQ(popups, std::vector<std::string>{"mnuPopup"});
    EXPECT_EQ(page->GetSelectedItem(), 0);
}

} // namespace
} // namespace portfoliotest
