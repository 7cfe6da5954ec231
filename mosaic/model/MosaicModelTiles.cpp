// The mosaic's tiles: adding, rendering, turning and mirroring, stacking,
// cloning, resetting and deleting.
#include "mosaic/model/MosaicModel.h"

#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"

#include <QScopeGuard>
#include <algorithm>
#include <cctype>
#include <exception>
#include <limits>

namespace {

std::string lowerCase(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127, which a signed char
    // would hand over as negative numbers.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

const char* truthText(bool value) { return value ? "True" : "False"; }

// The values a tile looks by when it is reset.
constexpr std::pair<const char*, const char*> DefaultLook[] = {
    {"Size", "100"}, {"Rotate", "0"}, {"Flip", "False"}, {"Flop", "False"}};

// Goes through AppearanceOf, as RenderTile does for a tile's own values, so a reset tile and a
// tile that spells out these defaults ask for the same look.
TileAppearance defaultAppearance() {
    MosaicValues values;
    for (const auto& [name, value] : DefaultLook)
        values.setValues(name, value);
    return AppearanceOf(values);
}

// The values AddTile gives a tile of parent ID, as far as they count for
// what it asks: Values, or a new tile's default look without any.
MosaicValues newTileValues(const std::string& ID, const std::string& values) {
    // With Values given, ID is not looked at: the parent is the one named inside Values. placeTile
    // makes the same choice, so the limits checked here concern the tile that is really placed.
    MosaicValues described;
    if (!values.empty()) {
        described.setAllValues(values);
        return described;
    }
    described.setValues("ID", ID);
    for (const auto& [name, value] : DefaultLook)
        described.setValues(name, value);
    return described;
}

// The values of the tile once ChangeTileValue has changed them.
MosaicValues changedValues(const MosaicValues& values, const std::string& name, int32_t delta) {
    // Works on a copy, so changeCurrentTile can test and render the new look while the tile still
    // has its old one. ChangeTileValue computes through the same function, so both arrive at the
    // same values. The name must come in lower case; one that is not handled here gives the values
    // back unchanged.
    MosaicValues changed = values;
    if (name == "rotate") {
        // Clockwise turns wrap at 360; anticlockwise ones are not wrapped.
        const int32_t angle = mosaic::Advanced(core::Variant(values.Values("Rotate")).toLong(), delta);
        // From 270 a clockwise turn gives 360, stored as 0. From 0 an anticlockwise turn is stored
        // as -90, and four of them in a row as -360.
        changed.setValues("Rotate", std::to_string(angle == 360 ? 0 : angle));
    } else if (name == "flip" || name == "flop") {
        changed.setValues(name, truthText(!core::Variant(values.Values(name)).toBoolean()));
    }
    return changed;
}

} // namespace

// Elements are numbered from 0 without gaps, so a range check is enough. An element that is free
// still exists and is returned; callers that need a real tile have to look at its ID.
MosaicTile& MosaicModel::tileAt(int16_t index) {
    if (index < 0 || static_cast<size_t>(index) >= tiles_.size())
        throw RunTimeError(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
    return tiles_[static_cast<size_t>(index)];
}

// Borrows the range check of the other overload. That one only reads, so casting the const away
// changes nothing in the model.
const MosaicTile& MosaicModel::tileAt(int16_t index) const { return const_cast<MosaicModel*>(this)->tileAt(index); }

void MosaicModel::tileChanged(int16_t index) {
    if (sink_)
        sink_->TileChanged(index);
}

// The text comes from renderFailure_, which the failing render has just filled, so call this
// before another render can replace it. With "it names no parent picture" the message reads "The
// tile cannot be shown: it names no parent picture."
void MosaicModel::reportRenderFailure(bool failed) {
    if (failed)
        services_.reportError(10, {core::Variant("The tile cannot be shown: " + renderFailure_ + ".")});
}

// Takes the change in pixels, not the new total. It may be negative, as when ResetChildren shrinks
// large tiles back to the default size.
bool MosaicModel::tilePixelsRefused(int64_t more) {
    return refusedForOpening(mosaic::TilePixelsRefusal(tally_->pixels + more));
}

// Compares the totals as they would be after the swap, before anything is changed. No look before
// means a new tile. The turning limit is tested only once the fitting limit has passed, so at most
// one refusal is handed on.
bool MosaicModel::lookRefused(const std::optional<mosaic::TileLook>& before,
                              const std::optional<mosaic::TileLook>& after) {
    const auto [fitting, turning] = tally_->looks.pixelsAfter(before, after);
    std::optional<std::string> refusal = mosaic::FittingPixelsRefusal(fitting);
    if (!refusal)
        refusal = mosaic::TurnPixelsRefusal(turning);
    return refusedForOpening(refusal);
}

bool MosaicModel::newTileRefused(int64_t pixels, const std::optional<mosaic::TileLook>& look) {
    // Free elements stay in tiles_ but are no tiles: with 10 elements of which 3 are free, 7 tiles
    // count and the limit is asked about 8. The tests below stop at the first refusal.
    const auto tiles = static_cast<int32_t>(tiles_.size() - freeTiles_.size());
    return refusedForOpening(mosaic::TileCountRefusal(tiles + 1)) || tilePixelsRefused(pixels) ||
           lookRefused(std::nullopt, look);
}

// Adding and deleting

int16_t MosaicModel::freeTileElement() {
    // Reuses the lowest free element before the array grows. The element stays in freeTiles_ until
    // tileRetagged sees it with an ID, so a caller that gives up before setting one leaves it
    // free.
    if (!freeTiles_.empty())
        return freeTiles_.lowest();
    return loadTileElement();
}

int16_t MosaicModel::loadTileElement() {
    // Indices are 16-bit, so 32767 is the last one possible and the array holds at most 32768
    // elements. The check comes before any change, so tiles_, stack_ and the counts stay in step
    // when it throws.
    if (tiles_.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
        throw RunTimeError(ErrorNumber::Overflow);
    const auto index = static_cast<int16_t>(tiles_.size());
    tiles_.emplace_back().countIn(tally_.get());
    stack_.push_back(index); // a loaded element starts on top
    // A new element has no ID yet and is counted under the empty one. tileRetagged later takes it
    // off that count, which would fall below zero without this line.
    ++tilesOf_[""];
    freeTiles_.insert(index);
    return index;
}

// Call this after the ID of an element has changed, with the ID it had before. It keeps tilesOf_
// (elements per ID) and freeTiles_ (elements without an ID) true to tiles_; skipping it would let
// a used element be handed out again as free.
void MosaicModel::tileRetagged(int16_t index, const std::string& before, Captions captions) {
    const std::string& after = tiles_[static_cast<size_t>(index)].ID();
    if (after == before)
        return;
    // A count that reaches zero is removed, so IDs that no element carries any longer do not pile
    // up in the map.
    if (--tilesOf_[before] == 0)
        tilesOf_.erase(before);
    ++tilesOf_[after];
    if (before.empty())
        freeTiles_.erase(index);
    if (after.empty())
        freeTiles_.insert(index);
    // Captions::Later leaves the captions to the caller, who must then call recaption once its
    // changes are done, as DeleteChildren does.
    if (captions == Captions::Now) {
        recaption(before);
        recaption(after);
    }
}

void MosaicModel::recaption(const std::string& id) {
    // An empty ID or one without a parent slot has no caption to renew. The sink is told only when
    // captionParent returns true.
    const int16_t slot = id.empty() ? -1 : FindParent(id);
    if (slot != -1 && captionParent(slot) && sink_)
        sink_->ParentChanged(slot);
}

int16_t MosaicModel::AddTile(const std::string& ID, const std::string& Values, bool Visible) {
    const MosaicValues values = newTileValues(ID, Values);
    // The steps run from cheap to costly: limits first, then the picture in a job, then the
    // element. A refusal or a stopped job therefore returns -1 before any element is taken or a
    // counter moved.
    if (newTileRefused(mosaic::TilePixels(values), mosaic::TileLookOf(values)))
        return -1;
    // Drops the job's result on every way out, exceptions included, so that a look or failure made
    // for this tile cannot answer a later request.
    const auto forget = qScopeGuard([this] { madeLook_.reset(); });
    if (makeLookInJob(values) == LookMaking::Stopped)
        return -1;
    const int16_t index = placeTile(ID, Values, Visible);
    // placeTile only leaves the reason in renderFailure_, so each of its callers reports it, once
    // the element has been freed again.
    reportRenderFailure(index == -1);
    return index;
}

int16_t MosaicModel::placeTile(const std::string& ID, const std::string& Values, bool Visible) {
    // The ID may be a tile's own, which a new element moves.
    const std::string id = ID;
    const int16_t index = freeTileElement();
    MosaicTile& tile = tiles_[static_cast<size_t>(index)];
    if (!Values.empty()) {
        // A described tile (a clone, or one read from a document) brings all
        // its values; the counters stay.
        tile.setAllValues(Values);
        // The ID before is empty because freeTileElement hands out only elements without one.
        tileRetagged(index, {});
    } else {
        // Both counters move before the first value is written. If one overflows, the element
        // still has no ID and stays free. A tile counter of 41 becomes 42 and gives the UID
        // "000042".
        tileCounter_ = mosaic::Advanced(tileCounter_, 1);
        frontCounter_ = mosaic::Advanced(frontCounter_, 1);
        tile.setValues("ID", id);
        tile.setValues("UID", mosaic::SixDigits(tileCounter_));
        tile.setValues("Order", std::to_string(frontCounter_));
        tile.setValues("Top", "0");
        tile.setValues("Left", "0");
        tileRetagged(index, {});
        ResetTileValues(index);
    }
    tile.enabled = true;
    // A reused element still lies wherever its former tile lay in the stack, so it has to be
    // lifted explicitly.
    raiseTile(index);
    tile.picture = {};
    // Needs the ID and the look values to be set already, as it finds the parent and the picture
    // through them. The tile becomes visible only after this has succeeded.
    const bool rendered = RenderTile(index);
    if (rendered) {
        tile.visible = Visible;
        if (!Visible)
            hiddenTiles_.push_back(index);
        tileChanged(index);
        dirty_ = true;
    } else {
        // A tile that cannot be shown is not kept: its element is free again.
        freeTile(index);
    }
    HideHighlights();
    // (The parents' captions followed the tile's ID.)
    return rendered ? index : -1;
}

// Empties the element but removes it from neither tiles_ nor stack_, so the indices of the other
// tiles stay valid and the element can be used again.
void MosaicModel::freeTile(int16_t index, Captions captions) {
    MosaicTile& tile = tiles_[static_cast<size_t>(index)];
    // A copy, because ResetValues changes the values and tileRetagged must still know which parent
    // loses a tile.
    const std::string before = tile.ID();
    tile.enabled = false;
    tile.selected = false;
    tile.visible = false;
    tile.picture = {};
    tile.ResetValues();
    tileRetagged(index, before, captions);
    tileChanged(index);
}

void MosaicModel::DeleteTile(int16_t Index) {
    // Read before the element is emptied. Deleting an element that is already free leaves the
    // mosaic unmodified, and an index out of range throws here before anything changes.
    const bool wasTile = !tileAt(Index).ID().empty();
    freeTile(Index);
    if (wasTile)
        dirty_ = true;
}

void MosaicModel::DeleteCurrentTile() {
    if (const int16_t index = CurrentTile(); index != -1)
        DeleteTile(index);
}

void MosaicModel::DeleteChildren(const std::string& ID) {
    // Free elements have an empty ID, so without this test an empty ID would match all of them and
    // mark the mosaic as changed.
    if (ID.empty())
        return;
    // The parent's caption changes once, after all its tiles have gone.
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (tiles_[index].ID() == ID) {
            freeTile(static_cast<int16_t>(index), Captions::Later);
            dirty_ = true;
        }
    recaption(ID);
}

// Rendering

bool MosaicModel::RenderTile(int16_t Index) {
    // The value -1 stands for no tile and counts as success. Otherwise the parent, the place and
    // the picture are all found before showPicture touches the tile, so a failure leaves its old
    // picture and place. The reason goes to renderFailure_ and false is returned; an index out of
    // range, however, still throws.
    if (Index == -1)
        return true;
    MosaicTile& tile = tileAt(Index);
    try {
        const int16_t slot = tile.ID().empty() ? -1 : FindParent(tile.ID());
        if (slot == -1) {
            renderFailure_ = tile.ID().empty() ? "it names no parent picture"
                                               : "its parent picture " + tile.ID() + " is not in the mosaic";
            return false;
        }
        const platform::gui::TwipsPerPixel screen = twips();
        // Tested before the picture is asked for, so a tile whose place cannot be read costs no
        // call to the image server.
        const std::optional<QPoint> place = placeOf(tile, screen);
        if (!place) {
            renderFailure_ = "its place (Top, Left) is no pair of 32-bit numbers";
            return false;
        }
        std::string failure;
        const std::optional<QImage> picture =
            lookPicture(parents_[static_cast<size_t>(slot)], AppearanceOf(tile.values()), failure);
        if (!picture) {
            renderFailure_ = "the image server cannot render it (" + failure + ")";
            return false;
        }
        showPicture(Index, *place, *picture, screen);
        return true;
    } catch (const RunTimeError& error) {
        renderFailure_ = error.description();
        return false;
    }
}

std::optional<QPoint> MosaicModel::placeOf(const MosaicTile& tile, const platform::gui::TwipsPerPixel& screen) {
    if (!tile.Top() || !tile.Left())
        return std::nullopt;
    return QPoint(screen.twipsToPixelsX(*tile.Left()), screen.twipsToPixelsY(*tile.Top()));
}

TileRenderings::Look MosaicModel::renderingLook(const MosaicParent& parent, const TileAppearance& appearance) {
    // The look is the key under which renderings are kept. SameTurn files -90 and 270 under one
    // key, so the two share a picture. The parent must have its made record, whose serial is part
    // of the key.
    const int32_t mode = core::Variant(parent.values.Values("AsArtWork")).toBoolean() ? 11 : 10;
    return {parent.made->serial, appearance.side, mode, mosaic::SameTurn(appearance.rotate),
            appearance.flip,     appearance.flop};
}

std::optional<QImage> MosaicModel::lookPicture(const MosaicParent& parent, const TileAppearance& appearance,
                                               std::string& failure) const {
    const TileRenderings::Look look = renderingLook(parent, appearance);
    // Pictures are sought in order of cost: the finished ones kept, then the result of the job
    // just run, and only then a new rendering.
    if (std::optional<QImage> kept = renderings_.finished(look))
        return kept;
    if (madeLook_ && madeLook_->look == look) {
        // A failed job answers too: its error is thrown again here, or its reason passed on, so
        // the server is not asked a second time for a look it has just failed to make.
        if (madeLook_->error)
            throw *madeLook_->error;
        failure = madeLook_->failure;
        return madeLook_->picture;
    }
    // The angle goes along as the tile has it, since the key holds only its reduced form.
    // Whichever tile asks first has the picture made; later ones with the same key share it.
    std::optional<QImage> picture = renderLook(parent, look, appearance.rotate, failure);
    if (picture)
        renderings_.keepFinished(look, *picture);
    return picture;
}

MosaicModel::LookMaking MosaicModel::makeLookInJob(const MosaicValues& values) {
    // Ready does not promise a picture. Whatever cannot be prepared (no parent, an unreadable
    // look, no picture) also gives Ready, and RenderTile then meets the same obstacle and names
    // it. Only Stopped tells the caller to give up and leave the tile as it was.
    madeLook_.reset();
    const std::string id = values.Values("ID");
    const int16_t slot = id.empty() ? -1 : FindParent(id);
    const std::optional<TileAppearance> appearance = ReadableAppearanceOf(values);
    if (slot == -1 || !appearance)
        return LookMaking::Ready;
    const MosaicParent& parent = parents_[static_cast<size_t>(slot)];
    if (parent.picture.isEmpty() || !parent.made)
        return LookMaking::Ready;
    std::optional<TileRenderings::Look> look;
    try {
        look = renderingLook(parent, *appearance);
    } catch (const RunTimeError&) {
        return LookMaking::Ready;
    }
    if (renderings_.finished(*look))
        return LookMaking::Ready;
    // The job reads the parent's bitmap (nothing changes it while the job
    // runs) or converts a copy of its picture, and the kept fitting; what it
    // makes the page keeps once it has ended whole.
    const std::shared_ptr<const ParentMade> made = parent.made;
    const platform::gui::Picture picture = made->bitmap ? platform::gui::Picture() : parent.picture;
    // Holding the shared pointer keeps the fitted image alive for as long as the job reads it.
    const std::shared_ptr<const std::string> fitted = renderings_.fitted(*look);
    MadeLook result{*look, std::nullopt, {}, std::nullopt};
    std::optional<core::ImageBytes> bitmapMade;
    std::optional<std::string> fittedMade;
    const int32_t rotate = appearance->rotate;
    const platform::Outcome<> end = services_.runJob({[&](modMain::JobSteps& steps) {
                                                      const core::ImageServer server =
                                                          steps.Server(services_.imageServer);
                                                      // Called only when there is no fitted image, so the
                                                      // conversion is skipped when it is not needed. The
                                                      // returned view points into bitmapMade, which is
                                                      // declared outside the job and outlives its use.
                                                      const auto bitmap = [&]() -> std::string_view {
                                                          if (made->bitmap)
                                                              return made->bitmap->bytes();
                                                          if (!bitmapMade)
                                                              bitmapMade = convertedParent(picture, server);
                                                          return bitmapMade->bytes();
                                                      };
                                                      // The error is carried out of the job as data.
                                                      // lookPicture throws it again within RenderTile or
                                                      // ResetChildren, which turn it into a reason for the
                                                      // user.
                                                      try {
                                                          result.picture =
                                                              finishLook(server, bitmap, fitted.get(), result.look,
                                                                         rotate, fittedMade, result.failure);
                                                      } catch (const RunTimeError& error) {
                                                          result.error = error;
                                                      }
                                                      // A call stopped part-way is a stop, not a failure.
                                                      steps.Check();
                                                  },
                                                  {},
                                                  0});
    // Returning here drops all the partial results, so the kept renderings hold nothing from a job
    // that was stopped.
    if (!end)
        return LookMaking::Stopped;
    // Keeping the converted bitmap with the parent spares its other looks the conversion. One that
    // is there already is left in place.
    if (bitmapMade && !parent.made->bitmap)
        parent.made->bitmap = std::move(bitmapMade);
    if (fittedMade)
        renderings_.keepFitted(result.look, std::move(*fittedMade));
    if (result.picture)
        renderings_.keepFinished(result.look, *result.picture);
    // Stored after failure as well as success, since lookPicture needs the reason in the one case
    // and the picture in the other. The caller clears it when done.
    madeLook_ = std::move(result);
    return LookMaking::Ready;
}

void MosaicModel::showPicture(int16_t index, QPoint place, const QImage& picture,
                              const platform::gui::TwipsPerPixel& screen) {
    MosaicTile& tile = tiles_[static_cast<size_t>(index)];
    tile.picture = platform::gui::Picture(picture);
    // The size is taken from the picture just set, so the picture must be assigned first. The
    // index is not checked here; callers pass one they have already used.
    tile.place = QRect(place, TilePixelSize(tile.picture, screen));
    tileChanged(index);
}

std::optional<QImage> MosaicModel::renderLook(const MosaicParent& parent, const TileRenderings::Look& look,
                                              int32_t rotate, std::string& failure) const {
    // The same work as in makeLookInJob, but done directly, for looks that no job has prepared.
    // The parent's bitmap is again fetched only if no fitted image is kept.
    const std::shared_ptr<const std::string> fitted = renderings_.fitted(look);
    std::optional<std::string> fittedMade;
    std::optional<QImage> picture = finishLook(
        services_.imageServer, [&]() -> std::string_view { return parentImage(parent); }, fitted.get(), look, rotate,
        fittedMade, failure);
    if (fittedMade)
        renderings_.keepFitted(look, std::move(*fittedMade));
    return picture;
}

std::optional<QImage> MosaicModel::finishLook(core::ImageServer server,
                                              const std::function<std::string_view()>& parentBitmap,
                                              const std::string* fitted, const TileRenderings::Look& look,
                                              int32_t rotate, std::optional<std::string>& fittedMade,
                                              std::string& failure) {
    // Fit into the square (from the parent's picture, kept), turn, mirror
    // top to bottom, mirror left to right.
    if (!fitted) {
        platform::Outcome<std::string> image =
            server.resize(parentBitmap(), {.width = look.side, .height = look.side, .mode = look.mode});
        if (!image) {
            failure = image.Reason();
            return std::nullopt;
        }
        fittedMade = std::move(*image);
        fitted = &*fittedMade;
    }
    std::string_view latest = *fitted;
    std::string image;
    // Each step takes the one before's result.
    const auto step = [&](std::string_view operation, int32_t amount) {
        // The answer goes into its own string first, because latest may still be a view of image
        // while the server reads it. Only then is image replaced and the view pointed at it again.
        platform::Outcome<std::string> result = server.effect(latest, operation, amount, 0);
        if (!result) {
            failure = result.Reason();
            return false;
        }
        image = std::move(*result);
        latest = image;
        return true;
    };
    // The order is fixed, as turning after mirroring would give another picture. An angle of 0 and
    // unset flags cost no call, and the first step that fails ends the chain with its reason in
    // failure.
    if ((rotate != 0 && !step("rotate", rotate)) || (look.flip && !step("flip", 0)) || (look.flop && !step("flop", 0)))
        return std::nullopt;
    // Kept in the one format the canvas is composed from.
    QImage pixels;
    try {
        // The server's answer is decoded here, so bytes that are no picture become an ordinary
        // failure with a reason instead of an exception.
        pixels = platform::gui::Picture::pixelsOf(latest).image();
    } catch (const RunTimeError&) {
        failure = "its result is no picture";
        return std::nullopt;
    }
    pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    return pixels;
}

void MosaicModel::ResetTileValues(int16_t Index) {
    // Only the four look values change; ID, place and order stay. The picture stays as well, so
    // the caller has to render the tile afterwards, as placeTile does.
    MosaicTile& tile = tileAt(Index);
    for (const auto& [name, value] : DefaultLook)
        tile.setOtherValue(name, value);
    tileChanged(Index);
}

void MosaicModel::ChangeTileValue(int16_t Index, const std::string& Name, int32_t Delta) {
    if (Index == -1)
        return;
    MosaicTile& tile = tileAt(Index);
    // Changes the value but not the picture, so it is run through changeAndRender when the tile is
    // to be shown. Delta counts for "rotate" only. Other names are ignored and do not mark the
    // mosaic as changed.
    const std::string name = lowerCase(Name);
    if (name == "rotate") {
        tile.setValues("Rotate", changedValues(tile.values(), name, Delta).Values("Rotate"));
    } else if (name == "flip" || name == "flop") {
        tile.setValues(Name, changedValues(tile.values(), name, Delta).Values(name));
    } else {
        return;
    }
    tileChanged(Index);
    dirty_ = true;
}

bool MosaicModel::changeAndRender(int16_t index, const std::function<void()>& change) {
    // A tile that cannot be rendered keeps its values with its picture.
    const std::string before = tileAt(index).values().AllValues();
    // The change may touch any value, the ID included, because all of them were saved as one text.
    change();
    if (RenderTile(index))
        return true;
    MosaicTile& tile = tiles_[static_cast<size_t>(index)];
    // The ID as the change left it, read before the old values return, so that tileRetagged can
    // move the count back. If the ID never changed, that call does nothing.
    const std::string id = tile.ID();
    tile.setAllValues(before);
    tileRetagged(index, id);
    tileChanged(index);
    return false;
}

void MosaicModel::changeCurrentTile(const std::string& name, int32_t delta) {
    const int16_t index = CurrentTile();
    if (index == -1)
        return;
    const MosaicTile& tile = tiles_[static_cast<size_t>(index)];
    // The new look is tried on a copy first: tested against the limits, then made in a job. The
    // tile itself changes only in the last step, where RenderTile finds the picture ready. A
    // refusal or a stop leaves the tile untouched.
    const MosaicValues changed = changedValues(tile.values(), name, delta);
    if (lookRefused(tile.look(), mosaic::TileLookOf(changed)))
        return;
    const auto forget = qScopeGuard([this] { madeLook_.reset(); });
    if (makeLookInJob(changed) == LookMaking::Stopped)
        return;
    reportRenderFailure(!changeAndRender(index, [&] { ChangeTileValue(index, name, delta); }));
}

bool MosaicModel::SizeTile(int16_t Index, const std::string& Size) {
    if (!MayResizeTile(Index, Size))
        return false;
    // The copy with the new size serves only to prepare the look. The tile's own Size is set
    // inside changeAndRender, which puts the old one back if the picture cannot be shown.
    MosaicValues sized = tileAt(Index).values();
    sized.setValues("Size", Size);
    const auto forget = qScopeGuard([this] { madeLook_.reset(); });
    if (makeLookInJob(sized) == LookMaking::Stopped)
        return false;
    const bool rendered = changeAndRender(Index, [&] { setTileValue(Index, "Size", Size); });
    reportRenderFailure(!rendered);
    if (rendered)
        dirty_ = true;
    return rendered;
}

void MosaicModel::RotateCurrentTileClockWise() { changeCurrentTile("rotate", 90); }

void MosaicModel::RotateCurrentTileAntiClockWise() { changeCurrentTile("rotate", -90); }

// The 0 is a filler: mirroring switches the flag to its opposite and takes no amount.
void MosaicModel::FlipCurrentTile() { changeCurrentTile("flip", 0); }

void MosaicModel::FlopCurrentTile() { changeCurrentTile("flop", 0); }

void MosaicModel::ResetChildren(const std::string& ID) {
    const int64_t defaultPixels = mosaic::TilePixels(defaultAppearance());
    // Adds up the differences over the parent's tiles, so large tiles going back to the default
    // make up for small ones that grow. An empty ID adds nothing, since it would match the free
    // elements.
    int64_t more = 0;
    for (const MosaicTile& tile : tiles_)
        if (!ID.empty() && tile.ID() == ID)
            more += defaultPixels - tile.pixels();
    // (The parent's tiles all take one look, neither turned nor mirrored:
    // that never asks more fitting or turning than their looks before.)
    if (tilePixelsRefused(more))
        return;
    const auto forget = qScopeGuard([this] { madeLook_.reset(); });
    // A parent without tiles starts no job. The values passed are those of a new tile, which are
    // exactly the look its tiles are reset to.
    if (CountChildren(ID) > 0 && makeLookInJob(newTileValues(ID, {})) == LookMaking::Stopped)
        return;
    HideHighlights();
    // Every tile of the parent takes the one default look, made when the
    // first tile that can be placed asks for it. A tile that cannot be
    // rendered (its place unreadable, or the look not made) keeps its
    // values and its picture.
    const int16_t slot = ID.empty() ? -1 : FindParent(ID);
    const platform::gui::TwipsPerPixel screen = twips();
    std::optional<QImage> look;
    bool looked = false;
    bool failed = false;
    for (size_t index = 0; index < tiles_.size(); ++index) {
        MosaicTile& tile = tiles_[index];
        if (tile.ID() != ID)
            continue;
        dirty_ = true;
        const std::optional<QPoint> place = placeOf(tile, screen);
        if (slot != -1 && place && !looked) {
            // Set before the attempt, so a look that fails is not asked for again by each of the
            // remaining tiles.
            looked = true;
            std::string failure;
            try {
                look = lookPicture(parents_[static_cast<size_t>(slot)], defaultAppearance(), failure);
                // The sentence is built on success too, but it is used only when look stayed
                // empty.
                failure = "the image server cannot render it (" + failure + ")";
            } catch (const RunTimeError& error) {
                failure = error.description();
            }
            if (!look)
                renderFailure_ = failure;
        }
        if (!place)
            renderFailure_ = "its place (Top, Left) is no pair of 32-bit numbers";
        if (!look || !place) {
            failed = true;
            continue;
        }
        for (const auto& [name, value] : DefaultLook)
            tile.setOtherValue(name, value);
        showPicture(static_cast<int16_t>(index), *place, *look, screen);
    }
    ShowChildren(ID);
    // One report for the whole parent, however many tiles failed. It gives the reason stored last.
    reportRenderFailure(failed);
}

void MosaicModel::CloneTile() {
    const int16_t source = CurrentTile();
    if (source == -1)
        return;
    // Not to be used after placeTile, which may add an element and so move the tiles in memory.
    const MosaicTile& original = tiles_[static_cast<size_t>(source)];
    if (newTileRefused(original.pixels(), original.look()))
        return;
    const auto forget = qScopeGuard([this] { madeLook_.reset(); });
    // The copy looks exactly like its source, so if that picture is still kept, this returns
    // without starting a job.
    if (makeLookInJob(original.values()) == LookMaking::Stopped)
        return;
    const int16_t copy = placeTile(original.ID(), original.values().AllValues(), true);
    if (copy == -1) {
        reportRenderFailure(true);
        return;
    }
    // The copy lies on top, so it takes the next front number, and GridSize
    // pixels right of and below its source.
    const bool rendered = changeAndRender(copy, [&] {
        MosaicTile& tile = tiles_[static_cast<size_t>(copy)];
        // The copied values brought the source's order number along, so the copy needs one of its
        // own. If the render after this change fails, the copy keeps the source's values and
        // place.
        frontCounter_ = mosaic::Advanced(frontCounter_, 1);
        tile.setValues("Order", std::to_string(frontCounter_));
        // Added up in 64 bits, so a place near the 32-bit limit cannot overflow before
        // HeldTileTwips has seen it. At 15 twips a pixel, a grid of 8 pixels takes a Top of 150 to
        // 270.
        const int64_t top = mosaic::WholeNumber(tile.values().Values("Top")).value_or(0);
        const int64_t left = mosaic::WholeNumber(tile.values().Values("Left")).value_or(0);
        const platform::gui::TwipsPerPixel screen = twips();
        tile.setValues("Top", std::to_string(mosaic::HeldTileTwips(top + screen.pixelsToTwipsY(gridSize_), screen.y)));
        tile.setValues("Left",
                       std::to_string(mosaic::HeldTileTwips(left + screen.pixelsToTwipsX(gridSize_), screen.x)));
    });
    DeselectTiles();
    reportRenderFailure(!rendered);
}

// Stacking

void MosaicModel::raiseTile(int16_t index) { stackTile(index, true); }

void MosaicModel::lowerTile(int16_t index) { stackTile(index, false); }

void MosaicModel::stackTile(int16_t index, bool toFront) {
    // The tile moved is most often near the top already: look from there.
    const auto found = std::find(stack_.rbegin(), stack_.rend(), index);
    // The base of a reverse iterator lies one past its element, hence the step. In {5, 7, 9} the
    // base for 7 points at 9, and that of the next one at 7. The index must be in stack_, which
    // holds for all elements because loadTileElement enters them and none is taken out for good.
    stack_.erase(std::next(found).base());
    if (toFront)
        stack_.push_back(index);
    else
        stack_.insert(stack_.begin(), index);
    if (sink_)
        sink_->TileStacked(index, toFront);
}

void MosaicModel::TileToFront(int16_t Tile) {
    if (Tile == -1)
        return;
    // Called for its range check only: a bad index throws here, before the stack is searched for
    // it.
    tileAt(Tile);
    raiseTile(Tile);
    frontCounter_ = mosaic::Advanced(frontCounter_, 1);
    tiles_[static_cast<size_t>(Tile)].setOrderValue(frontCounter_);
    tileChanged(Tile);
    dirty_ = true;
}

void MosaicModel::TileToBack(int16_t Tile) {
    if (Tile == -1)
        return;
    tileAt(Tile);
    lowerTile(Tile);
    // The back counter runs down as the front counter runs up, so each tile sent back gets a
    // number one below the previous one.
    backCounter_ = mosaic::Advanced(backCounter_, -1);
    tiles_[static_cast<size_t>(Tile)].setOrderValue(backCounter_);
    tileChanged(Tile);
    dirty_ = true;
}

void MosaicModel::ChildrenToFront(const std::string& ID) {
    // If the order numbers run out, stackChildren throws after tidying the stack, and ShowChildren
    // is not reached.
    stackChildren(ID, true);
    ShowChildren(ID);
}

void MosaicModel::ChildrenToBack(const std::string& ID) {
    stackChildren(ID, false);
    ShowChildren(ID);
}

void MosaicModel::stackChildren(const std::string& ID, bool toFront) {
    // What TileToFront (TileToBack) does to each of the parent's tiles in
    // ascending index order, with the stack rearranged once: each moved
    // tile leaves its place at once, and at the end they all go on top in
    // the order moved (to the bottom in the reverse order). A stacking
    // number that runs out stops it where one by one would have stopped.
    constexpr int16_t Moved = -1;
    // The inverse of stack_, giving the place of each tile without a search. For a stack of {2, 0,
    // 1} it holds {1, 2, 0}.
    std::vector<size_t> stackPlace(tiles_.size());
    for (size_t place = 0; place < stack_.size(); ++place)
        stackPlace[static_cast<size_t>(stack_[place])] = place;
    std::vector<int16_t> moved;
    size_t numbered = 0;
    std::exception_ptr failure;
    try {
        for (size_t index = 0; index < tiles_.size(); ++index) {
            if (tiles_[index].ID() != ID)
                continue;
            // Marked rather than erased, so the places noted in stackPlace stay right for the
            // tiles still to come. No element has the index -1.
            stack_[stackPlace[index]] = Moved;
            // Noted before the counter moves, because TileToFront also restacks a tile before
            // numbering it. A tile whose number overflows is thus still moved.
            moved.push_back(static_cast<int16_t>(index));
            int32_t& counter = toFront ? frontCounter_ : backCounter_;
            counter = mosaic::Advanced(counter, toFront ? 1 : -1);
            tiles_[index].setOrderValue(counter);
            ++numbered;
        }
    } catch (...) {
        // Held back until the marks are out of the stack and the moved tiles are in again; leaving
        // at once would lose them from stack_.
        failure = std::current_exception();
    }
    std::erase(stack_, Moved);
    // With a stack of {0, 1, 2, 3} and tiles 1 and 3 moved, the front gives {0, 2, 1, 3} and the
    // back {3, 1, 0, 2}, just as moving them singly would.
    if (toFront)
        stack_.insert(stack_.end(), moved.begin(), moved.end());
    else
        stack_.insert(stack_.begin(), moved.rbegin(), moved.rend());
    // One restack for all of them: a restack and a change per tile cost the
    // page more than the stacking itself on tens of thousands of tiles.
    if (sink_ && !moved.empty())
        sink_->TilesRestacked();
    // Counts only tiles that received a number, so a parent without tiles leaves the mosaic
    // unmodified.
    if (numbered > 0)
        dirty_ = true;
    if (failure)
        std::rethrow_exception(failure);
}
