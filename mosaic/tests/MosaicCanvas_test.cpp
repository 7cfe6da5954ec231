// The tiles as the canvas shows them and hands on their input: each behaves
// as a control of its own would.
#include "mosaic/MosaicCanvas.h"
#include "mosaic/MosaicView.h"
#include "mosaic/TileIndex.h"
#include "mosaic/model/MosaicElements.h"
#include "mosaic/model/tests/MosaicFixture.h"
#include "platform/gui/ColorValue.h"
#include "testsupport/GiveUp.h"
#include "testsupport/ImageBytes.h"
#include "testsupport/NamedControl.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <set>

namespace {

// Drives a real canvas widget with synthetic mouse and key events and compares grabbed pixels,
// signals and model state with the expected result. The fixture puts a page, a view and one tile
// on the model and recording server of its base class. A test then changes the model or sends
// input, and reads the outcome from the canvas or back from the model. Places are in pixels, while
// model values and signal coordinates are in twips. The window must be active first, because the
// focus tests depend on it. The tile index is tested apart from any widget, against a plain scan.
QColor highlightColour() { return platform::gui::toQColor(static_cast<int32_t>(0x8000000Du)); }
QColor windowColour() { return platform::gui::toQColor(platform::gui::SystemColorWindow); }

// The frame: highlight-coloured dots with the light line between.
const std::set<QRgb> frameColours() { return {highlightColour().rgb(), windowColour().rgb()}; }
const std::set<QRgb> green() { return {QColor(Qt::green).rgb()}; }

// A shown, active page with the view of the fixture's model, holding one
// green tile of 40 x 30 pixels at (10, 10), and a text box to take the
// focus from it; 15 twips per pixel.
class MosaicCanvasTest : public mosaictest::MosaicTest {
protected:
    // The base class comes first, since the model and server used here are its own. A failed wait
    // at the end is fatal, so the test body does not run without an active window.
    void SetUp() override {
        MosaicTest::SetUp();
        page = std::make_unique<QWidget>();
        page->resize(600, 400);
        view = std::make_unique<MosaicView>(*page, *model, core::ImageServer(server));
        // The page starts as a bare widget, so the named panels can be found only once the view
        // has been built on it.
        testsupport::control<QWidget>(*page, "ZbscrollPanel1").setGeometry(0, 0, 600, 400);
        // The parents' panel, which these tests do not use, off the canvas.
        testsupport::control<QWidget>(*page, "ZbscrollPanel2").hide();
        other = new QLineEdit(page.get());
        other->move(500, 350);
        model->MosaicSize(4500, 3000);
        // Every imh08 call gets the same 40 x 30 picture whatever size it asks for, so the tests
        // can state the tile's place in plain numbers. It is set before the tile is added.
        server->respond = [](const auto& call) {
            return call.method == "imh08" ? testsupport::imageBytes("BMP", testsupport::solidImage(40, 30, Qt::green))
                                          : testsupport::qtServerAnswer(call);
        };
        // 150 twips at 15 to the pixel put the tile at pixel 10 both ways.
        tileIndex = addTile(addParent(Qt::green, 40, 30), "Top=150;Left=150");
        page->show();
        page->activateWindow();
        // Qt gives a widget the keyboard focus only in an active window; without this wait the
        // focus checks would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get(), testsupport::GiveUpMs));
    }
    void TearDown() override {
        // The view was built on references to the page and the model, so it goes before the page
        // and before the base class's own clean-up.
        view.reset();
        page.reset();
        MosaicTest::TearDown();
    }

    MosaicCanvas& canvas() const { return testsupport::control<MosaicCanvas>(*page, "picMain"); }
    // Turns a pixel within the tile into one on the canvas: (4, 4) becomes (14, 14) while the tile
    // is at (10, 10). The place is asked for afresh on each call, so it follows a tile that has
    // moved.
    QPoint at(QPoint within) const { return canvas().ShownPlace(tileIndex).topLeft() + within; }
    // The colours the tile shows along its top edge.
    std::set<QRgb> topEdge() const {
        // Only the tile's own rectangle is grabbed, so row 0 of the image is the tile's top edge.
        // The set drops repeats: a dotted frame gives two colours wherever its dots begin, and a
        // bare edge gives one.
        const QImage shown = canvas().grab(canvas().ShownPlace(tileIndex)).toImage();
        std::set<QRgb> colours;
        for (int x = 0; x < shown.width(); ++x)
            colours.insert(shown.pixel(x, 0));
        return colours;
    }

    std::unique_ptr<QWidget> page;
    std::unique_ptr<MosaicView> view;
    QLineEdit* other = nullptr;
    int16_t tileIndex = -1;
};

TEST_F(MosaicCanvasTest, TheTileTakesThePicturesSize) {
    EXPECT_DOUBLE_EQ(TileExtentTwips(2000), 1134);
    const platform::gui::Picture picture(testsupport::solidImage(128, 64, Qt::red));
    // The same picture with 15 by 15 and then 12 by 20 twips per pixel: the size in pixels stays
    // the picture's own.
    EXPECT_EQ(TilePixelSize(picture, {15, 15}), QSize(128, 64));
    EXPECT_EQ(TilePixelSize(picture, {12, 20}), QSize(128, 64));
    EXPECT_EQ(canvas().ShownPlace(tileIndex), QRect(10, 10, 40, 30));
}

TEST_F(MosaicCanvasTest, SelectedShowsTheFrameAndLosingTheFocusHidesItAlone) {
    EXPECT_FALSE(canvas().FrameShown(tileIndex));
    EXPECT_EQ(topEdge(), green());

    // Selecting through the model is enough to show the frame; the canvas has had no click yet.
    // The pixel at (20, 15), the middle of the tile, stays green because the frame covers only the
    // edge.
    model->setTileSelected(tileIndex, true);
    EXPECT_TRUE(canvas().FrameShown(tileIndex));
    EXPECT_EQ(topEdge(), frameColours());
    EXPECT_EQ(canvas().grab(canvas().ShownPlace(tileIndex)).toImage().pixelColor(20, 15), QColor(Qt::green));

    // Declared before the listening object and so destroyed after it: the connection ends while
    // the counter still exists, and a focus change during the clean-up cannot reach a dead local.
    int lostFocus = 0;
    const QObject listening; // the connection goes with it
    QObject::connect(&canvas(), &MosaicCanvas::TileLostFocus, &listening, [&](int16_t index) {
        EXPECT_EQ(index, tileIndex);
        EXPECT_FALSE(canvas().FrameShown(index)); // hidden first
        ++lostFocus;
    });
    // The canvas must hold the focus before it can lose it. The later setFocus delivers the loss
    // at once, so the count can be read without turning the event loop.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at({4, 4}));
    ASSERT_TRUE(canvas().hasFocus());
    other->setFocus();
    EXPECT_EQ(lostFocus, 1);
    EXPECT_FALSE(canvas().FrameShown(tileIndex));
    // Frame and selection are separate states: losing the focus clears the frame, while the model
    // still has the tile selected.
    EXPECT_TRUE(tile(tileIndex).selected);
    EXPECT_EQ(topEdge(), green());
}

TEST_F(MosaicCanvasTest, APressShowsTheFrameWithoutSelectingAndAPressOnAnotherTakesTheFocus) {
    bool shownAtMouseDown = false;
    QObject::connect(&canvas(), &MosaicCanvas::TileMouseDown, [&](int16_t index, int16_t&, int16_t&, float&, float&) {
        // Read inside the handler, because the frame has to be up by the time the host hears of
        // the press, not merely after it.
        shownAtMouseDown = canvas().FrameShown(index);
    });
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, at({4, 2}));
    EXPECT_TRUE(shownAtMouseDown);
    EXPECT_FALSE(tile(tileIndex).selected);
    QTest::mouseRelease(&canvas(), Qt::LeftButton, {}, at({4, 2}));
    EXPECT_EQ(canvas().FocusTile(), tileIndex);

    // A second tile pressed takes the focus: the first hides its frame.
    const int16_t second = addTile(tile(tileIndex).ID(), "Top=1500;Left=1500");
    // Collects indexes rather than a count, so that a loss reported for the newly pressed tile, or
    // reported twice, would also fail.
    std::vector<int16_t> lost;
    const QObject listening;
    QObject::connect(&canvas(), &MosaicCanvas::TileLostFocus, &listening,
                     [&](int16_t index) { lost.push_back(index); });
    // 1500 twips put the second tile at pixel (100, 100), clear of the first, which ends at (49,
    // 39). Its centre therefore hits that tile alone.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, canvas().ShownPlace(second).center());
    EXPECT_EQ(lost, std::vector<int16_t>{tileIndex});
    EXPECT_FALSE(canvas().FrameShown(tileIndex));
    EXPECT_EQ(canvas().FocusTile(), second);
}

TEST_F(MosaicCanvasTest, ADeletedTileLosesItsSelectionAndFrameAndTakesNoInput) {
    // The tile is both selected and focused before it is deleted, so the deletion has to undo
    // both. Its entry can still be read by the same index afterwards.
    model->setTileSelected(tileIndex, true);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at({4, 4}));
    model->DeleteTile(tileIndex);
    EXPECT_FALSE(tile(tileIndex).enabled);
    EXPECT_FALSE(tile(tileIndex).selected);
    EXPECT_FALSE(canvas().FrameShown(tileIndex));
    EXPECT_EQ(canvas().FocusTile(), -1);
    int events = 0;
    QObject::connect(&canvas(), &MosaicCanvas::TileMouseDown, [&] { ++events; });
    QObject::connect(&canvas(), &MosaicCanvas::TileKeyDown, [&] { ++events; });
    // A fixed point inside the tile's former place, 10 to 49 across and 10 to 39 down, so the test
    // does not ask a deleted tile where it is. The key then checks that no tile is left to receive
    // it.
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, QPoint(20, 20));
    QTest::keyClick(&canvas(), Qt::Key_Left);
    EXPECT_EQ(events, 0);
}

TEST_F(MosaicCanvasTest, InputReachesTheHostAsTheTilesEventsInTwips) {
    std::vector<std::string> events;
    // Makes a handler that writes the event's name, tile index, button, shift state and position
    // as one string. It keeps a reference to the list, so the strings of all handlers land there
    // in the order the signals came.
    const auto mouse = [&](const char* name) {
        return [&events, name](int16_t index, int16_t& button, int16_t& shift, float& x, float& y) {
            events.push_back(std::string(name) + std::to_string(index) + "(" + std::to_string(button) + "," +
                             std::to_string(shift) + "," + std::to_string(int(x)) + "," + std::to_string(int(y)) +
                             ")");
        };
    };
    MosaicCanvas* c = &canvas();
    QObject::connect(c, &MosaicCanvas::TileMouseDown, mouse("MouseDown"));
    QObject::connect(c, &MosaicCanvas::TileMouseUp, mouse("MouseUp"));
    QObject::connect(c, &MosaicCanvas::TileClick, [&](int16_t i) { events.push_back("Click" + std::to_string(i)); });
    QObject::connect(c, &MosaicCanvas::TileDblClick,
                     [&](int16_t i) { events.push_back("DblClick" + std::to_string(i)); });
    QObject::connect(c, &MosaicCanvas::TileKeyDown, [&](int16_t i, int16_t& code, int16_t& shift) {
        events.push_back("KeyDown" + std::to_string(i) + "(" + std::to_string(code) + "," + std::to_string(shift) +
                         ")");
    });
    QObject::connect(c, &MosaicCanvas::TileKeyPress, [&](int16_t i, int16_t& ascii) {
        events.push_back("KeyPress" + std::to_string(i) + "(" + std::to_string(ascii) + ")");
    });
    QObject::connect(c, &MosaicCanvas::TileKeyUp, [&](int16_t i, int16_t& code, int16_t&) {
        events.push_back("KeyUp" + std::to_string(i) + "(" + std::to_string(code) + ")");
    });
    // The canvas's own signal is recorded in the same list, which also shows that a release over a
    // tile does not raise it.
    QObject::connect(c, &MosaicCanvas::MouseUp, [&](int16_t& button, int16_t&, float& x, float& y) {
        events.push_back("CanvasMouseUp(" + std::to_string(button) + "," + std::to_string(int(x)) + "," +
                         std::to_string(int(y)) + ")");
    });

    // Positions count from the tile's corner, not the canvas's: (4, 2) becomes 60, 30 twips at 15
    // to the pixel. The right button is 2, the left 1, and Shift is 1.
    QTest::mouseClick(c, Qt::RightButton, Qt::ShiftModifier, at({4, 2}));
    QTest::mouseClick(c, Qt::LeftButton, {}, at({1, 1}));
    // The double-click event stands in for the second press and gives DblClick without another
    // MouseDown or Click. It brings no release of its own, so the next line sends one, which gives
    // MouseUp alone.
    QTest::mouseDClick(c, Qt::LeftButton, {}, at({1, 1}));
    QTest::mouseRelease(c, Qt::LeftButton, {}, at({1, 1}));
    // The clicks left the focus on the tile, so the keys go there. The arrow gives no KeyPress;
    // the letter gives key code 65 and, without Shift, character 97 between its down and up.
    QTest::keyClick(c, Qt::Key_Left);
    QTest::keyClick(c, Qt::Key_A);
    QTest::mouseClick(c, Qt::RightButton, {}, QPoint(200, 100)); // the bare canvas

    const std::string i = std::to_string(tileIndex);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "MouseDown" + i + "(2,1,60,30)", "MouseUp" + i + "(2,1,60,30)", "Click" + i, // a click
                          "MouseDown" + i + "(1,0,15,15)", "MouseUp" + i + "(1,0,15,15)", "Click" + i, // a double
                          "DblClick" + i, "MouseUp" + i + "(1,0,15,15)",                               // click
                          "KeyDown" + i + "(37,0)", "KeyUp" + i + "(37)",                              // an arrow
                          "KeyDown" + i + "(65,0)", "KeyPress" + i + "(97)", "KeyUp" + i + "(65)",     // a letter
                          "CanvasMouseUp(2,3000,1500)",
                      }));
}

TEST_F(MosaicCanvasTest, AMoveWithoutAButtonGoesToTheTileUnderThePointer) {
    std::vector<int16_t> moved;
    QObject::connect(&canvas(), &MosaicCanvas::TileMouseMove,
                     [&](int16_t index, int16_t& button, int16_t&, float&, float&) {
                         EXPECT_EQ(button, 0);
                         moved.push_back(index);
                     });
    // The first point lies on the tile and the second on no tile, so just one move may be
    // reported.
    for (const QPoint point : {at({5, 5}), QPoint(300, 300)}) {
        // Built by hand with no button changed and none held, and sent straight to the canvas, so
        // the real pointer plays no part.
        QMouseEvent move(QEvent::MouseMove, point, canvas().mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&canvas(), &move);
    }
    EXPECT_EQ(moved, std::vector<int16_t>{tileIndex});
}

// What the canvas paints of what it was asked to paint so far.
QRegion repainted(QWidget& canvas) {
    class Recorder : public QObject {
    public:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(event)->region();
            // False lets the event go on to the canvas, which still paints as usual while its
            // regions are added up.
            return false;
        }
        QRegion region;
    } recorder;
    canvas.installEventFilter(&recorder);
    // Runs the paints still owed, so a call also clears them and the next one reports only later
    // changes.
    QCoreApplication::processEvents();
    canvas.removeEventFilter(&recorder);
    return recorder.region;
}

// The points along the edges of the place.
std::vector<QPoint> edgesOf(const QRect& place) {
    // QRect's right and bottom are the last pixels inside it, hence the inclusive loops. A 40 x 30
    // place gives 140 points with the corners listed twice, which does no harm to a caller that
    // puts the colours in a set.
    std::vector<QPoint> points;
    for (int x = place.left(); x <= place.right(); ++x)
        points.insert(points.end(), {QPoint(x, place.top()), QPoint(x, place.bottom())});
    for (int y = place.top(); y <= place.bottom(); ++y)
        points.insert(points.end(), {QPoint(place.left(), y), QPoint(place.right(), y)});
    return points;
}

TEST_F(MosaicCanvasTest, TheFrameFollowsTheTileAsItsSizeChanges) {
    server->respond = testsupport::qtServerAnswer; // the 40 x 30 parent fitted into the tile's square
    model->setTileSelected(tileIndex, true);
    // Throws away the paints owed for the selection, so the first change is judged by its own
    // repainting.
    repainted(canvas());
    // Returns the step instead of running it, so the table can hold it beside the reset. A failed
    // assertion in it leaves only that step, and the size check in the loop then still runs.
    const auto resize = [this](const char* size) {
        return [this, size] {
            model->setTileValue(tileIndex, "Size", size);
            ASSERT_TRUE(model->RenderTile(tileIndex));
        };
    };
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"larger", resize("50")},
        {"smaller", resize("25")},
        {"larger again", resize("150")},
        // Changed once, with its parent's other tiles: the overlay that
        // shows the parent's tiles frames it.
        {"reset", [this] { model->ResetChildren(tile(tileIndex).ID()); }},
    };
    QRect before = canvas().ShownPlace(tileIndex);
    for (const auto& c : changes) {
        c.apply();
        const QRect place = canvas().ShownPlace(tileIndex);
        // A change that left the size alone would prove nothing about the frame. When the tile
        // shrinks, the strip it gave up must be repainted as well, or the old frame would stay
        // there.
        ASSERT_NE(place.size(), before.size()) << c.change;
        // Painted again where the frame was and where it is now,
        EXPECT_TRUE(QRegion(before.united(place)).subtracted(repainted(canvas())).isEmpty()) << c.change;
        // along the tile's edges as they are now.
        const QImage shown = canvas().grab().toImage();
        // Every edge pixel goes into the set, so a single one showing the picture or the
        // background would add a colour and fail.
        std::set<QRgb> frame;
        for (const QPoint point : edgesOf(place))
            frame.insert(shown.pixel(point));
        EXPECT_EQ(frame, frameColours()) << c.change;
        before = place;
    }
}

// A tile never shows without a picture: a rendering that gives none leaves
// the tile its picture, and with it its size, where it shows and takes
// presses.
TEST_F(MosaicCanvasTest, ARenderingWithoutAPictureKeepsTheTilesPictureAndSize) {
    const QRect place = canvas().ShownPlace(tileIndex);
    // The cache key names the image's data, so an equal key means the tile still holds the same
    // picture, not another that looks like it.
    const qint64 picture = tile(tileIndex).picture.image().cacheKey();
    server->respond = [](const auto& call) {
        return call.method == "imh08" ? std::string("not a picture") : testsupport::qtServerAnswer(call);
    };
    // The new size is stored before the rendering fails, so the place checked below must come from
    // the picture and not from this value.
    model->setTileValue(tileIndex, "Size", "50");
    EXPECT_FALSE(model->RenderTile(tileIndex));
    EXPECT_EQ(tile(tileIndex).picture.image().cacheKey(), picture);
    EXPECT_EQ(canvas().ShownPlace(tileIndex), place);
    // The bottom right pixel is the last one inside the tile, at (49, 39), and the first to go if
    // the tile shrank.
    EXPECT_EQ(canvas().grab().toImage().pixelColor(place.bottomRight()), QColor(Qt::green));
    EXPECT_EQ(canvas().TileAt(place.bottomRight()), tileIndex);
}

// Disabling what holds the canvas (a busy page) leaves each tile's own
// enabled state: the tiles take input again once it is enabled.
TEST_F(MosaicCanvasTest, ADisabledContainerLeavesATilesOwnEnabledState) {
    int pressed = 0;
    QObject::connect(&canvas(), &MosaicCanvas::TileMouseDown, [&] { ++pressed; });
    // Qt disables the canvas along with the page and delivers it no mouse input. The tile's
    // enabled flag is the model's and stays true throughout.
    page->setEnabled(false);
    EXPECT_TRUE(tile(tileIndex).enabled);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at({4, 4}));
    EXPECT_EQ(pressed, 0);

    page->setEnabled(true);
    EXPECT_TRUE(tile(tileIndex).enabled);
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at({4, 4}));
    EXPECT_EQ(pressed, 1);
}

TEST_F(MosaicCanvasTest, TheTilesValuesLiveInAStoreOfTheirOwn) {
    MosaicTile tile;
    tile.setAllValues("Size=150;Rotate=90;Flip=True;Flop=False;ID=000001");
    // Names are matched without regard to case: the value was stored under Size.
    EXPECT_EQ(tile.values().Values("size"), "150");
    EXPECT_EQ(tile.ID(), "000001");
    // The image values come in a fixed order and leave out the ID, whatever order they were stored
    // in. The full list below is sorted by name instead.
    EXPECT_EQ(TileImageValues(tile.values()), "Rotate=90;Size=150;Flip=True;Flop=False");
    tile.setValues("Top", "240");
    EXPECT_EQ(tile.values().AllValues(), "Flip=True;Flop=False;ID=000001;Rotate=90;Size=150;Top=240");
    tile.ResetValues();
    EXPECT_EQ(tile.values().AllValues(), "");
    EXPECT_EQ(tile.ID(), "");
    // Missing values still appear by name with nothing after the equals sign, so the string keeps
    // its four parts.
    EXPECT_EQ(TileImageValues(tile.values()), "Rotate=;Size=;Flip=;Flop=");
}

// The index gives what looking at every tile would, however the tiles move,
// hide and come back.
TEST(TileIndex, FindsTheTilesInAnAreaAsAScanOfEveryTileWould) {
    constexpr int Tiles = 600;
    const QSize canvas(1000, 700);
    std::vector<QRect> places(Tiles);
    // A fixed seed makes a failing round come up again on the next run.
    std::mt19937 random(11);
    const auto anywhere = [&] {
        // The ranges reach past the canvas on every side, so tiles may lie partly or wholly
        // outside it.
        std::uniform_int_distribution<int> x(-200, 1100), y(-200, 800), side(1, 300);
        return QRect(x(random), y(random), side(random), side(random));
    };
    for (QRect& place : places)
        place = anywhere();
    // The index asks for places through this callback, which reads the test's own list. The list
    // is filled before the reset, and each later change is followed by a call to placed.
    TileIndex index([&](int16_t tile) { return places[static_cast<size_t>(tile)]; });
    index.reset(canvas, Tiles);
    for (int round = 0; round < 4000; ++round) {
        const auto tile = static_cast<int16_t>(random() % Tiles);
        // Moved a little (a drag), far, or hidden.
        switch (random() % 3) {
        // The remainder runs from 0 to 8, so a drag moves the tile by -4 to 4 pixels each way.
        case 0: places[static_cast<size_t>(tile)].translate(int(random() % 9) - 4, int(random() % 9) - 4); break;
        case 1: places[static_cast<size_t>(tile)] = anywhere(); break;
        // A null rectangle intersects nothing, so the scan below leaves a hidden tile out.
        default: places[static_cast<size_t>(tile)] = QRect(); break;
        }
        index.placed(tile);
        // Comparing in one round of a hundred lets many moves pile up between the 40 comparisons.
        if (round % 100 != 0)
            continue;
        const QRect area = anywhere();
        std::vector<int16_t> found = index.tilesIn(area);
        // The order of the result is not part of the check. A tile found twice would stay twice
        // after sorting and fail it.
        std::sort(found.begin(), found.end());
        // The scan clips the area to the canvas first: a tile that meets the area only beyond the
        // canvas's edge is not expected.
        std::vector<int16_t> expected;
        for (int t = 0; t < Tiles; ++t)
            if (places[static_cast<size_t>(t)].intersects(area.intersected(QRect(QPoint(0, 0), canvas))))
                expected.push_back(static_cast<int16_t>(t));
        ASSERT_EQ(found, expected) << "round " << round;
    }
}

} // namespace
