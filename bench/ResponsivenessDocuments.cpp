/*
 * Generates the benchmark's input files from a set of sizes and one design text. WriteDocuments
 * makes them one after another: the design and the photo are written as plain bytes, while the
 * mosaic, portfolios and presentation are built in the program's models and saved by them. The
 * pictures all come from photoLike with fixed seeds, so the same sizes give the same pixels on
 * each run. A step that fails throws and ends the sequence, and the files written before it stay
 * in the folder.
 */
#include "bench/ResponsivenessDocuments.h"

#include "core/model/clsMemMan.h"
#include "core/services/DocumentDate.h"
#include "core/services/tests/FakeWindowRoles.h"
#include "mosaic/model/MosaicModel.h"
#include "mosaic/portfolio/model/PortfolioDocument.h"
#include "platform/Files.h"
#include "platform/gui/Picture.h"
#include "platform/gui/Screen.h"

#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace responsiveness {

namespace {

// Pictures of this many kinds stand for the portfolios' items (each item's
// file is read on its own all the same).
constexpr unsigned ItemPictureKinds = 16;
// Qt's PNG quality that compresses fastest, as a camera's PNG export does
// not care to.
constexpr int FastPngQuality = 90;

std::string pngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", FastPngQuality))
        throw std::runtime_error("a PNG cannot be written");
    return bytes.toStdString();
}

void writeDocumentFile(const std::string& path, const std::string& bytes, const char* what) {
    if (!platform::writeFileAtomically(path, bytes))
        throw std::runtime_error(std::string("the ") + what + " cannot be written to " + path);
}

// Repeats the 63-character sentence until the text is long enough, then cuts it to the exact
// length: 3,000 characters take 48 sentences (3,024) and lose the last 24. The exact length
// matters because Session::holdsPresentation compares it. The extra sentence reserved leaves room
// for that overshoot without a reallocation.
std::string longCaption(int64_t characters) {
    const std::string words = "Tiles of the harbour at dusk, boats and gulls over grey water. ";
    std::string text;
    text.reserve(static_cast<size_t>(characters) + words.size());
    while (text.size() < static_cast<size_t>(characters))
        text += words;
    text.resize(static_cast<size_t>(characters));
    return text;
}

// The mosaic: the canvas covered by tiles, row by row, each parent's tiles
// together, the parents' pictures sharing sizes.parentsPixels. Made on the
// mosaic model as the page makes it, and saved by its writer.
void writeMosaic(const DocumentSizes& sizes, const std::string& path) {
    // The window and the refusal text are declared before the model because its services refer to
    // both, so they must outlive it.
    FakeWindowRoles window;
    std::string refusal;
    MosaicModel model(MosaicServices{
        .busy = window,
        .status = window,
        .reportError =
            [&refusal](int16_t code, const std::vector<core::Variant>& details) {
                refusal = "message " + std::to_string(code) + (details.empty() ? "" : ": " + details[0].toString());
            },
    });
    const platform::gui::TwipsPerPixel twips = platform::gui::screenTwipsPerPixel();
    model.MosaicSize(static_cast<float>(sizes.canvasWidth * twips.x), static_cast<float>(sizes.canvasHeight * twips.y));
    // Each parent gets an equal share of the pixels, and both sides are rounded down so that a
    // picture stays within it. For 640 x 480 pixels and three parents the share is 102,400, which
    // gives 391 x 261, or 102,051 pixels.
    const int64_t parentPixels = sizes.parentsPixels / sizes.parents;
    // Of a photo's shape, 3:2.
    const int parentWidth = static_cast<int>(std::sqrt(double(parentPixels) * 3 / 2));
    const int parentHeight = static_cast<int>(parentPixels / parentWidth);
    std::vector<std::string> ids;
    for (int parent = 0; parent < sizes.parents; ++parent) {
        model.AddItem(platform::gui::Picture(photoLike(parentWidth, parentHeight, 100 + static_cast<unsigned>(parent))),
                      true);
        // Parents() is compared as the index of the last parent, not as a count: it must be 0
        // after the first is added. A refused picture leaves it behind, and the reported message
        // then explains the exception.
        if (model.Parents() != parent)
            throw std::runtime_error("the mosaic's parent " + std::to_string(parent) + " was refused: " + refusal);
        ids.push_back(model.ParentSlots().back().values.Values("ID"));
    }
    // The Size (percent of 128 pixels) of a tile of that side.
    const std::string size = std::to_string(sizes.tileSide * 100 / 128);
    const int columns = sizes.canvasWidth / sizes.tileSide;
    const int tiles = sizes.tiles();
    for (int tile = 0; tile < tiles; ++tile) {
        // Multiplying before dividing splits the tiles into even, consecutive runs: with 300 tiles
        // and three parents, tiles 0 to 99 get the first, 100 to 199 the second and 200 to 299 the
        // third.
        const std::string& id = ids[static_cast<size_t>(tile * sizes.parents / tiles)];
        // Tile indexes are 16-bit, so the 30,000 tiles of the largest mosaic fit below the limit
        // of 32,767; -1 means refused.
        const int16_t index = model.AddTile(id);
        if (index == -1)
            throw std::runtime_error("the mosaic's tile " + std::to_string(tile) + " was refused: " + refusal);
        // A side of 32 pixels gives exactly 25 percent. A side without a whole percentage would be
        // rounded down, and the tile's size would no longer match the grid step used for Left and
        // Top.
        model.setTileValue(index, "Size", size);
        model.setTileValue(index, "Left", std::to_string((tile % columns) * sizes.tileSide * twips.x));
        model.setTileValue(index, "Top", std::to_string((tile / columns) * sizes.tileSide * twips.y));
        if (!model.RenderTile(index))
            throw std::runtime_error("the mosaic's tile " + std::to_string(tile) + " cannot be drawn");
    }
    if (!model.SaveMosaic(path))
        throw std::runtime_error("the mosaic cannot be saved: " + refusal);
}

// A portfolio of that many items, half of them designs; each picture has
// the most pixels the page holds for pictured items (a thumbnail the page
// makes is at most 150 pixels a side), and the first item has the long
// caption.
void writePortfolio(const DocumentSizes& sizes, int items, int pictured, const std::string& designText,
                    const std::string& path) {
    // Each picture gets an equal share of the page's pixel capacity: a share of 15,000 gives 150 x
    // 100, and one of 22,500 or more gives 150 x 150. The share must be at least one pixel, since
    // the height is found by dividing by the width.
    const int64_t pixels = portfolio::ProgramPageCapacity.pixels / pictured;
    const int width = static_cast<int>(std::min<int64_t>(150, pixels));
    const int height = static_cast<int>(std::min<int64_t>(150, pixels / width));
    // The few kinds are encoded once and reused in turn, so item 16 has the picture of item 0,
    // which saves encoding a PNG for each of thousands of items.
    std::vector<std::string> pictures;
    for (unsigned kind = 0; kind < ItemPictureKinds; ++kind)
        pictures.push_back(pngBytes(photoLike(width, height, kind)));
    std::vector<portfolio::ItemValues> values;
    values.reserve(static_cast<size_t>(items));
    for (int item = 0; item < items; ++item) {
        // Even items are designs, so the first item carries both the design text and the long
        // caption.
        const bool design = item % 2 == 0;
        values.push_back({pictures[static_cast<size_t>(item) % pictures.size()], design ? designText : std::string(),
                          item == 0 ? longCaption(sizes.captionCharacters) : "Item " + std::to_string(item), !design});
    }
    if (!portfolio::GatherDocument(values, core::CurrentDate())->Cache(path))
        throw std::runtime_error("the portfolio of " + std::to_string(items) + " items cannot be saved");
}

} // namespace

QImage photoLike(int width, int height, unsigned seed) {
    QImage image(width, height, QImage::Format_RGB32);
    // The grain is a xorshift sequence started from the seed, so it repeats exactly for the same
    // size and seed. A state of zero would stay zero; seed 0 still starts from a nonzero constant.
    uint32_t grain = 2463534242u ^ (seed * 2654435761u);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            // The low five bits give a noise of -16 to 15. Clamping matters because qRgb keeps
            // only the low eight bits: 250 + 15 would wrap round to 9 instead of stopping at 255.
            const int noise = static_cast<int>(grain & 0x1F) - 16;
            const auto channel = [noise](int value) { return std::clamp(value + noise, 0, 255); };
            row[x] = qRgb(channel(x * 255 / width), channel(y * 255 / height),
                          channel(static_cast<int>((x + y + seed * 37) % 256)));
        }
    }
    return image;
}

Documents WriteDocuments(const DocumentSizes& sizes, const std::filesystem::path& folder, const std::string& designText,
                         artwork::PresentationValues presentation) {
    Documents written{.sizes = sizes};
    const auto in = [&folder](const std::string& name) { return (folder / name).string(); };

    written.design = in("design.vjDes");
    writeDocumentFile(written.design, designText, "design");

    written.mosaic = in("mosaic.vjMos");
    writeMosaic(sizes, written.mosaic);

    written.fewerItems = in("fewer.vjPort");
    writePortfolio(sizes, sizes.fewerItems, sizes.fewerItems, designText, written.fewerItems);
    written.moreItems = in("more.vjPort");
    writePortfolio(sizes, sizes.moreItems, sizes.moreItems, designText, written.moreItems);
    written.halfItems = in("half.vjPort");
    // Half the items, but with pictures sized for the full number, so that they are the same
    // pictures as in the larger portfolio.
    writePortfolio(sizes, sizes.moreItems / 2, sizes.moreItems, designText, written.halfItems);

    written.photoPng = pngBytes(photoLike(sizes.photoWidth, sizes.photoHeight, 7));
    written.photo = in("photo.png");
    writeDocumentFile(written.photo, written.photoPng, "photo");

    // The mosaic's picture, framed with the long caption.
    presentation.sourceImage = platform::gui::Picture(photoLike(sizes.canvasWidth, sizes.canvasHeight, 11)).fileBytes();
    presentation.caption = longCaption(sizes.captionCharacters);
    written.presentation = in("presentation.vjPres");
    if (!artwork::PresentationStore(presentation, core::CurrentDate()).Cache(written.presentation))
        throw std::runtime_error("the presentation cannot be saved");
    return written;
}

} // namespace responsiveness
