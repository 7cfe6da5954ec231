/*
 * Checks that the widgets of a mosaic's view keep up with its model. The tests change the model
 * through its commands and then look at the widgets, found by object name, for places, stacking,
 * captions and the pixels actually painted. Nothing tells the view to refresh in between, so every
 * check also proves that the model's change reached it. The fixture builds the page, then the view
 * on that page and the model, and takes them down in the reverse order.
 */
#include "mosaic/MosaicView.h"

#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/MosaicCanvas.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/NamedControl.h"
#include "widgets/ShapeControl.h"

#include <QImage>
#include <memory>
#include <set>

namespace {

// The model of the fixture shown by a view on a shown page: the parents'
// panel on the left, the canvas's panel on the right.
class MosaicViewTest : public mosaictest::MosaicTest {
protected:
    // The base fixture comes first because it supplies the model and the server the view is built
    // with. The panels can be placed only after the view exists, since the view puts them on the
    // page.
    void SetUp() override {
        MosaicTest::SetUp();
        page = std::make_unique<QWidget>();
        page->resize(900, 700);
        view = std::make_unique<MosaicView>(*page, *model, core::ImageServer(server));
        testsupport::control<ZbscrollPanel>(*page, "ZbscrollPanel2").setGeometry(0, 0, 200, 700);
        testsupport::control<ZbscrollPanel>(*page, "ZbscrollPanel1").setGeometry(210, 0, 690, 700);
        page->show();
    }
    // The view goes before the page and the model, because it was built on references to both.
    void TearDown() override {
        view.reset();
        page.reset();
        MosaicTest::TearDown();
    }

    // The view's widgets, reached by their object names.
    MosaicCanvas& canvasWidget() const { return testsupport::control<MosaicCanvas>(*page, "picMain"); }
    ZbpictureBox& box(int slot) const { return testsupport::control<ZbpictureBox>(*page, "picTile", slot); }
    // The colours the canvas shows along the top edge of the place.
    std::set<QRgb> topEdgeOf(const QRect& place) const {
        // Grabbing just the place makes row 0 of the image its top edge. A set keeps each colour
        // once, so a patterned frame line gives its two colours whatever its pattern.
        const QImage shown = canvasWidget().grab(place).toImage();
        std::set<QRgb> colours;
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, 0));
        return colours;
    }
    // How many members of the control array the view holds.
    template <typename W>
    int members(const char* name) const {
        // The members of a control array share one object name, so a search by name through all
        // levels of children counts them.
        return static_cast<int>(page->findChildren<W*>(QString::fromLatin1(name)).size());
    }

    // The tile elements on the canvas from the bottom up.
    std::vector<int16_t> tileStacking() const { return canvasWidget().Stacking(); }
    int stackingPlace(const QWidget& widget) const {
        // Qt keeps a widget's children in stacking order, with later ones lying above earlier
        // ones. The result can therefore be compared only between widgets with the same parent.
        return static_cast<int>(widget.parentWidget()->children().indexOf(const_cast<QWidget*>(&widget)));
    }

    std::unique_ptr<QWidget> page;
    std::unique_ptr<MosaicView> view;
};

TEST_F(MosaicViewTest, ParentsShowStackedWithTheirCaptions) {
    addParent(Qt::red, 64, 64);
    addParent(Qt::green, 64, 20);
    addParent(Qt::blue, 30, 60);
    model->AddTile("000001");

    ASSERT_EQ(members<ZbpictureBox>("picTile"), 3);
    EXPECT_EQ(box(0).y(), 5);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(box(slot).isVisible());
        EXPECT_TRUE(box(slot).isEnabled());
        EXPECT_EQ(box(slot).x(), box(0).x());
        EXPECT_EQ(box(slot).AllValues(), model->ParentSlots()[static_cast<size_t>(slot)].values.AllValues());
        if (slot > 0) {
            // The first box starts at 5 and each next one begins 5 pixels below the end of the one
            // above, so boxes of different heights neither overlap nor leave uneven gaps.
            EXPECT_EQ(box(slot).y(), box(slot - 1).y() + box(slot - 1).height() + 5);
        }
    }
    EXPECT_EQ(box(1).Caption(), "1 child");
    EXPECT_EQ(box(2).Caption(), "No children");
    EXPECT_TRUE(testsupport::control<ZbscrollPanel>(*page, "ZbscrollPanel2").isAncestorOf(&box(2)));

    // Removing the middle parent moves the blue one up from box 2 to box 1, but it keeps its ID
    // 000002: boxes are numbered by place, while IDs are not given out again to close the gap.
    model->DeleteParent("000001");
    ASSERT_EQ(members<ZbpictureBox>("picTile"), 2);
    EXPECT_EQ(box(1).Picture().image().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(box(1).Values("ID"), "000002");

    model->NewMosaic();
    // An empty mosaic still has one box. Member 0 of the control array stays, hidden, disabled and
    // without a picture.
    ASSERT_EQ(members<ZbpictureBox>("picTile"), 1);
    EXPECT_FALSE(box(0).isVisible());
    EXPECT_FALSE(box(0).isEnabled());
    EXPECT_TRUE(box(0).Picture().isEmpty());
}

// A parent's tiles, lying over and under another parent's, go to the front
// and back at once: the canvas stacks and paints them as the model does.
TEST_F(MosaicViewTest, ParentsTilesRestackOnTheCanvas) {
    const std::string red = addParent(Qt::red);
    const std::string blue = addParent(Qt::blue);
    // Red gets tiles 0, 2 and 4 and blue 1 and 3. Sending 3 to the back and 0 to the front then
    // mixes them further, so the commands do not start from neatly grouped tiles.
    for (const std::string& id : {red, blue, red, blue, red})
        addTile(id);
    model->TileToBack(3);
    model->TileToFront(0);
    const QPoint inside = tile(0).place.center();
    struct Case {
        void (MosaicModel::*command)(const std::string&);
        QColor shown;
    };
    // The front command comes twice, first from the mixed stack and then after red was at the
    // back, where every red tile has to pass the blue ones.
    for (const Case& c : {Case{&MosaicModel::ChildrenToFront, Qt::red}, Case{&MosaicModel::ChildrenToBack, Qt::blue},
                          Case{&MosaicModel::ChildrenToFront, Qt::red}}) {
        (model.get()->*c.command)(red);
        EXPECT_EQ(tileStacking(), model->TileStack());
        EXPECT_EQ(canvasWidget().TileAt(inside), model->TileStack().back());
        EXPECT_EQ(canvasWidget().grab().toImage().pixelColor(inside), c.shown);
    }
}

TEST_F(MosaicViewTest, TilesFollowTheModelOnTheCanvas) {
    const std::string id = addParent(Qt::red);
    addTile(id, "Top=150;Left=300");
    addTile(id, "Size=50");
    addTile(id, "Top=600;Left=600;Rotate=90");

    for (int16_t index = 0; index < 3; ++index)
        EXPECT_EQ(canvasWidget().ShownPlace(index), tile(index).place);
    EXPECT_EQ(tileStacking(), model->TileStack());
    // Each shows its picture where no later one lies over it: a point shows
    // (and a press there reaches) the topmost tile whose place holds it.
    const QImage shown = canvasWidget().grab().toImage();
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 200; x += 7) {
            int16_t topmost = -1;
            // The stack runs from the bottom up, so the last tile that holds the point is the
            // topmost, and -1 remains where there is none.
            for (const int16_t index : model->TileStack())
                if (tile(index).visible && tile(index).place.contains(x, y))
                    topmost = index;
            ASSERT_EQ(canvasWidget().TileAt({x, y}), topmost) << x << "," << y;
            // All the tiles are red, so the pixel only tells a tile from the bare canvas; which
            // tile it is comes from TileAt above.
            EXPECT_EQ(shown.pixelColor(x, y), topmost == -1
                                                  ? platform::gui::toQColor(platform::gui::SystemColorWindow)
                                                  : QColor(Qt::red))
                << x << "," << y;
        }

    model->TileToBack(2);
    model->TileToFront(0);
    // The stack starts as 0, 1, 2. Tile 2 to the back gives 2, 0, 1, and tile 0 to the front then
    // gives 2, 1, 0.
    EXPECT_EQ(tileStacking(), (std::vector<int16_t>{2, 1, 0}));
    EXPECT_EQ(model->TileStack(), tileStacking());

    model->setTileSelected(1, true);
    EXPECT_TRUE(canvasWidget().FrameShown(1));

    model->DeleteTile(1);
    // Deleting empties the tile's slot instead of removing it, so the indexes of the other tiles
    // stay valid.
    EXPECT_TRUE(canvasWidget().ShownPlace(1).isEmpty());
    EXPECT_FALSE(canvasWidget().FrameShown(1));
    EXPECT_FALSE(tile(1).enabled);
    EXPECT_FALSE(tile(1).selected);
    EXPECT_EQ(tile(1).values().AllValues(), "");
    EXPECT_EQ(canvasWidget().TileAt({2, 2}), -1);
}

TEST_F(MosaicViewTest, OverlaysLieOverTheParentsTilesUntilHidden) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue);
    addTile(a, "Top=150;Left=150");
    addTile(b, "Top=3000");
    addTile(a, "Top=900;Left=2400");
    addTile(a, "Size=40");

    model->ShowChildren(a);

    ASSERT_EQ(model->HighlightSlots().size(), 3u);
    // The frame's top line shows exactly these two colours. Any red among them would mean that the
    // tile shows through the frame.
    const std::set<QRgb> frame{platform::gui::toQColor(static_cast<int32_t>(0x8000000Du)).rgb(),
                               platform::gui::toQColor(platform::gui::SystemColorWindow).rgb()};
    // The parent named by a owns tiles 0, 2 and 3. Tile 1 belongs to b and gets no overlay, so
    // member numbers and tile indexes part ways from the second member on.
    const int16_t tiles[] = {0, 2, 3};
    for (int member = 0; member < 3; ++member) {
        const QRect covered = canvasWidget().ShownPlace(tiles[member]);
        EXPECT_EQ(model->HighlightSlots()[static_cast<size_t>(member)].place, covered);
        // Drawn over the tile, which shows inside it.
        EXPECT_EQ(topEdgeOf(covered), frame);
        EXPECT_EQ(canvasWidget().grab(covered).toImage().pixelColor(covered.width() / 2, covered.height() / 2),
                  QColor(Qt::red));
        // A press there still reaches the tile.
        EXPECT_EQ(canvasWidget().TileAt(covered.center()), tiles[member]);
    }

    model->HideHighlights();
    // One slot remains after hiding, so an empty list is not the sign that nothing is highlighted.
    // The red top edge below shows that the frame is gone from the canvas.
    ASSERT_EQ(model->HighlightSlots().size(), 1u);
    EXPECT_EQ(topEdgeOf(canvasWidget().ShownPlace(0)), std::set<QRgb>{QColor(Qt::red).rgb()});
}

TEST_F(MosaicViewTest, TheCanvasShowsItsDrawingWithItsShadowBehindIt) {
    model->setCanvasPlace({12, 12});
    model->MosaicSize(2400, 2400);
    // Giving the mosaic a size does not show the canvas; it appears once there is a parent.
    EXPECT_FALSE(canvasWidget().isVisible());
    addParent(Qt::red);
    model->setGridSize(16);
    model->setShowGrid(true);
    model->UpdateGrid();

    MosaicCanvas& canvas = canvasWidget();
    EXPECT_TRUE(canvas.isVisible());
    // 2400 twips at 15 to the pixel make 160 pixels.
    EXPECT_EQ(canvas.geometry(), QRect(12, 12, 160, 160));
    const QImage shown = canvas.grab().toImage();
    EXPECT_EQ(shown.pixelColor(16, 32), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(8, 8), platform::gui::toQColor(platform::gui::SystemColorWindow));

    const ShapeControl& shadow = testsupport::control<ShapeControl>(*page, "shpBack");
    EXPECT_TRUE(shadow.isVisible());
    // The shadow starts 8 pixels further right and down but is 4 pixels smaller, so it ends at 176
    // where the canvas ends at 172. A strip 4 pixels wide shows at the right and bottom.
    EXPECT_EQ(shadow.geometry(), QRect(20, 20, 156, 156));
    EXPECT_LT(stackingPlace(shadow), stackingPlace(canvas));
    EXPECT_EQ(shadow.FillColor(), static_cast<int32_t>(0x80000010u));
}

TEST_F(MosaicViewTest, AReadDocumentShowsEveryParentAndTile) {
    const std::string a = addParent(Qt::red);
    const std::string b = addParent(Qt::blue, 30, 60, true);
    for (const std::string& id : {a, b, b, a, a})
        model->AddTile(id);
    const std::string file = path("shown.vjMos");
    ASSERT_TRUE(model->SaveMosaic(file));
    // The page is given three other parents before the opening, so the view must drop a box and
    // replace the pictures, not just add to an empty panel.
    model->NewMosaic();
    addParent(Qt::green);
    addParent(Qt::yellow);
    addParent(Qt::cyan);

    ASSERT_TRUE(model->OpenMosaic(file));

    EXPECT_EQ(members<ZbpictureBox>("picTile"), 2);
    EXPECT_EQ(box(1).Caption(), "2 children");
    int shown = 0;
    for (size_t index = 0; index < model->TileSlots().size(); ++index)
        shown += canvasWidget().ShownPlace(static_cast<int16_t>(index)).isEmpty() ? 0 : 1;
    EXPECT_EQ(shown, 5);
    EXPECT_EQ(tileStacking(), model->TileStack());
}

} // namespace
