// The Mosaic page's answers to the mouse, the keys, the popup menus and the
// size slider, and its layout.
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/tests/MosaicPageFixture.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"
#include "widgets/Zbslider.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

using mosaictest::MosaicPageTest;
using testing::ElementsAre;
using testing::StartsWith;

namespace {

// The tests press at this point of a tile or of a parent's picture, counted from its top-left
// corner. So near the corner, a tile that another covers further to the right can still be
// reached.
constexpr QPoint Grip(4, 4);

// The search starts from the box because the page's tile canvas is called picMain too: a search
// from the page by that name alone could find the wrong widget.
QWidget& pictureArea(ZbpictureBox& box) { return *box.findChild<QWidget*>("picMain"); }

// Runs each test on a page already visible, active and initialised, as the focus and key tests
// need an active window. Real Qt events go to the canvas, the parents' boxes and the slider; the
// outcome is read from the page, its model and the fixture's recorded lists.
class MosaicInputTest : public MosaicPageTest {
protected:
    void SetUp() override { shown(); }

    // One tick of the size slider's timer, as the timer gives it.
    void tickSizer() {
        // A stopped timer gives no ticks, so none is given for it here either. The signal is
        // invoked by name because QTimer's timeout cannot be emitted from outside the class.
        if (control<QTimer>("timSizer")->isActive())
            QMetaObject::invokeMethod(control<QTimer>("timSizer"), "timeout");
    }
    // The fixture records popups instead of showing them, so a test finds the item in the page's
    // own menu and checks or triggers it there.
    QAction& action(QMenu& menu, const char* name) {
        auto* found = menu.findChild<QAction*>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // This place is in pixels, while the tile's Left and Top values are in twips, 15 to a pixel.
    QPoint placeOf(int16_t index) { return model().TileSlots().at(static_cast<size_t>(index)).place.topLeft(); }
    // A drag of the tile by the offset in pixels, the button held
    // throughout, then the release over the tile where it is then.
    void drag(int16_t tile, QPoint by, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        // Taken before the press, since onTile reads where the tile shows at that moment and the
        // move is counted from here.
        const QPoint pressed = onTile(tile, Grip);
        QTest::mousePress(&canvas(), button, keys, pressed);
        // QTest::mouseMove takes no modifier keys, so the general call is used. The move names no
        // button of its own; QTest reports the pressed one as held.
        QTest::mouseEvent(QTest::MouseMove, &canvas(), Qt::NoButton, keys, pressed + by);
        QTest::mouseRelease(&canvas(), button, keys, onTile(tile, Grip));
    }
};

// ---- Dragging

TEST_F(MosaicInputTest, ALeftButtonDragMovesTheTileAndStoresItsPlace) {
    const std::string id = addParent(Qt::red);
    // At 15 twips a pixel, 300 and 150 twips put the tile at (20, 10).
    const int16_t tile = addTile(id, "Top=150;Left=300");
    model().setDirty(false);

    drag(tile, {33, 20});

    EXPECT_EQ(placeOf(tile), QPoint(20 + 33, 10 + 20));
    EXPECT_EQ(canvas().ShownPlace(tile).topLeft(), QPoint(53, 30));
    // The new place is stored back in twips: 53 * 15 = 795 and 30 * 15 = 450.
    EXPECT_EQ(value(tile, "Left"), "795");
    EXPECT_EQ(value(tile, "Top"), "450");
    EXPECT_TRUE(page->Dirty());
    EXPECT_EQ(page->CurrentTile(), tile);
    EXPECT_EQ(page->CurrentParent(), 0);
    EXPECT_TRUE(popups.empty());
}

TEST_F(MosaicInputTest, TheRightButtonOrAModifierDoesNotDrag) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);
    // The tile is the only one, so a press has nothing to bring forward, and no case moves it from
    // (0, 0). Each case therefore starts alike, and Dirty could only come from a drag that was
    // wrongly taken.
    const struct {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        // The plain right button still opens the tile's menu at its release, even after the
        // pointer has moved; with Shift held it opens none.
        std::vector<std::string> popups;
    } cases[] = {
        {Qt::RightButton, {}, {"mnuPopupChildren"}},
        {Qt::LeftButton, Qt::ShiftModifier, {}},
        {Qt::LeftButton, Qt::ControlModifier, {}},
        {Qt::RightButton, Qt::ShiftModifier, {}},
    };
    for (const auto& c : cases) {
        popups.clear();
        model().setDirty(false);
        drag(tile, {33, 20}, c.button, c.keys);
        EXPECT_EQ(placeOf(tile), QPoint(0, 0));
        EXPECT_EQ(value(tile, "Left"), "0");
        EXPECT_EQ(value(tile, "Top"), "0");
        EXPECT_FALSE(page->Dirty());
        EXPECT_EQ(popups, c.popups);
    }
}

TEST_F(MosaicInputTest, AReleaseWithTheGridShownSnapsTheTile) {
    page->SetShowGrid(true);
    page->SetGridSize(16);
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);

    drag(tile, {33, 20}); // to 495, 300 twips: the grid step is 240

    // 495 is 15 past 2 * 240 and 300 is 60 past 240, so the tile goes back to 480 and 240 twips,
    // which are the pixels 32 and 16.
    EXPECT_EQ(placeOf(tile), QPoint(32, 16));
    EXPECT_EQ(value(tile, "Left"), "480");
    EXPECT_EQ(value(tile, "Top"), "240");
}

TEST_F(MosaicInputTest, APressChangesTheMosaicOnlyWhenItBringsATileForward) {
    const std::string id = addParent(Qt::red);
    const int16_t under = addTile(id);
    // 1200 twips are 80 pixels, so this tile, though higher in the stack, leaves the first one's
    // grip at (4, 4) uncovered.
    const int16_t top = addTile(id, "Left=1200");
    model().setDirty(false);

    // A press and release without a move: the tile on top stays as it is.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(top, Grip));
    EXPECT_FALSE(page->Dirty());
    EXPECT_EQ(value(top, "Order"), "50000003");
    EXPECT_EQ(value(top, "Left"), "1200");

    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(under, Grip));
    EXPECT_TRUE(page->Dirty());
    // The tile brought forward gets an order one past the highest, 50000003 + 1, and moves to the
    // end of TileStack, which is the top.
    EXPECT_EQ(value(under, "Order"), "50000004");
    EXPECT_EQ(model().TileStack().back(), under);
}

TEST_F(MosaicInputTest, APressSelectsTheTileAndItsParentAndHidesTheOverlays) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    addTile(a);
    // Both tiles start at the canvas's corner; this one was added later, lies on top and so takes
    // the press.
    const int16_t tile = addTile(b);
    model().setParentSelected(0, true);
    model().ShowChildren(a);
    model().setTileSelected(0, true);
    // If no highlight were visible beforehand, its absence after the press would prove nothing.
    ASSERT_TRUE(model().HighlightSlots()[0].visible);

    // The press alone must do the whole selection, so the checks come before the release. The
    // release at the end leaves no button held.
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));

    EXPECT_EQ(page->CurrentTile(), tile);
    EXPECT_FALSE(model().TileSlots()[0].selected);
    EXPECT_EQ(page->CurrentParent(), 1);
    EXPECT_FALSE(model().ParentSlots()[0].selected);
    EXPECT_FALSE(model().HighlightSlots()[0].visible);
    EXPECT_TRUE(control<Zbslider>("sldSize")->isEnabled());
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));
}

// ---- Keys

TEST_F(MosaicInputTest, KeysMoveTheTileStoreItsPlaceAndATurnKeepsIt) {
    // The parent is not square, so a quarter turn changes the tile's outline and could shift its
    // corner.
    const std::string id = addParent(Qt::red, 64, 32);
    const int16_t tile = addTile(id, "Left=300;Top=300");
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip)); // the keys go to it
    model().setDirty(false);
    QWidget& widget = canvas();

    QTest::keyClick(&widget, Qt::Key_Right);
    QTest::keyClick(&widget, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&widget, Qt::Key_A);
    // Right moves by one pixel, 300 + 15 = 315, and Down with Shift by five, 300 + 75 = 375. The
    // letter key adds nothing while the grid is hidden.
    EXPECT_EQ(value(tile, "Left"), "315");
    EXPECT_EQ(value(tile, "Top"), "375");
    EXPECT_TRUE(page->Dirty());

    model().setTileSelected(tile, true);
    page->ToolLeftSelect(1); // rotate clockwise
    EXPECT_EQ(value(tile, "Rotate"), "90");
    // The corner stays at 315 / 15 = 21 and 375 / 15 = 25, although the turn swaps width and
    // height.
    EXPECT_EQ(placeOf(tile), QPoint(21, 25));

    // With the grid shown any key snaps the tile.
    page->SetShowGrid(true);
    page->SetGridSize(16);
    QTest::keyClick(&widget, Qt::Key_A);
    // Snapping goes down to the grid line before the tile, not to the nearest one: 375 is closer
    // to 480, yet becomes 240.
    EXPECT_EQ(value(tile, "Left"), "240");
    EXPECT_EQ(value(tile, "Top"), "240");
    QTest::keyClick(&widget, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(value(tile, "Top"), "0");

    // A key that moves nothing changes nothing.
    model().setDirty(false);
    // The tile lies on grid lines already, so the snap finds the same place and must not count as
    // a change.
    QTest::keyClick(&widget, Qt::Key_A);
    EXPECT_FALSE(page->Dirty());

    QTest::keyClick(&widget, Qt::Key_Delete);
    EXPECT_EQ(page->Children(), 0);
    EXPECT_TRUE(page->Dirty());
}

// After a clone no tile is selected, though the one cloned keeps the keys:
// Delete and the arrows act on a selected tile only, never on one that shows
// no frame.
TEST_F(MosaicInputTest, TheKeysActOnlyOnTheSelectedTile) {
    const std::string id = addParent(Qt::red, 64, 32);
    const int16_t source = addTile(id, "Left=300;Top=300");
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(source, Grip));
    page->ToolLeftSelect(7); // clone
    ASSERT_EQ(page->Children(), 2);
    ASSERT_EQ(page->CurrentTile(), -1);
    // Focus and selection are separate states, and this test needs them apart: the source has the
    // focus while no tile is current.
    ASSERT_EQ(canvas().FocusTile(), source);

    QTest::keyClick(&canvas(), Qt::Key_Delete);
    QTest::keyClick(&canvas(), Qt::Key_Right);
    EXPECT_EQ(page->Children(), 2);
    EXPECT_EQ(value(source, "Left"), "300");

    // The clone goes on top of the stack, so the last entry is the copy. Pressing it selects it,
    // and Delete then works again.
    const int16_t copy = model().TileStack().back();
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(copy, Grip));
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    EXPECT_EQ(page->Children(), 1);
    // The source's slot still holds an ID, so it was the copy that went.
    EXPECT_FALSE(model().TileSlots().at(static_cast<size_t>(source)).ID().empty());
}

// ---- Focus

TEST_F(MosaicInputTest, ATileOrParentThatLosesTheFocusStaysCurrent) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));
    // Unless the canvas has the focus first, moving the focus away would test nothing.
    ASSERT_TRUE(canvas().hasFocus());
    ASSERT_EQ(canvas().FocusTile(), tile);

    // Text1 is the slider's edit box. A user who types a size there takes the focus from the tile,
    // and the size is applied to a selected tile only, so the selection has to outlive the focus.
    control<Zbslider>("sldSize")->findChild<QLineEdit*>("Text1")->setFocus();

    EXPECT_EQ(page->CurrentTile(), tile);
    EXPECT_TRUE(canvas().FrameShown(tile));

    ZbpictureBox& parent = parentBox(0);
    QTest::mouseClick(&pictureArea(parent), Qt::LeftButton, {}, Grip);
    ASSERT_EQ(page->CurrentParent(), 0);
    control<Zbslider>("sldSize")->findChild<QLineEdit*>("Text1")->setFocus();
    EXPECT_EQ(page->CurrentParent(), 0);
    EXPECT_TRUE(parent.PictureSelected());
}

TEST_F(MosaicInputTest, DeletingTheFocusedTileOrParentLeavesNothingCurrent) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));
    QTest::keyClick(&canvas(), Qt::Key_Delete);
    EXPECT_EQ(page->CurrentTile(), -1);

    QTest::mouseClick(&pictureArea(parentBox(0)), Qt::LeftButton, {}, Grip);
    QTest::keyClick(&pictureArea(parentBox(0)), Qt::Key_Delete);
    // Parents gives the index of the last parent slot, so -1 means none is left and 0 means one.
    // Children is a plain count.
    EXPECT_EQ(page->Parents(), -1);
    EXPECT_EQ(page->CurrentParent(), -1);
}

// ---- Parents

TEST_F(MosaicInputTest, AParentIsMadeCurrentByAClickAndADoubleClickAddsATile) {
    addParent(Qt::red);
    addParent(Qt::blue);
    model().ShowChildren("000000");

    QTest::mouseClick(&pictureArea(parentBox(1)), Qt::LeftButton, {}, Grip);
    EXPECT_EQ(page->CurrentParent(), 1);
    EXPECT_FALSE(model().ParentSlots()[0].selected);

    // QTest sends ordinary presses as part of a double click. The count of one below shows that
    // they add no tile of their own.
    QTest::mouseDClick(&pictureArea(parentBox(1)), Qt::LeftButton, {}, Grip);
    EXPECT_EQ(page->Children(), 1);
    // Parent IDs count up from "000000", so this one ties the new tile to the second parent.
    EXPECT_EQ(model().TileSlots()[0].ID(), "000001");
}

// ---- Popup menus

TEST_F(MosaicInputTest, TheParentMenuOffersTheChildrenItemsOnlyForAParentWithTiles) {
    const std::string id = addParent(Qt::red);
    QWidget& area = pictureArea(parentBox(0));
    const char* childrenItems[] = {"mnuPPshow", "mnuPPreset", "mnuPPfront", "mnuPPback", "mnuPPdeleteChildren"};
    const char* alwaysItems[] = {"mnuPPnew", "mnuPPdelete", "mnuPPsendToGrid", "mnuPPsendToPresentation"};

    QTest::mouseClick(&area, Qt::RightButton, {}, Grip);
    EXPECT_THAT(popups, ElementsAre("mnuPopParent"));
    EXPECT_EQ(page->CurrentParent(), 0);
    for (const char* name : childrenItems)
        EXPECT_FALSE(action(*control<QMenu>("mnuPopParent"), name).isEnabled()) << name;
    for (const char* name : alwaysItems)
        EXPECT_TRUE(action(*control<QMenu>("mnuPopParent"), name).isEnabled()) << name;

    // The items are enabled or disabled when the menu is asked for, so the new tile shows in them
    // only after another right click.
    addTile(id);
    QTest::mouseClick(&area, Qt::RightButton, {}, Grip);
    for (const char* name : childrenItems)
        EXPECT_TRUE(action(*control<QMenu>("mnuPopParent"), name).isEnabled()) << name;

    // A modifier or the left button shows no menu.
    popups.clear();
    QTest::mouseClick(&area, Qt::RightButton, Qt::ShiftModifier, Grip);
    QTest::mouseClick(&area, Qt::LeftButton, {}, Grip);
    EXPECT_TRUE(popups.empty());
}

TEST_F(MosaicInputTest, TheTileAndCanvasMenusShowOnARightClickWithEveryItemEnabled) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id, "Top=150;Left=300"); // away from the canvas's corner

    QTest::mouseClick(&canvas(), Qt::RightButton, {}, onTile(tile, Grip));
    // The tile starts at (20, 10) and is 128 pixels wide and high at Size 100, so this point is
    // well clear of it and belongs to the bare canvas.
    QTest::mouseClick(control<MosaicCanvas>("picMain"), Qt::RightButton, {}, QPoint(300, 300));
    QTest::mouseClick(control<MosaicCanvas>("picMain"), Qt::RightButton, Qt::ControlModifier, QPoint(300, 300));
    EXPECT_THAT(popups, ElementsAre("mnuPopupChildren", "mnuPopupPicture"));
    // Each shows where the pointer was released.
    EXPECT_THAT(popupPlaces, ElementsAre(canvas().mapToGlobal(onTile(tile, Grip)),
                                         control<MosaicCanvas>("picMain")->mapToGlobal(QPoint(300, 300))));
    for (QMenu* menu : {control<QMenu>("mnuPopupChildren"), control<QMenu>("mnuPopupPicture")})
        for (QAction* item : menu->findChildren<QAction*>())
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
}

TEST_F(MosaicInputTest, MenuItemsActOnTheCurrentParentOrTileAndSendToRaisesTheEvents) {
    recordEvents();
    const std::string id = addParent(Qt::red);
    addParent(Qt::blue);
    // The click makes parent 0 current. The menu's items act on whichever parent is current, so
    // this has to come before they are triggered.
    QTest::mouseClick(&pictureArea(parentBox(0)), Qt::RightButton, {}, Grip);

    action(*control<QMenu>("mnuPopParent"), "mnuPPnew").trigger();
    action(*control<QMenu>("mnuPopParent"), "mnuPPnew").trigger();
    EXPECT_EQ(page->CurrentChildren(), 2);
    // Shown again, the menu offers the parent's tiles.
    QTest::mouseClick(&pictureArea(parentBox(0)), Qt::RightButton, {}, Grip);
    // The item was disabled when the menu first came up without tiles, and QAction::trigger does
    // nothing on a disabled action. That is why the menu is asked for a second time.
    action(*control<QMenu>("mnuPopParent"), "mnuPPshow").trigger();
    EXPECT_EQ(model().HighlightSlots().size(), 2u);

    // Both lie at the canvas's corner: the click reaches the one on top.
    const int16_t clicked = model().TileStack().back();
    QTest::mouseClick(&canvas(), Qt::RightButton, {}, onTile(clicked, Grip));
    action(*control<QMenu>("mnuPopupChildren"), "mnuChRotateClockwise").trigger();
    action(*control<QMenu>("mnuPopupChildren"), "mnuChHorizontal").trigger();
    EXPECT_EQ(value(clicked, "Rotate"), "90");
    EXPECT_EQ(value(clicked, "Flop"), "True");
    action(*control<QMenu>("mnuPopupChildren"), "mnuChBack").trigger();
    EXPECT_EQ(model().TileStack().front(), clicked);
    // The tile is still the current one after it was sent to the back, so it is deleted and not
    // the one now on top.
    action(*control<QMenu>("mnuPopupChildren"), "mnuChDelete").trigger();
    EXPECT_EQ(page->Children(), 1);

    action(*control<QMenu>("mnuPopParent"), "mnuPPdelete").trigger();
    // One parent is left, at index 0. The deleted parent took its remaining tile with it.
    EXPECT_EQ(page->Parents(), 0);
    EXPECT_EQ(page->Children(), 0);

    for (QMenu* menu :
         {control<QMenu>("mnuPopParent"), control<QMenu>("mnuPopupChildren"), control<QMenu>("mnuPopupPicture")})
        for (QAction* item : menu->findChildren<QAction*>())
            if (item->objectName().contains("SendTo") || item->objectName().contains("sendTo"))
                item->trigger();
    // Two events for each of the three menus, and no others: none of the commands above raised a
    // signal that recordEvents listens to.
    EXPECT_THAT(raised, ElementsAre("SendToGrid", "SendToPresentation", "SendToGrid", "SendToPresentation",
                                    "SendToGrid", "SendToPresentation"));
}

// ---- The size slider

TEST_F(MosaicInputTest, APressShowsTheTilesSizeWithoutRenderingIt) {
    const std::string id = addParent(Qt::red);
    // The slider runs from 10 to 800: 900 stops at 800, -40 loses its sign, and an empty value
    // gives the lower end.
    const struct {
        const char* size;
        int16_t shown;
    } cases[] = {{"50", 50}, {"900", 800}, {"-40", 40}, {"", 10}};
    for (const auto& c : cases) {
        const int16_t tile = addTile(id);
        // This only stores the value. The picture is not rendered again, so the tile still shows
        // at its first size.
        model().setTileValue(tile, "Size", c.size);
        server->reset();

        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));
        // A second is far beyond the rest the timer waits for, so a press that had started a
        // resize would be caught by the tick.
        advanceClock(1000);
        tickSizer();

        EXPECT_EQ(control<Zbslider>("sldSize")->Value(), c.shown) << c.size;
        EXPECT_FALSE(control<QTimer>("timSizer")->isActive());
        EXPECT_EQ(server->callsTo("imh08"), 0);
        // The value stays until the slider is moved.
        EXPECT_EQ(value(tile, "Size"), c.size);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicInputTest, ABurstOfSliderChangesRendersTheTileOnceAfterItRests) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(tile, Grip));
    model().setDirty(false);
    server->reset();

    // Five changes, 100 ms apart. Each starts the wait anew, so every tick in the loop finds only
    // 100 ms of rest and renders nothing.
    for (int16_t size = 110; size <= 150; size += 10) {
        control<Zbslider>("sldSize")->setValue(size);
        EXPECT_TRUE(control<QTimer>("timSizer")->isActive());
        advanceClock(100);
        tickSizer();
    }
    advanceClock(150); // 250 ms of rest: not yet
    tickSizer();
    EXPECT_EQ(server->callsTo("imh08"), 0);
    EXPECT_EQ(value(tile, "Size"), "100");

    // The rest has to exceed 250 ms: at 250 nothing happens, at 251 the last value, 150, is
    // rendered in a single call.
    advanceClock(1);
    tickSizer();
    EXPECT_FALSE(control<QTimer>("timSizer")->isActive());
    EXPECT_EQ(server->callsTo("imh08"), 1);
    EXPECT_EQ(value(tile, "Size"), "150");
    // The tile is 128 pixels wide at Size 100, and 128 * 1.5 = 192.
    EXPECT_EQ(canvas().ShownPlace(tile).width(), 192);
    EXPECT_TRUE(page->Dirty());
    // The timer only looks every 10 ms; the length of the rest is measured on the page's clock,
    // which the test moves.
    EXPECT_EQ(control<QTimer>("timSizer")->interval(), 10);
}

TEST_F(MosaicInputTest, TheSizeIsAppliedOnlyToASelectedTileWhoseSizeDiffers) {
    const std::string id = addParent(Qt::red);
    const int16_t tile = addTile(id);
    model().setDirty(false);
    server->reset();

    control<Zbslider>("sldSize")->setValue(200);
    page->ApplyTileSize(); // no tile selected
    model().setTileSelected(tile, true);
    control<Zbslider>("sldSize")->setValue(100);
    page->ApplyTileSize(); // its size already
    // Storing a value through the model does not mark the page as changed, so the Dirty check
    // below speaks for ApplyTileSize alone.
    model().setTileValue(tile, "Size", "");
    control<Zbslider>("sldSize")->setValue(200);
    page->ApplyTileSize(); // no Size value
    EXPECT_EQ(server->callsTo("imh08"), 0);
    EXPECT_FALSE(page->Dirty());

    // A rendering that fails keeps the tile and says why.
    model().setTileValue(tile, "Size", "100");
    // Calls are numbered from 1, so this is the next one to come. The slider still stands at 200
    // against a Size of 100, so the server really is asked.
    server->failingCall = server->calls.size() + 1; // the resize (the parent's picture is kept)
    page->ApplyTileSize();
    EXPECT_EQ(value(tile, "Size"), "100");
    EXPECT_THAT(errors, ElementsAre(10));
    EXPECT_THAT(reasons, ElementsAre(StartsWith("The tile cannot be shown: the image server cannot render it (")));
    EXPECT_FALSE(page->Dirty());
    // The slider shows the size the tile kept, and renders nothing more.
    EXPECT_EQ(control<Zbslider>("sldSize")->Value(), 100);
    // A change of the slider normally starts this timer, so putting the slider back to 100 must
    // not leave it running.
    EXPECT_FALSE(control<QTimer>("timSizer")->isActive());
}

TEST_F(MosaicInputTest, ShowChildrenDisablesTheSlider) {
    const std::string id = addParent(Qt::red);
    addTile(id);
    page->ShowChildren(id);
    EXPECT_FALSE(control<Zbslider>("sldSize")->isEnabled());
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, onTile(0, Grip));
    EXPECT_TRUE(control<Zbslider>("sldSize")->isEnabled());
}

// ---- The page's budget

TEST_F(MosaicInputTest, EveryWayToAddOrEnlargeATileIsRefusedPastThePixelsAnOpeningTakes) {
    // Tiles asking 16,046 pixels less than an opening takes: 63 of Size 800,
    // 63 of Size 100 (a new tile's) and 2 of Size 10.
    const std::string big = addParent(Qt::red);
    const std::string middle = addParent(Qt::green);
    const std::string small = addParent(Qt::blue);
    // (Each is added at Size 100 first.)
    const int16_t smallTile = addTile(small, "Size=10");
    addTile(small, "Size=10");
    for (int tile = 0; tile < 63; ++tile) {
        addTile(big, "Size=800");
        addTile(middle);
    }
    // Works in steps: this call fixes the slot and the item, the function it returns right-clicks
    // the parent to make it current and bring its items up to date, and the function returned by
    // that one triggers the item.
    const auto parentMenu = [this](int16_t slot, const char* item) {
        return [this, slot, item] {
            QTest::mouseClick(&pictureArea(parentBox(slot)), Qt::RightButton, {}, Grip);
            return [this, item] { action(*control<QMenu>("mnuPopParent"), item).trigger(); };
        };
    };
    // The tool bar's Clone needs a selected tile. The top one is of Size 100, so its copy asks
    // 16,384 pixels where 16,046 are free.
    const auto onTopTile = [this](std::function<void()> command) {
        return [this, command] {
            model().setTileSelected(model().TileStack().back(), true);
            return command;
        };
    };
    // Each case makes the current parent or tile, then gives the command.
    const struct {
        const char* what;
        std::function<std::function<void()>()> command;
    } cases[] = {
        {"New child from the parent's menu", parentMenu(1, "mnuPPnew")},
        {"Reset children from the parent's menu", parentMenu(2, "mnuPPreset")},
        {"a double click on the parent",
         [this] { return [this] { QTest::mouseDClick(&pictureArea(parentBox(1)), Qt::LeftButton, {}, Grip); }; }},
        {"Clone on the tool bar", onTopTile([this] { page->ToolLeftSelect(7); })},
        {"Clone from the tile's menu",
         [this] {
             QTest::mouseClick(&canvas(), Qt::RightButton, {}, onTile(model().TileStack().back(), Grip));
             return [this] { action(*control<QMenu>("mnuPopupChildren"), "mnuChClone").trigger(); };
         }},
        {"the size slider",
         [this, smallTile] {
             model().setTileSelected(smallTile, true);
             // Growing from Size 10 to 100 adds 16,384 - 169 = 16,215 pixels, 169 more than are
             // free.
             return [this] {
                 control<Zbslider>("sldSize")->setValue(100);
                 page->ApplyTileSize();
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        model().DeselectTiles();
        const std::function<void()> command = c.command();
        model().setDirty(false);
        errors.clear();
        // The state is recorded after the set-up, whose clicks may select or reorder tiles; from
        // here on the command must change nothing.
        std::vector<std::string> tilesBefore;
        for (const MosaicTile& tile : model().TileSlots())
            tilesBefore.push_back(tile.values().AllValues());
        const std::vector<int16_t> stackBefore = model().TileStack();

        command();

        // One refusal gives exactly one message, even for the double click with its several mouse
        // events.
        EXPECT_EQ(errors, std::vector<int16_t>{230});
        std::vector<std::string> tilesAfter;
        for (const MosaicTile& tile : model().TileSlots())
            tilesAfter.push_back(tile.values().AllValues());
        // The values of all the slots are compared, so a command that did half its work before
        // being refused would show here.
        EXPECT_EQ(tilesAfter, tilesBefore);
        EXPECT_EQ(model().TileStack(), stackBefore);
        EXPECT_EQ(page->Children(), 128);
        EXPECT_FALSE(page->Dirty());
    }
    // The slider, refused last, shows the tile's own size again, in its box
    // too, and renders nothing more.
    EXPECT_EQ(control<Zbslider>("sldSize")->Value(), 10);
    EXPECT_EQ(control<QLineEdit>("Text1")->text().trimmed(), "10");
    EXPECT_FALSE(control<QTimer>("timSizer")->isActive());
}

// ---- Layout

TEST_F(MosaicInputTest, TheLayoutFollowsThePagesSizeSkippingWhatCannotBeSet) {
    EXPECT_EQ(control<Zbslider>("sldSize")->geometry(), QRect(2, 6, 163, 48));
    EXPECT_EQ(control<Zbslider>("sldSize")->Caption(), "Size %");
    EXPECT_EQ(control<QGroupBox>("frTiles")->title(), "Parent tiles");
    EXPECT_TRUE(control<QGroupBox>("frTiles")->isAncestorOf(control<ZbscrollPanel>("ZbscrollPanel2")));
    model().MosaicSize(3000, 1500);
    // The canvas panel takes what lies right of 173, as in 900 - 173 = 727, at full height. The
    // frame is 70 lower than the page and the parents' panel 30 lower than the frame: 700, 630,
    // 600. The order matters, since the last case expects the sizes of the one before.
    const struct {
        QSize page;
        QRect canvasPanel;
        int frameHeight;
        int parentsPanelHeight;
    } cases[] = {
        {{900, 700}, {173, 0, 727, 700}, 630, 600},
        {{600, 400}, {173, 0, 427, 400}, 330, 300},
        // Too small: the steps that would need a negative size keep the
        // sizes before; the others go on.
        {{100, 50}, {173, 0, 427, 400}, 330, 300},
    };
    for (const auto& c : cases) {
        page->resize(c.page);
        EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel1")->geometry(), c.canvasPanel) << c.page.width();
        EXPECT_EQ(control<QGroupBox>("frTiles")->geometry(), QRect(2, 60, 163, c.frameHeight)) << c.page.width();
        EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel2")->geometry(), QRect(2, 14, 159, c.parentsPanelHeight))
            << c.page.width();
    }
    // The shadow lies behind the canvas.
    EXPECT_EQ(model().Shadow(), QRect(16, 16, 196, 96));
}

TEST_F(MosaicInputTest, TheLayoutIgnoresItselfWhileItRuns) {
    // Resizing the page while its canvas panel is laid out asks for a layout
    // within the layout.
    struct Resizer : QObject {
        Mosaic* page;
        bool done = false;
        bool eventFilter(QObject*, QEvent* event) override {
            // The flag limits this to one resize, made in the middle of the outer layout.
            if (event->type() == QEvent::Resize && !done) {
                done = true;
                page->resize(600, 400);
            }
            // The event goes on to the panel, which still handles its own resize.
            return false;
        }
    } resizer;
    resizer.page = page.get();
    control<ZbscrollPanel>("ZbscrollPanel1")->installEventFilter(&resizer);

    page->resize(800, 600);

    EXPECT_TRUE(resizer.done);
    // The canvas panel keeps what the outer layout gave it.
    EXPECT_EQ(control<ZbscrollPanel>("ZbscrollPanel1")->geometry(), QRect(173, 0, 627, 600));
    control<ZbscrollPanel>("ZbscrollPanel1")->removeEventFilter(&resizer);
}

} // namespace
