/*
 * Exercises the canvas of a mosaic page: its size, its shadow, its dot grid and the picture
 * composed from its tiles. The tests set up a page through the fixture's addParent and addTile,
 * call the model, and read the outcome back as pixels or as a tile's stored text. Stored places
 * count 15 to the pixel, so Left=1500 is pixel 100, and Size is a percentage of 128 pixels, so
 * Size=25 gives 32. Canvas().image() carries the grid dots, Workpicture().image() the stacked
 * tiles without them.
 */
#include "mosaic/model/tests/MosaicFixture.h"

#include "platform/gui/ColorValue.h"
#include "testsupport/ImageBytes.h"

#include <QImage>
#include <QPainter>

using mosaictest::MosaicTest;

namespace {

const QColor windowColour() { return platform::gui::toQColor(platform::gui::SystemColorWindow); }

// The pixels of the image that are not of the colour.
std::vector<QPoint> pixelsNotOf(const QImage& image, const QColor& colour) {
    // Rows are scanned from the top and each row from the left, so the last point found is the
    // lowest and rightmost dot of a regular grid. The grid test relies on that order.
    std::vector<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                found.emplace_back(x, y);
    return found;
}

TEST_F(MosaicTest, FitToChildrenShrinksTheCanvasToTheTilesAndMovesThemToItsCorner) {
    const std::string id = addParent(Qt::red);
    const int16_t index = addTile(id, "Size=31.25;Top=3000;Left=1500"); // 40 x 40 at (100, 200) pixels
    ASSERT_EQ(tile(index).place, QRect(100, 200, 40, 40));
    // Cleared after the set-up, so that the flag checked at the end can only come from the
    // fitting.
    model->setDirty(false);

    model->FitToChildren();

    // The tile is 40 pixels a side, yet the canvas comes out at 128: here the fitting does not go
    // down to the tile's own size.
    EXPECT_EQ(model->Canvas().widthPixels(), 128);
    EXPECT_EQ(model->Canvas().heightPixels(), 128);
    EXPECT_EQ(tile(index).place, QRect(0, 0, 40, 40));
    EXPECT_EQ(value(index, "Top"), "0");
    EXPECT_EQ(value(index, "Left"), "0");
    EXPECT_TRUE(model->Dirty());
}

TEST_F(MosaicTest, FitToChildrenSpansEveryTileAndKeepsTheirDistances) {
    const std::string id = addParent(Qt::red);
    const int16_t a = addTile(id, "Size=100;Top=-150;Left=300");
    const int16_t b = addTile(id, "Size=200;Top=3000;Left=4500");
    // Tile a lies at (20, -10) and b at (300, 200) with 256 pixels a side. The span runs from a's
    // corner to b's far edges, 536 x 466. Both tiles move by (-20, +10), which takes b to (280,
    // 210), and 280 * 15 is the stored 4200.
    model->FitToChildren();
    EXPECT_EQ(model->Canvas().widthPixels(), 300 - 20 + 256);
    EXPECT_EQ(model->Canvas().heightPixels(), 200 + 10 + 256);
    EXPECT_EQ(tile(a).place.topLeft(), QPoint(0, 0));
    EXPECT_EQ(tile(b).place.topLeft(), QPoint(280, 210));
    EXPECT_EQ(value(b, "Left"), "4200");
    EXPECT_EQ(model->Workpicture().image().size(), QSize(536, 466));
}

TEST_F(MosaicTest, FitToChildrenWithoutTilesChangesNothing) {
    addParent(Qt::red);
    model->setDirty(false);
    // With no tile there is no span to fit to, so the width stays at the 550 the page started
    // with.
    model->FitToChildren();
    EXPECT_EQ(model->Canvas().widthPixels(), 550);
    EXPECT_FALSE(model->Dirty());
}

TEST_F(MosaicTest, TheCanvasNeverOutgrowsWhatTheServerTakes) {
    const std::string id = addParent(Qt::red);
    addTile(id, "Top=0;Left=0");
    addTile(id, "Top=0;Left=600000"); // 40000 pixels to the right
    model->FitToChildren();
    EXPECT_EQ(model->Canvas().widthPixels(), MosaicModel::MaxCanvasSide);
    EXPECT_LE(int64_t(model->Canvas().widthPixels()) * model->Canvas().heightPixels(), MosaicModel::MaxCanvasArea);

    // No int can hold this, so the limit has to be applied before the conversion. The width takes
    // the full side first and the height gets what the area leaves, hence the division.
    model->MosaicSize(1e30f, 1e30f);
    EXPECT_EQ(model->Canvas().widthPixels(), MosaicModel::MaxCanvasSide);
    EXPECT_EQ(model->Canvas().heightPixels(), MosaicModel::MaxCanvasArea / MosaicModel::MaxCanvasSide);
    // A negative side becomes 0 rather than a negative size.
    model->MosaicSize(-5, 3000);
    EXPECT_EQ(model->Canvas().widthPixels(), 0);
}

TEST_F(MosaicTest, TilesStayWithinACanvasSideOfTheCorner) {
    model->setGridSize(16);
    const std::string id = addParent(Qt::red);
    const int16_t dragged = model->AddTile(id);
    // One coordinate is too far to the right and the other too far up, so the bound is tried in
    // both directions.
    model->setTilePlace(dragged, {20000, -30000});
    EXPECT_EQ(tile(dragged).place.topLeft(), QPoint(16000, -16000));

    // A clone a grid step beyond the bound stays at it.
    const int16_t edge = addTile(id, "Top=0;Left=240000"); // 16000 pixels
    model->setTileSelected(edge, true);
    model->CloneTile();
    // No tile was deleted, so the clone is in the last slot. A grid step of 16 pixels is 240 as
    // stored: Top goes from 0 to 240, while Left would become 240240 and is held.
    const int16_t copy = static_cast<int16_t>(model->TileSlots().size() - 1);
    EXPECT_EQ(value(copy, "Left"), "240000");
    EXPECT_EQ(value(copy, "Top"), "240");

    // Fitting moves the tiles 16000 pixels to the right: those that would
    // come to lie beyond the bound stay at it.
    const int16_t left = addTile(id, "Top=0;Left=-240000");
    model->FitToChildren();
    EXPECT_EQ(tile(left).place.left(), 0);
    EXPECT_EQ(tile(edge).place.left(), 16000);
    EXPECT_EQ(value(edge, "Left"), "240000");

    // So every place the page holds reads back from its file.
    const std::string file = path("far.vjMos");
    ASSERT_TRUE(model->SaveMosaic(file));
    EXPECT_TRUE(model->OpenMosaic(file));
    EXPECT_TRUE(errors.empty());
}

TEST_F(MosaicTest, TransparentTilesComposeAsAPainterCopyingThemWould) {
    QImage part(16, 16, QImage::Format_ARGB32);
    part.fill(Qt::transparent);
    part.setPixelColor(0, 0, QColor(200, 100, 50, 128));
    part.setPixelColor(1, 0, QColor(Qt::green));
    part.setPixelColor(2, 0, QColor(10, 20, 30, 1));
    // A rendering is answered with this picture whatever size is asked for; other calls get their
    // usual answers. The picture is held by reference, so it must outlive the calls.
    server->respond = [&part](const auto& call) {
        return call.method == "imh08" ? testsupport::imageBytes("PNG", part) : testsupport::qtServerAnswer(call);
    };
    model->MosaicSize(600, 600); // 40 x 40
    addTile(addParent(Qt::red), "Top=60;Left=90");

    QImage expected(40, 40, QImage::Format_RGB32);
    expected.fill(windowColour());
    QPainter painter(&expected);
    // Source mode replaces the pixels beneath, alpha included, instead of blending with them.
    // Left=90 and Top=60 are pixels 6 and 4.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(6, 4), part);
    painter.end();
    const QImage composed = model->Workpicture().image();
    ASSERT_EQ(composed.size(), expected.size());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(composed.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
}

TEST_F(MosaicTest, MosaicSizeSizesTheCanvasAndPlacesItsShadow) {
    model->setCanvasPlace({30, 20});
    model->MosaicSize(3000, 1500);
    EXPECT_EQ(model->Canvas().widthPixels(), 200);
    EXPECT_EQ(model->Canvas().heightPixels(), 100);
    // The shadow lies 8 pixels right of and below the canvas at (30, 20), and is 4 pixels smaller
    // each way than its 200 x 100.
    EXPECT_EQ(model->Shadow(), QRect(38, 28, 196, 96));
    EXPECT_EQ(sink->calls.back(), "CanvasPanelReset");
    EXPECT_FALSE(model->CanvasVisible());
    addParent(Qt::red);
    EXPECT_TRUE(model->CanvasVisible());
    EXPECT_TRUE(model->ShadowVisible());
}

TEST_F(MosaicTest, TheDotGridMarksEveryGridSizePixelsFromTheCorner) {
    model->MosaicSize(2400, 2400); // 160 x 160 pixels
    model->setGridSize(16);
    model->setShowGrid(true);
    model->UpdateGrid();
    const std::vector<QPoint> dots = pixelsNotOf(model->Canvas().image(), windowColour());
    // 160 / 16 gives 10 dots a row and 10 rows, the last at 9 * 16 = 144.
    ASSERT_EQ(dots.size(), 100u);
    for (const QPoint& dot : dots) {
        EXPECT_EQ(dot.x() % 16, 0);
        EXPECT_EQ(dot.y() % 16, 0);
        EXPECT_EQ(model->Canvas().image().pixelColor(dot), QColor(Qt::black));
    }
    EXPECT_EQ(dots.back(), QPoint(144, 144));

    // The canvas still holds the dots from above, so the first round also shows that UpdateGrid
    // takes old ones away.
    for (const auto& [show, size] : {std::pair{false, 16}, {true, 0}, {true, -8}}) {
        model->setShowGrid(show);
        model->setGridSize(static_cast<int16_t>(size));
        model->UpdateGrid(); // no grid, and a step below one pixel ends at once
        EXPECT_TRUE(pixelsNotOf(model->Canvas().image(), windowColour()).empty()) << size;
    }
}

TEST_F(MosaicTest, TheComposedPictureStacksTheTilesByTheirOrder) {
    EXPECT_TRUE(model->Workpicture().isEmpty());
    model->MosaicSize(3000, 3000);
    const std::string red = addParent(Qt::red);
    const std::string blue = addParent(Qt::blue);
    addTile(red, "Size=25;Top=150;Left=150");                       // 32 x 32 at (10, 10)
    const int16_t over = addTile(blue, "Size=25;Top=300;Left=300"); // 32 x 32 at (20, 20)
    model->setShowGrid(true);
    model->setGridSize(8);
    model->UpdateGrid();

    QImage picture = model->Workpicture().image();
    EXPECT_EQ(picture.size(), QSize(200, 200));
    // Red covers 10 to 41 and blue 20 to 51 both ways, so (25, 25) lies under both tiles and shows
    // the upper one, while (12, 12) is red alone.
    EXPECT_EQ(picture.pixelColor(25, 25), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(0, 0), windowColour()); // no grid in it
    EXPECT_EQ(picture.pixelColor(100, 100), windowColour());

    model->TileToBack(over);
    picture = model->Workpicture().image();
    EXPECT_EQ(picture.pixelColor(25, 25), QColor(Qt::red));
}

} // namespace
