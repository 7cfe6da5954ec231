#include "core/services/tests/FakeWindowRoles.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/TempDir.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 200 x 100 pixels: red, green on top; blue, yellow below.
platform::gui::Picture quarters() {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 50, Qt::red);
    painter.fillRect(100, 0, 100, 50, Qt::green);
    painter.fillRect(0, 50, 100, 50, Qt::blue);
    painter.fillRect(100, 50, 100, 50, Qt::yellow);
    painter.end();
    return platform::gui::Picture(image);
}

QColor topLeft(const MosaicTile& tile) { return tile.picture.image().pixelColor(4, 4); }

TEST(MosaicWithTheBuiltServer, TilesTurnAndMirrorAsShownAndReadBackFromTheirFile) {
    platform::gui::setTwipsPerPixel(15);
    testsupport::TempDir folder;
    const auto real = testsupport::builtImageServer(folder.path() / "registry");
    ASSERT_TRUE(real);
    FakeWindowRoles window;
    std::vector<int16_t> errors;
    MosaicModel model({.busy = window,
                       .status = window,
                       .reportError = [&](int16_t code, const std::vector<core::Variant>&) { errors.push_back(code); },
                       .imageServer = core::ImageServer(real),
                       .readingServer =
                           [&](const std::atomic<bool>& stop) {
                               return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(
                                   platform::Registry(folder.path() / "registry"), &stop));
                           }});
    model.NewMosaic();
    model.AddItem(quarters(), false);
    const int16_t index = model.AddTile("000000");
    const auto& tile = model.TileSlots().at(0);
    ASSERT_EQ(tile.picture.image().size(), QSize(128, 64));
    EXPECT_EQ(topLeft(tile), QColor(Qt::red));

    model.setTileSelected(index, true);
    model.FlipCurrentTile(); // top to bottom
    EXPECT_EQ(topLeft(tile), QColor(Qt::blue));
    model.FlopCurrentTile(); // left to right
    EXPECT_EQ(topLeft(tile), QColor(Qt::yellow));
    model.RotateCurrentTileClockWise(); // turned first, then mirrored both ways
    EXPECT_EQ(tile.picture.image().size(), QSize(64, 128));
    EXPECT_EQ(topLeft(tile), QColor(Qt::green));

    const std::string file = (folder.path() / "quarters.vjMos").string();
    ASSERT_TRUE(model.SaveMosaic(file));
    model.NewMosaic();
    ASSERT_TRUE(model.OpenMosaic(file));
    EXPECT_EQ(model.TileSlots().at(0).picture.image().size(), QSize(64, 128));
    EXPECT_EQ(topLeft(model.TileSlots().at(0)), QColor(Qt::green));
    EXPECT_TRUE(errors.empty());
    platform::gui::setTwipsPerPixel(0);
}

} // namespace
