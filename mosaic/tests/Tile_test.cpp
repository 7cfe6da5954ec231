/*
 * Tests Tile and Highlight as real widgets in a shown window, by what they paint, signal and
 * store. The fixture sets 15 twips per pixel, builds the host and waits until it is active,
 * because focus has to move between the tile and the text box. The frame is checked in two ways:
 * frameShown() asks the outline widgets whether they are shown, and topEdge() grabs the tile and
 * collects the colours along its first pixel row. The Highlight test applies the same colour check
 * to a grab of the host.
 */
#include "mosaic/Highlight.h"
#include "mosaic/Tile.h"
#include "mosaic/model/MosaicElements.h"
#include "platform/gui/ColorValue.h"
#include "platform/gui/Screen.h"
#include "testsupport/ImageBytes.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

QColor highlightColour() { return platform::gui::toQColor(static_cast<int32_t>(0x8000000Du)); }
QColor windowColour() { return platform::gui::toQColor(platform::gui::SystemColorWindow); }

// A set forgets order and number, so the result does not depend on where the frame's pattern
// starts. Comparing it for equality still demands that each expected colour occurs and no other
// does.
std::set<QRgb> topEdgeOf(const QImage& image) {
    std::set<QRgb> colours;
    for (int x = 0; x < image.width(); ++x)
        colours.insert(image.pixel(x, 0));
    return colours;
}

// The frame: highlight-coloured dots or dashes with the light line between.
const std::set<QRgb> frameColours() { return {highlightColour().rgb(), windowColour().rgb()}; }
const std::set<QRgb> green() { return {QColor(Qt::green).rgb()}; }

// A shown, active host holding one tile with a green picture of 40 x 30
// pixels, and a text box to take the focus from it; 15 twips per pixel.
class TileTest : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        host = std::make_unique<QWidget>();
        host->resize(300, 200);
        tile = new Tile(host.get());
        tile->move(10, 10);
        tile->setPicture(platform::gui::Picture(testsupport::solidImage(40, 30, Qt::green)));
        other = new QLineEdit(host.get());
        other->move(200, 150);
        host->show();
        host->activateWindow();
        // A window that does not become active in time ends the set-up with a fatal failure, and
        // googletest then skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    void TearDown() override {
        host.reset();
        platform::gui::setTwipsPerPixel(0);
    }

    // isVisibleTo(tile) answers for the outline itself, whether or not the tile is on screen. The
    // bottom outline must agree with the top one, so a frame shown by halves fails the test that
    // asked.
    bool frameShown() const {
        const bool top = tile->findChild<QWidget*>("shpTop")->isVisibleTo(tile);
        EXPECT_EQ(tile->findChild<QWidget*>("shpBottom")->isVisibleTo(tile), top);
        return top;
    }
    // The colours the tile shows along its top edge.
    std::set<QRgb> topEdge() const { return topEdgeOf(tile->grab().toImage()); }

    std::unique_ptr<QWidget> host;
    // The tile and the text box are Qt children of host, which deletes them; both pointers are
    // dangling after host.reset().
    Tile* tile = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(TileTest, TheTileTakesThePicturesSize) {
    EXPECT_DOUBLE_EQ(TileExtentTwips(2000), 1134);
    EXPECT_EQ(tile->size(), QSize(40, 30));
    tile->setPicture(platform::gui::Picture(testsupport::solidImage(128, 64, Qt::red)));
    EXPECT_EQ(tile->size(), QSize(128, 64));
    // An empty picture clears the old one but leaves the tile at the last size, 128 x 64.
    tile->setPicture({});
    EXPECT_TRUE(tile->Picture().isEmpty());
    EXPECT_EQ(tile->size(), QSize(128, 64));
    // The outlines follow every size change.
    tile->resize(50, 20);
    // shpTop covers the tile's whole rectangle, not a strip along its upper edge.
    EXPECT_EQ(tile->findChild<QWidget*>("shpTop")->geometry(), QRect(0, 0, 50, 20));
}

TEST_F(TileTest, SelectedShowsTheFrameAndLosingTheFocusHidesItAlone) {
    EXPECT_FALSE(frameShown());
    EXPECT_EQ(topEdge(), green());

    tile->setSelected(true);
    EXPECT_TRUE(frameShown());
    EXPECT_EQ(topEdge(), frameColours());
    // The middle of the 40 x 30 picture stays green: the frame is an outline and does not fill the
    // tile.
    EXPECT_EQ(tile->grab().toImage().pixelColor(20, 15), QColor(Qt::green));

    // The tile must hold the focus first, or the text box would take nothing from it. Losing it
    // hides the frame while Selected() stays true, so the two are separate states.
    tile->setFocus();
    other->setFocus();
    EXPECT_FALSE(frameShown());
    EXPECT_TRUE(tile->Selected());
    EXPECT_EQ(topEdge(), green());
}

TEST_F(TileTest, APressShowsTheFrameWithoutSelecting) {
    bool shownAtMouseDown = false;
    // The frame is looked at inside the handler, because a check after the press could not tell
    // whether it was up before MouseDown was emitted.
    QObject::connect(tile, &Tile::MouseDown,
                     [&](int16_t&, int16_t&, float&, float&) { shownAtMouseDown = frameShown(); });
    QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(4, 2));
    EXPECT_TRUE(shownAtMouseDown);
    EXPECT_FALSE(tile->Selected());
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(4, 2));
}

TEST_F(TileTest, DisablingASelectedTileDeselectsIt) {
    tile->setSelected(true);
    tile->setEnabled(false);
    EXPECT_FALSE(tile->Enabled());
    EXPECT_FALSE(tile->Selected());
    EXPECT_FALSE(frameShown());
    // Its own state, not its container's.
    tile->setEnabled(true);
    // Qt disables children along with their parent, so the widget's isEnabled() would be false
    // here; Enabled() must still report what was set on the tile.
    host->setEnabled(false);
    EXPECT_TRUE(tile->Enabled());
    host->setEnabled(true);
}

// Positions arrive in twips: pixel (4, 2) gives 60, 30 and (1, 1) gives 15, 15. Button 1 is left
// and 2 is right, and a held Shift gives 1. mouseDClick adds just DblClick, and the release after
// it brings a MouseUp with no second Click. The arrow gives no KeyPress; the letter gives key code
// 65 but character 97, a lower-case a.
TEST_F(TileTest, InputReachesTheHostAsEventsInTwips) {
    std::vector<std::string> events;
    const auto mouse = [&](const char* name) {
        return [&events, name](int16_t& button, int16_t& shift, float& x, float& y) {
            events.push_back(std::string(name) + "(" + std::to_string(button) + "," + std::to_string(shift) + "," +
                             std::to_string(int(x)) + "," + std::to_string(int(y)) + ")");
        };
    };
    QObject::connect(tile, &Tile::MouseDown, mouse("MouseDown"));
    QObject::connect(tile, &Tile::MouseUp, mouse("MouseUp"));
    QObject::connect(tile, &Tile::Click, [&] { events.push_back("Click"); });
    QObject::connect(tile, &Tile::DblClick, [&] { events.push_back("DblClick"); });
    QObject::connect(tile, &Tile::KeyDown, [&](int16_t& code, int16_t& shift) {
        events.push_back("KeyDown(" + std::to_string(code) + "," + std::to_string(shift) + ")");
    });
    QObject::connect(tile, &Tile::KeyPress,
                     [&](int16_t& ascii) { events.push_back("KeyPress(" + std::to_string(ascii) + ")"); });
    QObject::connect(tile, &Tile::KeyUp,
                     [&](int16_t& code, int16_t&) { events.push_back("KeyUp(" + std::to_string(code) + ")"); });

    QTest::mouseClick(tile, Qt::RightButton, Qt::ShiftModifier, QPoint(4, 2));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseDClick(tile, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(1, 1));
    tile->setFocus();
    QTest::keyClick(tile, Qt::Key_Left);
    QTest::keyClick(tile, Qt::Key_A);

    EXPECT_EQ(events, (std::vector<std::string>{
                          "MouseDown(2,1,60,30)", "MouseUp(2,1,60,30)", "Click",             // a click
                          "MouseDown(1,0,15,15)", "MouseUp(1,0,15,15)", "Click", "DblClick", // a double click
                          "MouseUp(1,0,15,15)",                                              //
                          "KeyDown(37,0)", "KeyUp(37)",                                      // an arrow
                          "KeyDown(65,0)", "KeyPress(97)", "KeyUp(65)",                      // a letter
                      }));
}

TEST_F(TileTest, ValuesLiveInTheTilesOwnStore) {
    tile->setAllValues("Size=150;Rotate=90;Flip=True;Flop=False;ID=000001");
    // The name is found regardless of case: it was stored as Size.
    EXPECT_EQ(tile->Values("size"), "150");
    // ImageValues lists its four names in an order of its own and leaves out ID, while AllValues
    // below is sorted by name.
    EXPECT_EQ(tile->ImageValues(), "Rotate=90;Size=150;Flip=True;Flop=False");
    tile->setValues("Top", "240");
    EXPECT_EQ(tile->AllValues(), "Flip=True;Flop=False;ID=000001;Rotate=90;Size=150;Top=240");
    tile->ResetValues();
    EXPECT_EQ(tile->AllValues(), "");
    // After a reset the four names are still listed, with nothing after the equals sign.
    EXPECT_EQ(tile->ImageValues(), "Rotate=;Size=;Flip=;Flop=");
}

TEST_F(TileTest, AHighlightFramesTheTileBeneathAndLetsPressesThrough) {
    auto* highlight = new Highlight(host.get());
    highlight->setGeometry(tile->geometry());
    highlight->show();
    highlight->raise();
    // Grabs the host rather than the tile, so that the picture includes the highlight lying above
    // it.
    const QImage shown = host->grab(tile->geometry()).toImage();
    EXPECT_EQ(topEdgeOf(shown), frameColours());
    EXPECT_EQ(shown.pixelColor(20, 15), QColor(Qt::green));
    // childAt finds the tile although the highlight is raised over it, which is how a press gets
    // through to the tile.
    EXPECT_EQ(host->childAt(tile->geometry().center()), tile);
    highlight->resize(20, 10);
    EXPECT_EQ(highlight->findChild<QWidget*>("shpBottom")->geometry(), QRect(0, 0, 20, 10));
}

} // namespace
