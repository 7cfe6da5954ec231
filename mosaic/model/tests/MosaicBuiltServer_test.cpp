#include "core/model/clsMemMan.h"
#include "core/services/tests/FakeWindowRoles.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/Screen.h"
#include "testsupport/BuiltImageServer.h"
#include "testsupport/ImageBytes.h"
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

// A mosaic model on the built image server, 15 twips to the pixel.
class MosaicWithTheBuiltServer : public testing::Test {
protected:
    void SetUp() override {
        platform::gui::setTwipsPerPixel(15);
        real = testsupport::builtImageServer(folder.path() / "registry");
        ASSERT_TRUE(real);
        model.emplace(MosaicServices{
            .busy = window,
            .status = window,
            .reportError = [&](int16_t code, const std::vector<core::Variant>&) { errors.push_back(code); },
            .imageServer = core::ImageServer(real),
            .readingServer =
                [&](const std::atomic<bool>& stop) {
                    return core::ImageServer(std::make_shared<core::KeptLumexaConnection>(
                        platform::Registry(folder.path() / "registry"), &stop));
                }});
        model->NewMosaic();
    }
    void TearDown() override { platform::gui::setTwipsPerPixel(0); }

    std::string path(const std::string& name) const { return (folder.path() / name).string(); }
    // The image bytes the server gives for the picture, in BMP.
    std::string bitmapOf(std::string_view image, int quality = 100) {
        const platform::Outcome<std::string> bitmap = core::ImageServer(real).convert(quality, "BMP", image);
        EXPECT_TRUE(bitmap) << bitmap.Reason();
        return bitmap ? *bitmap : std::string();
    }

    testsupport::TempDir folder;
    std::shared_ptr<core::ImageServerConnection> real;
    FakeWindowRoles window;
    std::vector<int16_t> errors;
    std::optional<MosaicModel> model;
};

TEST_F(MosaicWithTheBuiltServer, TilesTurnAndMirrorAsShownAndReadBackFromTheirFile) {
    MosaicModel& model = *this->model;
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

    const std::string file = path("quarters.vjMos");
    ASSERT_TRUE(model.SaveMosaic(file));
    model.NewMosaic();
    ASSERT_TRUE(model.OpenMosaic(file));
    EXPECT_EQ(model.TileSlots().at(0).picture.image().size(), QSize(64, 128));
    EXPECT_EQ(topLeft(model.TileSlots().at(0)), QColor(Qt::green));
    EXPECT_TRUE(errors.empty());
}

// 96 x 80 pixels of `colours` bands, with transparency when asked.
QImage bands(int colours, bool transparent = false) {
    QImage image(96, 80, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y,
                                QColor::fromHsv((x * colours / image.width()) * 360 / colours, 200, 60 + y * 2,
                                                transparent ? 40 + x * 2 : 255));
    return image;
}

// A document's parent is opened from the one BMP the server makes of it:
// its picture, its tiles and what a save writes are what converting that BMP
// again, as the picture box hands a picture out, would have given.
TEST_F(MosaicWithTheBuiltServer, AnOpenedParentIsTheServersBitmapOfItsStoredPicture) {
    QImage grey = bands(200);
    grey.convertTo(QImage::Format_Grayscale8);
    const std::pair<const char*, std::string> stored[] = {
        {"a true-colour BMP", testsupport::imageBytes("BMP", bands(9000))},
        {"the server's own BMP", bitmapOf(testsupport::imageBytes("PNG", bands(4)))},
        {"a PNG with transparency", testsupport::imageBytes("PNG", bands(50, true))},
        {"a grey PNG", testsupport::imageBytes("PNG", grey)},
        {"a JPEG", testsupport::imageBytes("JPG", bands(30))},
    };
    model->AddItem(platform::gui::Picture(bands(3)), false);
    ASSERT_NE(model->AddTile("000000"), -1);
    const std::string file = path("parent.vjMos");
    ASSERT_TRUE(model->SaveMosaic(file));
    for (const auto& [form, picture] : stored) {
        SCOPED_TRACE(form);
        clsMemMan store;
        ASSERT_TRUE(store.Restore(file));
        std::vector<core::Variant> entry(static_cast<size_t>(store.Columns()));
        ASSERT_TRUE(store.GetVariable("000000", entry));
        entry[1] = core::Variant(picture);
        store.SetVariable("000000", entry);
        const std::string document = path("stored.vjMos");
        ASSERT_TRUE(store.Cache(document));

        ASSERT_TRUE(model->OpenMosaic(document));
        // As the picture was read before: the server's BMP of the stored
        // picture converted again for the picture, and the picture's bytes
        // converted once more (at the picture box's quality) for the tiles.
        const std::string pictureBytes = bitmapOf(bitmapOf(picture));
        const std::string tileSource = bitmapOf(pictureBytes, 75);
        const MosaicParent& parent = model->ParentSlots().at(0);
        EXPECT_EQ(parent.picture.image(), platform::gui::Picture::pixelsOf(pictureBytes).image());
        EXPECT_EQ(parent.picture.fileBytes(), pictureBytes);
        const platform::Outcome<std::string> fitted =
            core::ImageServer(real).resize(tileSource, {.width = 128, .height = 128, .mode = 10});
        ASSERT_TRUE(fitted);
        QImage tilePixels = platform::gui::Picture::pixelsOf(*fitted).image();
        tilePixels.convertTo(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(model->TileSlots().at(0).picture.image(), tilePixels);

        const std::string again = path("again.vjMos");
        ASSERT_TRUE(model->SaveMosaic(again));
        ASSERT_TRUE(store.Restore(again));
        ASSERT_TRUE(store.GetVariable("000000", entry));
        EXPECT_EQ(entry[1].toString(), tileSource);
    }
    EXPECT_TRUE(errors.empty());
}

} // namespace
