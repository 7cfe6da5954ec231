// Writes seed mosaic files for fuzz_mosaicdocument into the folder given:
// mosaics the model itself saved (one parent without tiles; design and art
// work parents with tiles turned, mirrored, sized, placed and restacked),
// and a store of another kind.
#include "core/model/clsMemMan.h"
#include "fuzz/MosaicStandIns.h"
#include "fuzz/SeedCorpus.h"
#include "mosaic/model/MosaicModel.h"
#include "platform/gui/Screen.h"
#include "testsupport/LastingApplication.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

platform::gui::Picture picture(int width, int height, Qt::GlobalColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return platform::gui::Picture(image);
}

void save(MosaicModel& model, const std::filesystem::path& file) {
    if (!model.SaveMosaic(file.string()))
        std::fprintf(stderr, "%s: not saved\n", file.c_str());
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder = seeds::corpusFolder(argc, argv);
    // Kept for good, as the fuzz targets keep theirs: Qt's teardown of its
    // font database leaves fontconfig's blocks behind for a leak checker.
    testsupport::lastingApplication<QGuiApplication>("seeds_mosaicdocument");
    platform::gui::setTwipsPerPixel(15);

    fuzzing::NoWindow window;
    MosaicModel model(MosaicServices{
        .busy = window,
        .status = window,
        .reportError = [](int16_t code,
                          const std::vector<core::Variant>&) { std::fprintf(stderr, "message %d\n", code); },
        .imageServer = core::ImageServer(std::make_shared<fuzzing::QtImageServer>())});
    model.NewMosaic();
    model.MosaicSize(1500, 1200);
    model.AddItem(picture(8, 6, Qt::red), false);
    save(model, folder / "one-parent");

    model.AddItem(picture(5, 9, Qt::blue), true);
    const int16_t turned = model.AddTile("000000");
    model.setTileSelected(turned, true);
    model.RotateCurrentTileClockWise();
    model.FlipCurrentTile();
    model.setTileSelected(turned, false);
    const int16_t small = model.AddTile("000001");
    model.setTileValue(small, "Size", "10");
    model.setTileValue(small, "Left", "450");
    model.setTileValue(small, "Top", "-30");
    model.RenderTile(small);
    const int16_t mirrored = model.AddTile("000000");
    model.setTileSelected(mirrored, true);
    model.FlopCurrentTile();
    model.RotateCurrentTileAntiClockWise();
    model.TileToBack(mirrored);
    save(model, folder / "two-parents-three-tiles");

    model.FitToChildren();
    save(model, folder / "fitted");

    clsMemMan other;
    other.Columns(6);
    other.SetVariable("$$Header$$", std::vector<core::Variant>(6, core::Variant("Portfolio")));
    if (!other.Cache((folder / "portfolio").string()))
        std::fprintf(stderr, "portfolio: %s\n", other.ErrorText().c_str());
    return 0;
}
