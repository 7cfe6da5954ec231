// The mosaic document: a keyed store of six value columns with the header
// "$$Header$$", one entry per parent named by its ID, and one per tile named
// "c" and its eight-digit stacking number, written whole as a store file.
#include "mosaic/model/MosaicModel.h"

#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentDate.h"
#include "core/services/Job.h"
#include "core/services/WindowRoles.h"
#include "core/services/modGlobal.h"
#include "mosaic/model/MosaicLimits.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/BackgroundRelease.h"
#include "platform/HeapReuse.h"
#include "platform/RunTimeError.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

using core::Variant;

namespace {

constexpr char HeaderName[] = "$$Header$$";
constexpr char DocumentKind[] = "Mosaic";
constexpr char DocumentVersion[] = "1.0";
constexpr int32_t DocumentColumns = 6;
constexpr int16_t ParentEntry = 0;
constexpr int16_t TileEntry = 1;
// While a document loads, the status line counts every this many entries.
constexpr int EntriesPerShow = 3;

// Header values.
constexpr size_t KindValue = 0;
constexpr size_t WidthValue = 3;
constexpr size_t HeightValue = 4;
constexpr size_t LastOrderValue = 5;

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
std::optional<QSize> canvasPixels(const Variant& width, const Variant& height,
                                  const platform::gui::TwipsPerPixel& twips) {
    const std::optional<double> w = number(width);
    const std::optional<double> h = number(height);
    if (!w || !h || *w < 0 || *h < 0)
        return std::nullopt;
    const double wPixels = std::nearbyint(*w / twips.x);
    const double hPixels = std::nearbyint(*h / twips.y);
    if (wPixels > MosaicModel::MaxCanvasSide || hPixels > MosaicModel::MaxCanvasSide ||
        wPixels * hPixels > double(MosaicModel::MaxCanvasArea))
        return std::nullopt;
    return QSize(static_cast<int>(wPixels), static_cast<int>(hPixels));
}

// Why the restored store is no mosaic this page can read: a file it reads
// as a store, of six value columns, whose header names the kind "Mosaic"
// (exact case), a canvas size and a 32-bit last stacking number. Nothing
// when it is one; the header is then read into header.
std::optional<std::string> headerRefusal(clsMemMan& store, bool restored, std::vector<Variant>& header) {
    if (store.Error() != 0)
        return "The file cannot be read: " + store.ErrorText();
    if (!restored)
        return std::string("The file is no Tesselo document.");
    if (store.VariableCount() < 0)
        return std::string("The file is missing or empty.");
    if (store.Columns() < DocumentColumns)
        return "The file's entries have " + std::to_string(store.Columns()) + " values; a mosaic's have " +
               std::to_string(DocumentColumns) + ".";
    if (!store.GetVariable(HeaderName, header))
        return std::string("The file has no header (\"") + HeaderName + "\").";
    const Variant& kind = header[KindValue];
    if (!kind.isString())
        return std::string("The file's header names no kind of document.");
    if (kind.text() != DocumentKind)
        return "The file's kind is \"" + kind.text() + "\"; a mosaic's is \"" + DocumentKind + "\".";
    for (const size_t side : {WidthValue, HeightValue})
        if (const std::optional<double> length = number(header[side]); !length || *length < 0)
            return std::string("The mosaic's canvas has no size.");
    try {
        header[LastOrderValue].toLong();
    } catch (const RunTimeError&) {
        return std::string("The mosaic's last stacking number is no 32-bit number.");
    }
    return std::nullopt;
}

// Why a document's entry cannot be read: what the refusal of the document
// says, naming the entry.
class EntryRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The kind of the entry at the position: 0 a parent, 1 a tile (others are
// passed over); EntryRefused when it is no number.
int16_t entryKind(clsMemMan& store, int32_t position, const Variant& kind) {
    try {
        return kind.toInteger();
    } catch (const RunTimeError&) {
        throw EntryRefused("The entry " + store.GetVariableByIndex(position) +
                           " is neither a parent picture nor a tile.");
    }
}

std::string failureText(const std::exception& failure) {
    if (const auto* error = dynamic_cast<const RunTimeError*>(&failure))
        return error->description();
    return failure.what();
}

// Refuses the document for the entry at the position (what: "The tile ",
// "The parent picture "), naming it and why.
[[noreturn]] void refuseEntry(clsMemMan& store, int32_t position, const char* what, const std::string& why) {
    throw EntryRefused(what + store.GetVariableByIndex(position) + " cannot be used: " + why + ".");
}

// Reads the entry at the position: a failure refuses the document.
template <typename Read>
void readEntry(clsMemMan& store, int32_t position, const char* what, Read&& read) {
    try {
        read();
    } catch (const std::exception& failure) {
        refuseEntry(store, position, what, failureText(failure));
    }
}

// The parent named by the tile values a document may bring, whose position
// and stacking number must be 32-bit numbers, its turn a number and its
// mirrorings truth values (as the rendering reads them; it clamps the size
// itself).
std::string checkedTileValues(const std::string& valuesText) {
    MosaicValues values;
    values.setAllValues(valuesText);
    for (const char* name : {"Top", "Left", "Order"})
        if (!mosaic::WholeNumber(values.Values(name)))
            throw EntryRefused(std::string("its value ") + name + " is no 32-bit number");
    try {
        Variant(values.Values("Rotate")).toLong();
    } catch (const RunTimeError&) {
        throw EntryRefused("its value Rotate is no number");
    }
    for (const char* name : {"Flip", "Flop"})
        try {
            Variant(values.Values(name)).toBoolean();
        } catch (const RunTimeError&) {
            throw EntryRefused(std::string("its value ") + name + " is no truth value");
        }
    return values.Values("ID");
}

std::string loadingText(int32_t entry, int32_t entries) {
    return "Loading mosaic (" + std::to_string(entry) + " of " + std::to_string(entries) + ")...";
}

std::string savingText(int step, int steps) {
    return "Saving mosaic (" + std::to_string(step) + " of " + std::to_string(steps) + ")...";
}

} // namespace

// Counts the entries read as steps of the job: every third entry, and no
// more often than the status line can be read (each step's text is shown
// and painted on the GUI thread).
class MosaicModel::EntryCount {
public:
    // begun (none for nothing) hears of every entry.
    EntryCount(modMain::JobSteps& steps, const std::function<void(int32_t entry)>& begun)
        : steps_(steps), begun_(begun) {}

    // The next entry begins.
    void next() {
        ++done_;
        if (begun_)
            begun_(done_);
        const auto now = std::chrono::steady_clock::now();
        if (done_ % EntriesPerShow == 0 && (!shown_ || now - *shown_ >= ShowInterval)) {
            shown_ = now;
            steps_.At(done_);
        } else {
            steps_.Check();
        }
    }
    // Stops the job here when it is to stop.
    void check() const { steps_.Check(); }

private:
    static constexpr std::chrono::milliseconds ShowInterval{50};
    modMain::JobSteps& steps_;
    const std::function<void(int32_t entry)>& begun_;
    int32_t done_ = 0;
    std::optional<std::chrono::steady_clock::time_point> shown_;
};

// Reading

bool MosaicModel::OpenMosaic(const std::string& Path) {
    const modMain::BusyGuard busy(services_.busy);
    const std::string statusBefore = services_.status.StatusText();
    const auto restoreStatus = [&] {
        if (services_.status.StatusText() != statusBefore)
            services_.status.SetStatusText(statusBefore);
    };
    // The document becomes a mosaic of its own, read as a job: the page's
    // runs it off the GUI thread, so the screen's values are read here.
    auto read = std::make_unique<MosaicModel>(services_);
    read->handedTwips_ = twips();
    const size_t elements = tiles_.size();
    std::atomic<int32_t> entries = 0;
    const platform::Outcome<platform::Outcome<QSize>> ran = modMain::RunForResult(
        services_.runJob,
        [&](modMain::JobSteps& steps) { return read->readDocument(Path, elements, steps, entries); },
        [&entries](int entry) { return loadingText(entry, entries); }, 0);
    const platform::Outcome<QSize> canvas = ran ? *ran : platform::Outcome<QSize>::EndedAs(ran);
    if (!canvas) {
        // The page, its name and the status line as they were. (A job
        // refused, another running, says nothing.)
        restoreStatus();
        if (canvas.IsFailed())
            services_.reportError(UserErrorInvalidMosaic, {Variant(canvas.Reason())});
        else if (ran && canvas.IsRefused())
            services_.reportError(UserErrorMosaicTooLarge, {Variant(canvas.Reason())});
        release({.mosaic = std::move(read)}, true);
        return false;
    }
    // The mosaic that was shown goes, and the memory it held with it. Over
    // an empty page nothing goes: what the reading freed stays in the heap
    // for the next picture work (platform::KeepLargeBuffersForReuse), which
    // would otherwise fault in every page of it again.
    const bool replacesMosaic = Parents() != -1;
    adopt(*read, *canvas);
    setMosaicName(Path);
    release({.mosaic = std::move(read)}, replacesMosaic);
    return true;
}

void MosaicModel::release(Released gone, bool giveBackMemory) {
    auto held = std::make_shared<Released>(std::move(gone));
    platform::ReleaseInBackground([held, giveBackMemory] {
        *held = {};
        if (giveBackMemory)
            platform::GiveBackFreedMemory();
    });
}

platform::Outcome<QSize> MosaicModel::readDocument(const std::string& path, size_t elementsBefore,
                                                   modMain::JobSteps& steps, std::atomic<int32_t>& entries) {
    clsMemMan store;
    const bool restored = store.Restore(path, [&steps] { steps.Check(); });
    std::vector<Variant> header(static_cast<size_t>(std::max(store.Columns(), DocumentColumns)));
    const platform::gui::TwipsPerPixel screen = twips();
    if (std::optional<std::string> refusal = headerRefusal(store, restored, header))
        throw modMain::JobFailed{std::move(*refusal)};
    const std::optional<QSize> canvas = canvasPixels(header[WidthValue], header[HeightValue], screen);
    if (!canvas)
        return platform::Outcome<QSize>::Refused(
            "The mosaic's canvas is larger than the page takes (at most " +
            std::to_string(MosaicModel::MaxCanvasSide) + " pixels a side and " +
            std::to_string(MosaicModel::MaxCanvasArea) + " pixels in all).");
    entries = store.VariableCount();
    mosaic::DocumentDemands demands = mosaic::MeasureDocument(store, screen, [&steps] { steps.Check(); });
    if (std::optional<std::string> refusal = mosaic::RefusalOf(demands))
        return platform::Outcome<QSize>::Refused(std::move(*refusal));

    // One server object, made where the job runs, converts every parent and
    // renders every tile; its calls stop part-way when the job is cancelled.
    services_.imageServer = steps.KeptServer(services_.readingServer);
    // Room for every element at once, the page's and one for each tile:
    // grown one by one, every doubling would move each tile read so far into
    // fresh memory.
    const size_t elements = std::max(elementsBefore, tiles_.size() + static_cast<size_t>(demands.tiles));
    tiles_.reserve(elements);
    stack_.reserve(elements);
    // The page's tile elements stay, freed, as when it is emptied to read.
    while (tiles_.size() < elementsBefore)
        loadTileElement();
    EntryCount count(steps, services_.entryBegun);
    try {
        if (std::optional<std::string> refusal = readParents(store, demands, count))
            return platform::Outcome<QSize>::Refused(std::move(*refusal));
        readTiles(store, count);
        frontCounter_ = header[LastOrderValue].toLong();
    } catch (const std::exception& failure) {
        // (A server call stopped part-way fails too: the job then ends
        // cancelled, and its refusal is not reported.)
        throw modMain::JobFailed{failureText(failure)};
    }
    return platform::Outcome<QSize>::Done(*canvas);
}

std::optional<std::string> MosaicModel::readParents(clsMemMan& store, mosaic::DocumentDemands& demands,
                                                    EntryCount& count) {
    const std::string bitmapType = clsImageTypes().TypeName(0);
    std::map<std::string, int64_t> pixelsOf;
    MosaicValues values;
    const int32_t last = store.VariableCount();
    for (int32_t position = 1; position <= last; ++position) {
        const std::span<const Variant> entry = store.ValuesAtIndex(position);
        if (entryKind(store, position, entry[0]) != ParentEntry)
            continue;
        count.next();
        // A parent's picture is read where the store holds it, not copied.
        std::string converted;
        const std::string_view image = entry[1].isString() ? entry[1].text() : (converted = entry[1].toString());
        // A picture whose header claims more pixels than the page takes is
        // refused before the image server decodes it, with the page's limit
        // as the reason (the server may only say it cannot read it).
        if (std::optional<std::string> refusal =
                mosaic::ParentPixelsRefusal(demands.parentPixels + mosaic::PicturePixels(image)))
            return refusal;
        platform::Outcome<core::ImageBytes> bitmap =
            services_.imageServer.convert<core::ImageBytes>(100, bitmapType, image);
        if (!bitmap)
            refuseEntry(store, position, "The parent picture ",
                        "the image server cannot read it (" + bitmap.Reason() + ")");
        count.check();
        // (Values that cannot be read fail when the parent is added.)
        std::string id;
        try {
            values.setAllValues(entry[2].toString());
            id = values.Values("ID");
        } catch (const RunTimeError&) {
        }
        pixelsOf[id] += mosaic::PicturePixels(bitmap->bytes());
        mosaic::MeasureParents(demands, pixelsOf);
        if (std::optional<std::string> refusal = mosaic::RefusalOf(demands))
            return refusal;
        readEntry(store, position, "The parent picture ",
                  [&] { addReadParent(std::move(*bitmap), entry[3].toBoolean(), entry[2].toString()); });
    }
    return std::nullopt;
}

void MosaicModel::readTiles(clsMemMan& store, EntryCount& count) {
    // The tiles come in ascending stacking order and each goes on top, so
    // the canvas stacks them as they were.
    const int32_t last = store.VariableCount();
    for (int32_t position = 1; position <= last; ++position) {
        const std::span<const Variant> entry = store.ValuesAtIndex(position);
        const int16_t kind = entryKind(store, position, entry[0]);
        if (kind == ParentEntry)
            continue;
        count.next();
        if (kind != TileEntry)
            continue;
        readEntry(store, position, "The tile ", [&] {
            const std::string values = entry[1].toString();
            const std::string parent = checkedTileValues(values);
            if (parent.empty())
                throw EntryRefused("it names no parent picture");
            if (FindParent(parent) == -1)
                throw EntryRefused("its parent picture " + parent + " is not in the mosaic");
            if (placeTile(entry[2].toString(), values, true) == -1)
                throw EntryRefused(RenderFailure());
        });
    }
}

void MosaicModel::adopt(MosaicModel& read, QSize canvas) {
    // Everything the mosaic holds is the read one's; the page's goes to read.
    std::swap(parents_, read.parents_);
    std::swap(tiles_, read.tiles_);
    std::swap(tally_, read.tally_);
    std::swap(stack_, read.stack_);
    std::swap(parentSlots_, read.parentSlots_);
    std::swap(tilesOf_, read.tilesOf_);
    std::swap(freeTiles_, read.freeTiles_);
    std::swap(renderings_, read.renderings_);
    std::swap(parentSerial_, read.parentSerial_);
    highlights_.assign(1, MosaicHighlight{});
    hiddenTiles_.clear();
    parentCounter_ = read.parentCounter_;
    tileCounter_ = read.tileCounter_;
    frontCounter_ = read.frontCounter_;
    backCounter_ = read.backCounter_;
    dirty_ = false;
    canvasVisible_ = canvasVisible_ || read.canvasVisible_;
    setCanvasSizePixels(canvas.width(), canvas.height());
    // The grid on the new canvas, when it is on.
    UpdateGrid();
    PlaceShadow();
    if (sink_) {
        sink_->MosaicReplaced();
        sink_->CanvasPanelReset();
        sink_->ParentPanelReset();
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
    const modMain::BusyGuard busy(services_.busy);
    const std::string statusBefore = services_.status.StatusText();
    std::optional<std::string> failure;
    // A cancel that comes once the file is being written no longer stops
    // the save: the file is there, and the page says so.
    bool written = false;
    try {
        // The parents' pictures are converted and the file written as a job
        // (the page's runs off the GUI thread and can be cancelled); the page
        // changes only once the file is written.
        DocumentToWrite document = documentToWrite();
        const int steps = static_cast<int>(document.parents.size()) + 1;
        const platform::Outcome<> end = services_.runJob({[&](modMain::JobSteps& jobSteps) {
                                                              writeDocument(document, Path, jobSteps);
                                                              written = true;
                                                          },
                                                          [steps](int step) { return savingText(step, steps); }});
        if (end.IsFailed())
            failure = end.Reason();
        if (written)
            documentWritten(document);
    } catch (const std::exception& error) {
        failure = failureText(error);
    }
    if (!written) {
        // The name, Dirty and the status line as they were.
        services_.status.SetStatusText(statusBefore);
        if (failure)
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

MosaicModel::DocumentToWrite MosaicModel::documentToWrite() const {
    DocumentToWrite document;
    for (const MosaicParent& parent : parents_) {
        // As the picture box hands out its picture: none is an invalid one.
        if (parent.picture.isEmpty() || !parent.made)
            throw RunTimeError(ErrorNumber::InvalidPicture);
        document.parents.push_back({parent.values.Values("ID"), parent.picture, parent.made->bitmap,
                                    parent.values.AllValues(), parent.values.Values("AsArtWork"), parent.made});
    }

    // Tiles are numbered anew from back to front. Tiles of equal stacking
    // numbers (only a damaged document has them) keep their element order,
    // and every one is written.
    std::vector<std::pair<int32_t, int16_t>> backToFront;
    tilesInPieces(tiles_.size(), [&](size_t index) {
        if (!tiles_[index].ID().empty())
            backToFront.emplace_back(tileOrder(tiles_[index]).value_or(0), static_cast<int16_t>(index));
    });
    std::stable_sort(backToFront.begin(), backToFront.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // (Copies of the values: their entries are made in the job.)
    int32_t order = StackingBase;
    document.tiles.reserve(backToFront.size());
    tilesInPieces(backToFront.size(), [&](size_t each) {
        const int16_t index = backToFront[each].second;
        order = mosaic::Advanced(order, 1);
        const MosaicTile& tile = tiles_[static_cast<size_t>(index)];
        document.tiles.push_back({index, mosaic::EightDigits(order), tile.ID(), tile.values()});
    });
    document.header = {Variant(DocumentKind),
                       Variant(DocumentVersion),
                       Variant(core::CurrentDate()),
                       Variant(static_cast<float>(canvas_.widthTwips())),
                       Variant(static_cast<float>(canvas_.heightTwips())),
                       Variant(order)};
    return document;
}

void MosaicModel::writeDocument(DocumentToWrite& document, const std::string& path, modMain::JobSteps& steps) const {
    clsMemMan store;
    store.Columns(DocumentColumns);
    const int16_t zero = 0;
    int step = 0;
    for (DocumentToWrite::Parent& parent : document.parents) {
        steps.At(++step);
        if (!parent.bitmap) {
            std::string failure;
            parent.bitmap = parentBitmap(parent.picture, steps.Server(services_.imageServer), &failure);
            // A call stopped part-way is a cancel, not a picture refused.
            steps.Check();
            if (!parent.bitmap)
                throw RunTimeError(ErrorNumber::InvalidPicture, "The image server cannot convert the parent picture " +
                                                                    parent.id + " (" + failure + ").");
        }
        store.SetVariable(parent.id, {Variant(ParentEntry), Variant(std::string(parent.bitmap->bytes())),
                                      Variant(parent.values), Variant(parent.asArtWork), Variant(zero), Variant(zero)});
    }
    for (DocumentToWrite::Tile& tile : document.tiles) {
        steps.Check();
        tile.values.setValues("Order", tile.order);
        store.SetVariable("c" + tile.order, {Variant(TileEntry), Variant(tile.values.AllValues()), Variant(tile.id),
                                             Variant(tile.values.Values("UID")), Variant(zero), Variant(zero)});
    }
    store.SetVariable(HeaderName, document.header);
    // The last step: from here the file is written whole.
    steps.At(++step);
    if (const platform::Outcome<> written = services_.writeStore(store, path); !written)
        throw modMain::JobFailed{written.Reason()};
}

void MosaicModel::documentWritten(const DocumentToWrite& document) {
    for (const DocumentToWrite::Parent& parent : document.parents)
        if (!parent.made->bitmap)
            parent.made->bitmap = parent.bitmap;
    tilesInPieces(document.tiles.size(), [&](size_t each) {
        const DocumentToWrite::Tile& tile = document.tiles[each];
        // A tile numbered so already (the stacking of a mosaic saved or
        // opened before) is left alone: thousands of them would each be
        // stored and shown again.
        MosaicTile& numbered = tiles_[static_cast<size_t>(tile.index)];
        if (numbered.values().Values("Order") == tile.order)
            return;
        numbered.setValues("Order", tile.order);
        tileChanged(tile.index);
    });
}

void MosaicModel::tilesInPieces(size_t count, const std::function<void(size_t)>& each) const {
    size_t next = 0;
    services_.runInPieces([&] {
        QElapsedTimer piece;
        piece.start();
        const size_t from = next;
        while (next < count && next - from < TilesPerPiece && !piece.hasExpired(TilesPieceMs))
            each(next++);
        return next < count;
    });
}

// The page

void MosaicModel::NewMosaic() {
    setMosaicName("Untitled");
    parentCounter_ = 0;
    tileCounter_ = 0;
    frontCounter_ = StackingBase;
    backCounter_ = StackingBase;
    Released emptied = emptyPage();
    dirty_ = false;
    release(std::move(emptied), true);
}

MosaicModel::Released MosaicModel::emptyPage() {
    // What deleting the parent in slot 0 as many times as there are slots
    // leaves, at once: the parents' tiles freed, slot 0 empty (its caption
    // the last it had), the overlays hidden; shown anew once.
    HideHighlights();
    Released emptied;
    std::unordered_map<std::string, bool> parentIds;
    for (const MosaicParent& parent : parents_)
        if (const std::string id = parent.values.Values("ID"); !id.empty())
            parentIds[id] = true;
    tilesOf_.clear();
    emptied.tiles.reserve(tiles_.size());
    for (size_t index = 0; index < tiles_.size(); ++index) {
        MosaicTile& tile = tiles_[index];
        if (parentIds.contains(tile.ID())) {
            emptied.tiles.push_back(tile.takeAway());
            freeTiles_.insert(static_cast<int16_t>(index));
        }
        ++tilesOf_[tile.ID()];
    }
    const bool hadParent = parents_.front().enabled;
    std::string caption = hadParent ? std::string("No children") : parents_.front().caption;
    emptied.parents = std::move(parents_);
    parents_.assign(1, MosaicParent{});
    parents_.front().caption = std::move(caption);
    renderings_.clear();
    tally_->looks.forgetParents();
    indexParents();
    if (sink_) {
        sink_->MosaicReplaced();
        sink_->ParentPanelReset();
    }
    return emptied;
}

void MosaicModel::setMosaicName(const std::string& name) {
    mosaicName_ = name;
    // A mosaic without a file is "Untitled", however it came to be.
    services_.status.SetStatusText("Mosaic: " +
                                   (name.empty() ? std::string("Untitled") : modGlobal::GetFileName(name)));
}
