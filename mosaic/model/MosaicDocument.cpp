// The mosaic document: a keyed store of six value columns with the header
// "$$Header$$", one entry per parent named by its ID, and one per tile named
// "c" and its eight-digit stacking number, written whole as a store file.
#include "mosaic/model/MosaicModel.h"

#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "core/services/modGlobal.h"
#include "core/ui/modMainMessages.h"
#include "mosaic/model/DocumentDate.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

using core::Variant;

namespace {

constexpr char HeaderName[] = "$$Header$$";
constexpr char DocumentKind[] = "Mosaic";
constexpr char DocumentVersion[] = "1.0";
constexpr int32_t DocumentColumns = 6;
constexpr int16_t ParentEntry = 0;
constexpr int16_t TileEntry = 1;
// While a document loads, its tiles show in steps of this many entries.
constexpr int EntriesPerShow = 3;

// Header values.
constexpr size_t KindValue = 0;
constexpr size_t WidthValue = 3;
constexpr size_t HeightValue = 4;
constexpr size_t LastOrderValue = 5;

constexpr int UserErrorInvalidMosaic = 200;
constexpr int UserErrorEmptyMosaic = 210;
constexpr int UserErrorUnableToSave = 220;

std::optional<double> number(const Variant& value) {
    try {
        const double result = value.toDouble();
        return std::isfinite(result) ? std::optional(result) : std::nullopt;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

// A canvas size in twips as whole pixels, when it is one the page can take.
std::optional<QSize> canvasPixels(const Variant& width, const Variant& height) {
    const std::optional<double> w = number(width);
    const std::optional<double> h = number(height);
    if (!w || !h || *w < 0 || *h < 0)
        return std::nullopt;
    const double wPixels = std::nearbyint(*w / platform::gui::twipsPerPixelX());
    const double hPixels = std::nearbyint(*h / platform::gui::twipsPerPixelY());
    if (wPixels > MosaicModel::MaxCanvasSide || hPixels > MosaicModel::MaxCanvasSide ||
        wPixels * hPixels > double(MosaicModel::MaxCanvasArea))
        return std::nullopt;
    return QSize(static_cast<int>(wPixels), static_cast<int>(hPixels));
}

// The header of a mosaic this page can show: the kind "Mosaic" (exact
// case), a canvas size it can take and a 32-bit last stacking number.
bool usableHeader(const std::vector<Variant>& header) {
    const Variant& kind = header[KindValue];
    if (!kind.isString() || kind.text() != DocumentKind)
        return false;
    if (!canvasPixels(header[WidthValue], header[HeightValue]))
        return false;
    try {
        header[LastOrderValue].toLong();
        return true;
    } catch (const RunTimeError&) {
        return false;
    }
}

// Tile values a document may bring: position and stacking number must be
// 32-bit numbers (the rendering clamps the size itself).
void checkTileValues(const std::string& valuesText) {
    MosaicValues values;
    values.setAllValues(valuesText);
    for (const char* name : {"Top", "Left", "Order"})
        if (!mosaic::WholeNumber(values.Values(name)))
            throw RunTimeError(ErrorNumber::TypeMismatch, std::string("Tile value ") + name + " is no 32-bit number");
}

std::string failureText(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const RunTimeError*>(&failure))
        return error->description();
    return failure.what();
}

} // namespace

// Reading

bool MosaicModel::OpenMosaic(const std::string& Path) {
    const modMain::BusyGuard busy(services_.busy);
    clsMemMan store;
    const bool restored = store.Restore(Path);
    std::vector<Variant> header(static_cast<size_t>(std::max(store.Columns(), DocumentColumns)));
    if (!restored || store.Error() != 0 || store.VariableCount() < 0 || store.Columns() < DocumentColumns ||
        !store.GetVariable(HeaderName, header) || !usableHeader(header)) {
        services_.reportError(UserErrorInvalidMosaic, {Variant(store.ErrorText())});
        return false;
    }

    NewMosaic();
    try {
        readEntries(store, header);
    } catch (const std::exception& failure) {
        // What was read stays, shown, but it is not the file: the page keeps
        // the name "Untitled", so no save can overwrite the file with part
        // of it.
        ShowLoadedTiles();
        services_.reportError(UserErrorInvalidMosaic, {Variant(failureText(failure))});
        return false;
    }
    ShowLoadedTiles();
    dirty_ = false;
    setMosaicName(Path);
    return true;
}

void MosaicModel::readEntries(clsMemMan& store, const std::vector<Variant>& header) {
    // One server object converts every parent of the document; the tiles
    // render through their own, as at any other time.
    core::ImageServer reading = services_.readingServer();
    const std::string bitmapType = clsImageTypes().TypeName(0);

    const QSize canvas = *canvasPixels(header[WidthValue], header[HeightValue]);
    canvas_.cls();
    setCanvasSizePixels(canvas.width(), canvas.height());
    PlaceShadow();
    if (sink_)
        sink_->CanvasPanelReset();
    frontCounter_ = header[LastOrderValue].toLong();

    std::vector<Variant> entry(static_cast<size_t>(store.Columns()));
    const int32_t last = store.VariableCount();
    for (int32_t position = 1; position <= last; ++position) {
        store.GetValuesByIndex(position, entry);
        if (entry[0].toInteger() != ParentEntry)
            continue;
        const std::string bitmap = reading.imh07(100, bitmapType, entry[1].toString());
        if (core::isErrorResult(bitmap))
            throw RunTimeError(ErrorNumber::InvalidPicture, core::errorDetail(bitmap));
        AddItem({}, entry[3].toBoolean(), bitmap, entry[2].toString());
        if (sink_)
            sink_->Repaint();
    }
    // The tiles come in ascending stacking order and each goes on top, so
    // the canvas stacks them as they were.
    for (int32_t position = 1; position <= last; ++position) {
        store.GetValuesByIndex(position, entry);
        if (entry[0].toInteger() == TileEntry) {
            const std::string values = entry[1].toString();
            checkTileValues(values);
            if (placeTile(entry[2].toString(), values, false) == -1)
                throw RunTimeError(ErrorNumber::InvalidPicture,
                                   "Unable to render the tile " + store.GetVariableByIndex(position));
        }
        if (position % EntriesPerShow == 0)
            ShowLoadedTiles();
    }
}

void MosaicModel::ShowLoadedTiles() {
    for (size_t index = 0; index < tiles_.size(); ++index) {
        MosaicTile& tile = tiles_[index];
        if (!tile.ID().empty() && !tile.visible) {
            tile.visible = true;
            tileChanged(static_cast<int16_t>(index));
        }
    }
    if (sink_)
        sink_->Repaint();
}

// Writing

bool MosaicModel::SaveMosaic(const std::string& Path) {
    if (Parents() == -1) {
        services_.reportError(UserErrorEmptyMosaic, {});
        return false;
    }
    std::optional<std::string> failure;
    try {
        failure = writeDocument(Path);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (failure) {
        services_.reportError(UserErrorUnableToSave, {Variant(*failure)});
        return false;
    }
    setMosaicName(Path);
    dirty_ = false;
    return true;
}

std::optional<int32_t> MosaicModel::tileOrder(const MosaicTile& tile) {
    if (tile.hasOrder() && !tile.Order())
        throw RunTimeError(ErrorNumber::TypeMismatch);
    return tile.Order();
}

std::optional<std::string> MosaicModel::writeDocument(const std::string& path) {
    clsMemMan store;
    store.Columns(DocumentColumns);
    const int16_t zero = 0;
    for (const MosaicParent& parent : parents_)
        store.SetVariable(parent.values.Values("ID"),
                          {Variant(ParentEntry), Variant(parentImage(parent)), Variant(parent.values.AllValues()),
                           Variant(parent.values.Values("AsArtWork")), Variant(zero), Variant(zero)});

    // Tiles are numbered anew from back to front. Tiles of equal stacking
    // numbers (only a damaged document has them) keep their element order,
    // and every one is written.
    std::vector<std::pair<int32_t, int16_t>> backToFront;
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (!tiles_[index].ID().empty())
            backToFront.emplace_back(tileOrder(tiles_[index]).value_or(0), static_cast<int16_t>(index));
    std::stable_sort(backToFront.begin(), backToFront.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    int32_t order = StackingBase;
    for (const auto& [previous, index] : backToFront) {
        order = mosaic::Advanced(order, 1);
        MosaicTile& tile = tiles_[static_cast<size_t>(index)];
        const std::string number = mosaic::EightDigits(order);
        tile.setValues("Order", number);
        tileChanged(index);
        store.SetVariable("c" + number, {Variant(TileEntry), Variant(tile.values().AllValues()), Variant(tile.ID()),
                                         Variant(tile.values().Values("UID")), Variant(zero), Variant(zero)});
    }

    store.SetVariable(HeaderName, {Variant(DocumentKind), Variant(DocumentVersion), Variant(mosaic::CurrentDate()),
                                   Variant(static_cast<float>(canvas_.widthTwips())),
                                   Variant(static_cast<float>(canvas_.heightTwips())), Variant(order)});
    return services_.writeStore(store, path);
}

// The page

void MosaicModel::NewMosaic() {
    setMosaicName("Untitled");
    parentCounter_ = 0;
    tileCounter_ = 0;
    frontCounter_ = StackingBase;
    backCounter_ = StackingBase;
    for (size_t remaining = parents_.size(); remaining > 0; --remaining)
        DeleteParentAt(0);
    dirty_ = false;
}

void MosaicModel::setMosaicName(const std::string& name) {
    mosaicName_ = name;
    services_.status.SetStatusText("Mosaic: " +
                                   (name.empty() ? std::string("(untitled)") : modGlobal::GetFileName(name)));
}
