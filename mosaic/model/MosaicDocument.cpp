// The mosaic document: a keyed store of six value columns with the header
// "$$Header$$", one entry per parent named by its ID, and one per tile named
// "c" and its eight-digit stacking number, written whole as a store file.
#include "mosaic/model/MosaicModel.h"

#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "core/services/Job.h"
#include "core/services/modGlobal.h"
#include "core/ui/modMainMessages.h"
#include "mosaic/model/DocumentDate.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"

#include <algorithm>
#include <atomic>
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

std::string loadingText(int32_t position, int32_t entries) {
    return "Loading mosaic (" + std::to_string(position) + " of " + std::to_string(entries) + ")...";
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
    const std::string statusBefore = services_.status.StatusText();
    // The file is read, the parents converted and what the document asks
    // measured as a job (the page runs it off the GUI thread), before the
    // page changes; one server object, made where the job runs, converts
    // every parent.
    clsMemMan store;
    std::vector<Variant> header;
    bool usable = false;
    DocumentReading reading;
    std::atomic<int32_t> entries = 0;
    const modMain::JobEnd end =
        services_.runJob({[&](modMain::JobSteps& steps) {
                              const bool restored = store.Restore(Path);
                              header.resize(static_cast<size_t>(std::max(store.Columns(), DocumentColumns)));
                              usable = restored && store.Error() == 0 && store.VariableCount() >= 0 &&
                                       store.Columns() >= DocumentColumns && store.GetVariable(HeaderName, header) &&
                                       usableHeader(header);
                              if (!usable)
                                  return;
                              entries = store.VariableCount();
                              core::ImageServer server = services_.readingServer();
                              reading = readParents(store, server, steps);
                          },
                          [&entries](int position) { return loadingText(position, entries); }, 0});
    if (end != modMain::JobEnd::Done) {
        // Cancelled: the page, its name and the status line as they were.
        if (services_.status.StatusText() != statusBefore)
            services_.status.SetStatusText(statusBefore);
        return false;
    }
    if (!usable) {
        services_.reportError(UserErrorInvalidMosaic, {Variant(store.ErrorText())});
        return false;
    }
    if (const std::optional<std::string> refusal = mosaic::RefusalOf(reading.demands)) {
        if (services_.status.StatusText() != statusBefore)
            services_.status.SetStatusText(statusBefore);
        services_.reportError(UserErrorInvalidMosaic, {Variant(*refusal)});
        return false;
    }

    NewMosaic();
    try {
        readEntries(store, header, reading);
    } catch (const std::exception& failure) {
        // What was read stays, shown, but it is not the file: the page keeps
        // the name "Untitled", so no save can overwrite the file with part
        // of it.
        ShowLoadedTiles();
        setMosaicName(mosaicName_);
        services_.reportError(UserErrorInvalidMosaic, {Variant(failureText(failure))});
        return false;
    }
    ShowLoadedTiles();
    dirty_ = false;
    setMosaicName(Path);
    return true;
}

MosaicModel::DocumentReading MosaicModel::readParents(clsMemMan& store, core::ImageServer& server,
                                                      modMain::JobSteps& steps) const {
    DocumentReading reading;
    reading.demands = mosaic::MeasureDocument(store);
    if (mosaic::RefusalOf(reading.demands))
        return reading;
    const std::string bitmapType = clsImageTypes().TypeName(0);
    std::map<std::string, int64_t> pixelsOf;
    MosaicValues values;
    std::vector<Variant> entry(static_cast<size_t>(store.Columns()));
    const int32_t last = store.VariableCount();
    try {
        for (int32_t position = 1; position <= last; ++position) {
            store.GetValuesByIndex(position, entry);
            if (entry[0].toInteger() != ParentEntry)
                continue;
            // Parents are counted as the tiles are, every few entries.
            if (position % EntriesPerShow == 0)
                steps.At(position);
            else
                steps.Check();
            std::string bitmap = server.imh07(100, bitmapType, entry[1].toString());
            if (core::isErrorResult(bitmap))
                throw RunTimeError(ErrorNumber::InvalidPicture, core::errorDetail(bitmap));
            // (Values that cannot be read fail when the parent is added.)
            std::string id;
            try {
                values.setAllValues(entry[2].toString());
                id = values.Values("ID");
            } catch (const RunTimeError&) {
            }
            pixelsOf[id] += mosaic::PicturePixels(bitmap);
            mosaic::MeasureParents(reading.demands, pixelsOf);
            if (mosaic::RefusalOf(reading.demands))
                return reading;
            reading.parents.push_back({entry[3], entry[2].toString(), std::move(bitmap)});
        }
    } catch (const std::exception&) {
        reading.failure = std::current_exception();
    }
    return reading;
}

void MosaicModel::readEntries(clsMemMan& store, const std::vector<Variant>& header, DocumentReading& reading) {
    const QSize canvas = *canvasPixels(header[WidthValue], header[HeightValue]);
    canvas_.cls();
    setCanvasSizePixels(canvas.width(), canvas.height());
    PlaceShadow();
    if (sink_)
        sink_->CanvasPanelReset();
    frontCounter_ = header[LastOrderValue].toLong();

    // The parents as they were read, then the entry that stopped their
    // reading, if one did.
    for (DocumentParent& parent : reading.parents) {
        AddItem({}, parent.asArtWork.toBoolean(), parent.bitmap, parent.values);
        parent.bitmap = {};
        if (sink_)
            sink_->Repaint();
    }
    if (reading.failure)
        std::rethrow_exception(reading.failure);

    // The tiles come in ascending stacking order and each goes on top, so
    // the canvas stacks them as they were.
    std::vector<Variant> entry(static_cast<size_t>(store.Columns()));
    const int32_t last = store.VariableCount();
    for (int32_t position = 1; position <= last; ++position) {
        store.GetValuesByIndex(position, entry);
        if (entry[0].toInteger() == TileEntry) {
            const std::string values = entry[1].toString();
            checkTileValues(values);
            if (placeTile(entry[2].toString(), values, false) == -1)
                throw RunTimeError(ErrorNumber::InvalidPicture,
                                   "Unable to render the tile " + store.GetVariableByIndex(position));
        }
        if (position % EntriesPerShow == 0) {
            services_.status.SetStatusText(loadingText(position, last));
            ShowLoadedTiles();
        }
    }
}

void MosaicModel::ShowLoadedTiles() {
    // Only tiles placed hidden can be hidden with an ID.
    for (const int16_t index : hiddenTiles_) {
        MosaicTile& tile = tiles_[static_cast<size_t>(index)];
        if (!tile.ID().empty() && !tile.visible) {
            tile.visible = true;
            tileChanged(index);
        }
    }
    hiddenTiles_.clear();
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
    emptyPage();
    dirty_ = false;
}

void MosaicModel::emptyPage() {
    // What deleting the parent in slot 0 as many times as there are slots
    // leaves, at once: the parents' tiles freed, slot 0 empty (its caption
    // the last it had), the overlays hidden.
    HideHighlights();
    std::unordered_map<std::string, bool> parentIds;
    for (const MosaicParent& parent : parents_)
        if (const std::string id = parent.values.Values("ID"); !id.empty())
            parentIds[id] = true;
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (parentIds.contains(tiles_[index].ID()))
            freeTile(static_cast<int16_t>(index));
    MosaicParent& first = parents_.front();
    const bool hadParent = first.enabled;
    parents_.resize(1);
    if (hadParent)
        first.caption = "No children";
    first.empty();
    renderings_.clear();
    indexParents();
    parentsChanged();
    if (sink_)
        sink_->ParentPanelReset();
}

void MosaicModel::setMosaicName(const std::string& name) {
    mosaicName_ = name;
    services_.status.SetStatusText("Mosaic: " +
                                   (name.empty() ? std::string("(untitled)") : modGlobal::GetFileName(name)));
}
