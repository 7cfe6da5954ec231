/*
 * Weighs what a mosaic document asks of the page and words the reason for refusing it.
 * MeasureDocument walks the entries once, counting parents and tiles, adding up tile pixels and
 * gathering the tiles' looks. MeasureParents comes after it, because the looks give their fitting
 * pixels only once the sizes of the parents' pictures are known; until then the parent and fitting
 * totals stand at 0 and pass. RefusalOf holds the totals against the bounds in turn and returns
 * the first reason. The single refusal functions take bare numbers, so a change can be weighed
 * before it is made.
 */
#include "mosaic/model/MosaicLimits.h"

#include "core/model/clsMemMan.h"
#include "mosaic/model/MosaicNumbers.h"
#include "mosaic/model/MosaicValues.h"
#include "platform/RunTimeError.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

namespace mosaic {

namespace {

// An entry's first value is its kind and, for a tile, the second holds its values as one text.
constexpr int16_t ParentEntry = 0;
constexpr int16_t TileEntry = 1;

// A kind that is no integer gives nothing, which equals neither constant, so MeasureDocument
// passes over the entry instead of ending there.
std::optional<int16_t> entryKind(const core::Variant& kind) {
    try {
        return kind.toInteger();
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

// Whether the place value (twips) lies beyond MaxTileOffset pixels, as the
// tile would be placed.
bool isFar(const std::string& twips, int twipsPerPixel) {
    // A place that is no whole number does not count as far.
    const std::optional<int32_t> place = WholeNumber(twips);
    // The one figure stands for both axes, so the horizontal conversion serves Top as well as
    // Left.
    return place && std::llabs(platform::gui::TwipsPerPixel{twipsPerPixel, twipsPerPixel}.twipsToPixelsX(*place)) >
                        MaxTileOffset;
}

} // namespace

int HeldTileOffset(int64_t pixels) {
    // Clamped while still 64 bits wide, so the narrowing to int cannot change the value.
    return static_cast<int>(std::clamp<int64_t>(pixels, -MaxTileOffset, MaxTileOffset));
}

// The test is made on the rounded pixel. At 15 twips per pixel, 240005 twips round to pixel 16000
// and stay 240005, while 300000 twips are pixel 20000 and become 16000 * 15 = 240000.
int64_t HeldTileTwips(int64_t twips, int twipsPerPixel) {
    const double pixels = std::nearbyint(double(twips) / twipsPerPixel);
    if (std::fabs(pixels) <= MaxTileOffset)
        return twips;
    return int64_t(pixels < 0 ? -MaxTileOffset : MaxTileOffset) * twipsPerPixel;
}

int64_t TilePixels(const TileAppearance& appearance) {
    const int64_t square = int64_t(appearance.side) * appearance.side;
    // The box around a square turned by 45 degrees has twice its area, the most any angle needs. A
    // side of 100 asks 10000 pixels at 0 or 90 degrees and 20000 at 30.
    return appearance.rotate % 90 == 0 ? square : 2 * square;
}

int64_t TilePixels(const MosaicValues& values) {
    const std::optional<TileAppearance> appearance = ReadableAppearanceOf(values);
    return appearance ? TilePixels(*appearance) : 0;
}

std::optional<std::string> TilePixelsRefusal(int64_t tilePixels) {
    // The bound itself still fits: 67108864 pixels pass and 67108865 are refused. The other
    // refusals treat their bounds the same way.
    if (tilePixels <= MaxTilePixels)
        return std::nullopt;
    return "The mosaic's tiles would need " + std::to_string(tilePixels) + " pixels; the page takes " +
           std::to_string(MaxTilePixels) + ".";
}

std::optional<std::string> TileCountRefusal(int32_t tiles) {
    if (tiles <= MaxTiles)
        return std::nullopt;
    return "The mosaic has " + std::to_string(tiles) + " tiles; the page holds " + std::to_string(MaxTiles) + ".";
}

std::optional<std::string> ParentCountRefusal(int32_t parents) {
    if (parents <= MaxParents)
        return std::nullopt;
    return "The mosaic has " + std::to_string(parents) + " parent pictures; the page takes " +
           std::to_string(MaxParents) + ".";
}

std::optional<std::string> ParentPixelsRefusal(int64_t parentPixels) {
    if (parentPixels <= MaxParentPixels)
        return std::nullopt;
    return "The mosaic's parent pictures need " + std::to_string(parentPixels) + " pixels; the page takes " +
           std::to_string(MaxParentPixels) + ".";
}

std::optional<std::string> FittingPixelsRefusal(int64_t fittingPixels) {
    if (fittingPixels <= MaxFittingPixels)
        return std::nullopt;
    return "Fitting the parent pictures into the mosaic's tile sizes would take " + std::to_string(fittingPixels) +
           " pixels; the page takes " + std::to_string(MaxFittingPixels) + ".";
}

std::optional<std::string> TurnPixelsRefusal(int64_t turnPixels) {
    if (turnPixels <= MaxTurnPixels)
        return std::nullopt;
    return "Turning and mirroring the mosaic's tiles would take " + std::to_string(turnPixels) +
           " pixels; the page takes " + std::to_string(MaxTurnPixels) + ".";
}

int64_t PicturePixels(std::string_view imageText) {
    // Wraps the caller's bytes without copying them.
    QByteArray data = QByteArray::fromRawData(imageText.data(), static_cast<qsizetype>(imageText.size()));
    QBuffer buffer(&data);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() ? int64_t(size.width()) * size.height() : 0;
}

DocumentDemands MeasureDocument(clsMemMan& store, const platform::gui::TwipsPerPixel& twips,
                                const std::function<void()>& eachEntry) {
    DocumentDemands demands;
    MosaicValues values;
    const int32_t last = store.VariableCount();
    for (int32_t position = 1; position <= last; ++position) {
        if (eachEntry)
            eachEntry();
        // Read in place: a parent's entry holds its whole picture.
        const std::span<const core::Variant> entry = store.ValuesAtIndex(position);
        const std::optional<int16_t> kind = entry.empty() ? std::nullopt : entryKind(entry[0]);
        if (kind == ParentEntry)
            ++demands.parents;
        if (kind != TileEntry)
            continue;
        // Counted before its values are read, so a tile that the catch below skips still weighs in
        // the tile count.
        ++demands.tiles;
        TileAppearance appearance{};
        try {
            values.setAllValues(entry.size() > 1 ? entry[1].toString() : std::string());
            appearance = AppearanceOf(values);
        } catch (const RunTimeError&) {
            continue;
        }
        demands.tilePixels += TilePixels(appearance);
        demands.looks.add(LookOf(values.Values("ID"), appearance));
        // Once one far tile is named, the places of later tiles are no longer looked at.
        if (!demands.farTile && (isFar(values.Values("Left"), twips.x) || isFar(values.Values("Top"), twips.y)))
            demands.farTile = store.GetVariableByIndex(position);
    }
    demands.turnPixels = demands.looks.turnPixels();
    return demands;
}

void MeasureParents(DocumentDemands& demands, const std::map<std::string, int64_t>& pixelsOf) {
    // Started from 0 again, so a second call with a fuller map replaces the sum instead of adding
    // to it.
    demands.parentPixels = 0;
    for (const auto& [id, pixels] : pixelsOf) {
        demands.parentPixels += pixels;
        demands.looks.setParentPixels(id, pixels);
    }
    demands.fittingPixels = demands.looks.fittingPixels();
}

std::optional<std::string> RefusalOf(const DocumentDemands& demands) {
    if (std::optional<std::string> refusal = TileCountRefusal(demands.tiles))
        return refusal;
    if (std::optional<std::string> refusal = ParentCountRefusal(demands.parents))
        return refusal;
    if (std::optional<std::string> refusal = TilePixelsRefusal(demands.tilePixels))
        return refusal;
    if (std::optional<std::string> refusal = ParentPixelsRefusal(demands.parentPixels))
        return refusal;
    if (std::optional<std::string> refusal = FittingPixelsRefusal(demands.fittingPixels))
        return refusal;
    if (std::optional<std::string> refusal = TurnPixelsRefusal(demands.turnPixels))
        return refusal;
    if (demands.farTile)
        return "The tile " + *demands.farTile + " lies more than " + std::to_string(MaxTileOffset) +
               " pixels from the canvas.";
    return std::nullopt;
}

} // namespace mosaic
