// The mosaic's parents, the queries over parents and tiles, and the routines
// that keep what the page shows of them: captions, selection, overlays and
// the canvas's shadow.
#include "mosaic/model/MosaicModel.h"

#include "core/services/Job.h"
#include "core/services/modImgFiles.h"
#include "imaging/clsZbimageMark.h"
#include "mosaic/model/MosaicNumbers.h"
#include "platform/RunTimeError.h"
#include "platform/gui/ColorValue.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The new canvas's side in twips: 550 pixels at 15 twips per pixel.
constexpr double CanvasStartTwips = 8250;
constexpr int ShadowOffsetPixels = 8;
constexpr int ShadowInsetPixels = 4;

[[noreturn]] void raiseNoSuchElement(int index) {
    throw RunTimeError(340, "Control array element '" + std::to_string(index) + "' doesn't exist");
}

std::string childrenCaption(int16_t children) {
    if (children == 0)
        return "No children";
    if (children == 1)
        return "1 child";
    return std::to_string(children) + " children";
}

} // namespace

// Starts with one empty parent slot, one free tile element and one hidden overlay. The stack, the
// slot index, the count of free elements and the free list are filled to match that one element,
// and must stay in step with it. renderings_ reads the services_ member because the argument has
// already been moved from.
MosaicModel::MosaicModel(MosaicServices services)
    : services_(std::move(services)), parents_(1), tiles_(1),
      highlights_(1), stack_{0}, parentSlots_{{"", 0}}, tilesOf_{{"", 1}}, freeTiles_{0},
      renderings_(services_.keptRenderings) {
    tiles_.front().countIn(tally_.get());
    const platform::gui::TwipsPerPixel screen = twips();
    canvas_.resizePixels(screen.twipsToPixelsX(CanvasStartTwips), screen.twipsToPixelsY(CanvasStartTwips));
}

// Parents

MosaicParent& MosaicModel::parentAt(int16_t slot) {
    // The sign is tested before the cast to size_t, so the -1 that FindParent and CurrentParent
    // give for none raises here too.
    if (slot < 0 || static_cast<size_t>(slot) >= parents_.size())
        raiseNoSuchElement(slot);
    return parents_[static_cast<size_t>(slot)];
}

const MosaicParent& MosaicModel::parentAt(int16_t slot) const { return const_cast<MosaicModel*>(this)->parentAt(slot); }

std::string_view MosaicModel::parentImage(const MosaicParent& parent) const {
    // As the picture box hands out its picture: BMP at its quality of 75,
    // any failure an invalid picture (and asked again the next time).
    if (parent.picture.isEmpty() || !parent.made)
        throw RunTimeError(ErrorNumber::InvalidPicture);
    // Stored only when the conversion returns; if it throws, bitmap stays unset and the next call
    // tries again. The returned view reads the bitmap kept here, so it must not outlive it.
    if (!parent.made->bitmap)
        parent.made->bitmap = convertedParent(parent.picture, services_.imageServer);
    return parent.made->bitmap->bytes();
}

core::ImageBytes MosaicModel::convertedParent(const platform::gui::Picture& picture, core::ImageServer server) {
    std::string failure;
    std::optional<core::ImageBytes> image = parentBitmap(picture, std::move(server), &failure);
    if (!image)
        throw RunTimeError(ErrorNumber::InvalidPicture,
                           "the image server cannot convert its parent picture (" + failure + ")");
    return std::move(*image);
}

std::optional<core::ImageBytes> MosaicModel::parentBitmap(const platform::gui::Picture& picture,
                                                          core::ImageServer server, std::string* failure) {
    platform::Outcome<core::ImageBytes> image =
        modImgUtils::ConvertImageData<core::ImageBytes>(picture.fileBytes(), 75, "BMP", 0, server);
    // The reason must be read before the outcome is moved from below.
    if (!image && failure)
        *failure = image.Reason();
    return std::move(image).Value();
}

// Makes the JPEG of the new picture, then holds it against the parents in slot order until one
// matches. The job works on a list of shared pointers and pictures taken beforehand, and what it
// makes comes back by index in Found.made.
platform::Outcome<MosaicModel::Likeness> MosaicModel::compareWithParents(const platform::gui::Picture& pic) const {
    // Pictures are compared as the mark object hands them out (JPEG). Each
    // parent's is made once, when first compared.
    // The job reads the parents' pictures and comparisons, which nothing
    // changes while it runs, and keeps those it makes for the page to take
    // once it has ended whole.
    struct Compared {
        std::shared_ptr<ParentMade> made;
        platform::gui::Picture picture;
    };
    std::vector<Compared> parents;
    // Without parents the list stays empty: the one empty slot has no picture to compare.
    if (Parents() != -1)
        for (const MosaicParent& parent : parents_)
            parents.push_back({parent.made, parent.picture});
    struct Found {
        Likeness likeness;
        std::vector<std::pair<size_t, std::string>> made;
    };
    platform::Outcome<Found> found = modMain::RunForResult(services_.runJob, [&](modMain::JobSteps& steps) {
        Found compared;
        Likeness& likeness = compared.likeness;
        clsZbimageMark mark(steps.Server(services_.imageServer));
        mark.setPicture(pic);
        likeness.comparison = std::string(mark.Image().bytes());
        for (size_t index = 0; index < parents.size() && !likeness.duplicate; ++index) {
            steps.Check();
            const std::optional<std::string>& kept = parents[index].made->comparison;
            if (!kept) {
                mark.setPicture(parents[index].picture);
                compared.made.emplace_back(index, std::string(mark.Image().bytes()));
            }
            // When nothing was kept, the entry just appended for this parent is the last of
            // compared.made.
            likeness.duplicate = (kept ? *kept : compared.made.back().second) == likeness.comparison;
        }
        // A stop that arrives during the last comparison still ends the job here.
        steps.Check();
        return compared;
    });
    if (!found)
        return platform::Outcome<Likeness>::EndedAs(found);
    // Reached only when the job ended whole. The pointers are shared with parents_, so the texts
    // land in the page's own parents and serve the next comparison.
    for (auto& [index, text] : found->made)
        parents[index].made->comparison = std::move(text);
    return platform::Outcome<Likeness>::Done(std::move(found->likeness));
}

// Runs the comparison first and the refusal second, so a picture that is already a parent counts
// as success even when the page has no room for another.
bool MosaicModel::AddItem(const platform::gui::Picture& pic, bool AsArtWork) {
    platform::Outcome<Likeness> likeness = compareWithParents(pic);
    // A stopped comparison adds nothing; a duplicate is there already.
    if (!likeness)
        return false;
    if (likeness->duplicate)
        return true;
    if (parentRefused(int64_t(pic.widthPixels()) * pic.heightPixels()))
        return false;
    MosaicParent parent;
    parent.made = std::make_shared<ParentMade>();
    parent.picture = pic;
    // The ID uses the counter as it stands; the advanced counter is handed to takeParent, which
    // stores it only once the parent has its slot.
    parent.values.setValues("ID", mosaic::SixDigits(parentCounter_));
    // The picture's comparison is what it was compared as.
    parent.made->comparison = std::move(likeness->comparison);
    takeParent(std::move(parent), AsArtWork, mosaic::Advanced(parentCounter_, 1));
    return true;
}

void MosaicModel::addReadParent(core::ImageBytes bitmap, bool AsArtWork, const std::string& Values) {
    // The parent is made whole before it takes a slot, so a failure adds
    // nothing.
    MosaicParent parent;
    parent.made = std::make_shared<ParentMade>();
    // The picture keeps the server's bytes, which the bitmap holds.
    parent.picture =
        platform::gui::Picture::fromFileBytes(std::make_shared<const core::ImageBytes>(bitmap), bitmap.bytes());
    parent.values.setAllValues(Values);
    const std::string id = parent.values.Values("ID");
    const std::optional<int32_t> number = mosaic::WholeNumber(id);
    if (!number)
        throw RunTimeError(ErrorNumber::TypeMismatch, "its ID " + id + " is no number");
    // Must be checked before takeParent: the slot index keeps the first slot of an ID, so a second
    // parent of the same ID could not be found by it.
    if (FindParent(id) != -1)
        throw RunTimeError(ErrorNumber::InvalidPropertyValue, "its ID " + id + " is another parent picture's");
    // The server's BMP is what the parent's picture box hands out: the
    // server gives its own BMP back as it is, so converting it again, for
    // the picture and then for the first tile, only copied a large parent
    // twice more.
    parent.made->bitmap = std::move(bitmap);
    // A later new parent never repeats an ID in use.
    takeParent(std::move(parent), AsArtWork,
               std::max(mosaic::Advanced(parentCounter_, 1), mosaic::Advanced(*number, 1)));
}

// The shared end of AddItem and addReadParent. The caller must have set made, the picture and the
// ID; this gives the slot, updates the index, counter and tally, and then tells the sink.
void MosaicModel::takeParent(MosaicParent parent, bool AsArtWork, int32_t nextCounter) {
    parent.values.setValues("AsArtWork", AsArtWork ? "True" : "False");
    parent.enabled = true;
    parent.visible = true;
    // DeleteParentAt passes this serial to renderings_ to drop what was kept for the parent. It
    // rises with each parent taken.
    parent.made->serial = ++parentSerial_;
    int16_t slot = 0;
    // The first parent fills the empty slot 0, and the index is rebuilt so that the empty ID no
    // longer points there.
    if (Parents() == -1) {
        parents_.front() = std::move(parent);
        indexParents();
    } else {
        // Slots are 16-bit: with 32767 parents the next slot is 32767 and fits, with 32768 it
        // would not.
        if (parents_.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max()))
            throw RunTimeError(ErrorNumber::Overflow);
        slot = static_cast<int16_t>(parents_.size());
        parentSlots_.try_emplace(parent.values.Values("ID"), slot);
        parents_.push_back(std::move(parent));
    }
    parentCounter_ = nextCounter;
    // The tally needs the picture's size under its ID to work out what fitting it into the tile
    // sizes asks.
    tally_->looks.setParentPixels(parents_[static_cast<size_t>(slot)].values.Values("ID"),
                                  parentPixels(parents_[static_cast<size_t>(slot)]));

    // Adding a parent changes no other parent's caption.
    captionParent(slot);
    if (sink_)
        sink_->ParentChanged(slot);
    // Overlays shown for another parent's tiles go when a parent is added.
    HideHighlights();
    canvasVisible_ = true;
    PlaceShadow();
    if (sink_)
        sink_->ParentPanelReset();
    dirty_ = true;
}

bool MosaicModel::refusedForOpening(const std::optional<std::string>& refusal) {
    if (refusal)
        services_.reportError(UserErrorMosaicTooLarge, {core::Variant(*refusal)});
    return refusal.has_value();
}

bool MosaicModel::parentRefused(int64_t pixels) {
    int64_t allPixels = pixels;
    for (const MosaicParent& parent : parents_)
        allPixels += parentPixels(parent);
    // Parents() is the last slot, or -1 for none, so the count with one more is that plus 2: from
    // none it is 1, from slots 0 to 2 it is 4. The pixel bound is asked only when the count fits,
    // so one reason at most is reported.
    std::optional<std::string> refusal = mosaic::ParentCountRefusal(Parents() + 2);
    if (!refusal)
        refusal = mosaic::ParentPixelsRefusal(allPixels);
    return refusedForOpening(refusal);
}

int64_t MosaicModel::parentPixels(const MosaicParent& parent) {
    return int64_t(parent.picture.widthPixels()) * parent.picture.heightPixels();
}

void MosaicModel::DeleteParent(const std::string& ID) {
    // The empty ID is indexed to slot 0 while there are no parents, so it must not reach
    // FindParent.
    if (ID.empty())
        return;
    if (const int16_t slot = FindParent(ID); slot != -1)
        DeleteParentAt(slot);
}

// Deletes the parent's tiles first, then drops what is kept for it, and closes the gap in the
// slots last. The index and captions are renewed after the move, since both depend on which parent
// a slot holds.
void MosaicModel::DeleteParentAt(int16_t Slot) {
    // Called only for its range check, which raises before anything is changed.
    parentAt(Slot);
    HideHighlights();
    // A copy, because the slot's values are emptied or overwritten below while the ID is still
    // needed at the end.
    const std::string id = parents_[static_cast<size_t>(Slot)].values.Values("ID");
    DeleteChildren(id);
    tally_->looks.setParentPixels(id, 0);
    // An empty slot may have no made. The serial must be read now, before the next parent's is
    // moved into this slot.
    if (const auto& made = parents_[static_cast<size_t>(Slot)].made)
        renderings_.forget(made->serial);
    if (parents_.size() == 1) {
        // The only slot stays, empty. Its selection goes with its picture,
        // so no parent is current any more.
        parents_.front().empty();
        indexParents();
        UpdateParentCaptions();
        if (sink_)
            sink_->ParentPanelReset();
    } else {
        // The later parents move up one slot; each slot keeps its selection.
        for (size_t j = static_cast<size_t>(Slot); j + 1 < parents_.size(); ++j) {
            // Only the picture, its values and what was made from it move. Deleting slot 1 of 0 to
            // 3 copies 2 into 1 and 3 into 2 and drops slot 3; if slot 1 was selected, it stays so
            // and now holds the former slot 2.
            MosaicParent& to = parents_[j];
            const MosaicParent& from = parents_[j + 1];
            to.picture = from.picture;
            to.values.setValues("AsArtWork", from.values.Values("AsArtWork"));
            to.values.setValues("ID", from.values.Values("ID"));
            to.made = from.made;
        }
        parents_.pop_back();
        indexParents();
        UpdateParentCaptions();
        if (sink_)
            sink_->ParentPanelRefresh();
    }
    // Deleting the empty slot changes nothing a save would write.
    if (!id.empty())
        dirty_ = true;
}

void MosaicModel::parentsChanged() {
    if (sink_)
        sink_->ParentsChanged();
}

// Queries

int16_t MosaicModel::Parents() const {
    // With no parents there is still one slot, so an empty ID in slot 0, not the size of the list,
    // tells that there are none.
    if (parents_.front().values.Values("ID").empty())
        return -1;
    return static_cast<int16_t>(parents_.size() - 1);
}

int16_t MosaicModel::CurrentParent() const {
    for (size_t slot = 0; slot < parents_.size(); ++slot)
        if (parents_[slot].selected)
            return static_cast<int16_t>(slot);
    return -1;
}

std::string MosaicModel::CurrentID() const {
    const int16_t slot = CurrentParent();
    return slot == -1 ? std::string() : parents_[static_cast<size_t>(slot)].values.Values("ID");
}

int16_t MosaicModel::CurrentChildren() const { return CurrentParent() == -1 ? 0 : CountChildren(CurrentID()); }

int16_t MosaicModel::Children() const {
    int32_t children = 0;
    // The empty ID is left out because its count is that of the free tile elements.
    for (const MosaicParent& parent : parents_)
        if (const std::string id = parent.values.Values("ID"); !id.empty())
            children += CountChildren(id);
    return static_cast<int16_t>(children);
}

int16_t MosaicModel::CurrentTile() const {
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (tiles_[index].selected)
            return static_cast<int16_t>(index);
    return -1;
}

// Looks an ID up as text, so "3" does not find "000003". The empty ID finds slot 0 while there are
// no parents.
int16_t MosaicModel::FindParent(const std::string& ID) const {
    const auto found = parentSlots_.find(ID);
    return found == parentSlots_.end() ? int16_t(-1) : found->second;
}

void MosaicModel::indexParents() {
    parentSlots_.clear();
    // try_emplace keeps the first slot when an ID comes twice.
    for (size_t slot = 0; slot < parents_.size(); ++slot)
        parentSlots_.try_emplace(parents_[slot].values.Values("ID"), static_cast<int16_t>(slot));
}

int16_t MosaicModel::CountChildren(const std::string& ID) const {
    const auto found = tilesOf_.find(ID);
    return static_cast<int16_t>(found == tilesOf_.end() ? 0 : found->second);
}

// What the page shows

void MosaicModel::UpdateParentCaptions() {
    for (MosaicParent& parent : parents_)
        if (parent.enabled)
            parent.caption = childrenCaption(CountChildren(parent.values.Values("ID")));
    parentsChanged();
}

// Changes one caption without telling the sink; the caller does that, and the result lets it leave
// an unchanged caption alone.
bool MosaicModel::captionParent(int16_t slot) {
    MosaicParent& parent = parents_[static_cast<size_t>(slot)];
    if (!parent.enabled)
        return false;
    std::string caption = childrenCaption(CountChildren(parent.values.Values("ID")));
    if (caption == parent.caption)
        return false;
    parent.caption = std::move(caption);
    return true;
}

void MosaicModel::DeselectParents() {
    for (MosaicParent& parent : parents_)
        parent.selected = false;
    parentsChanged();
}

void MosaicModel::setParentSelected(int16_t Slot, bool selected) {
    parentAt(Slot).selected = selected;
    parentsChanged();
}

void MosaicModel::DeselectTiles() {
    // The sink hears only of tiles that were selected, so a call with no selection costs no
    // repainting.
    for (size_t index = 0; index < tiles_.size(); ++index)
        if (tiles_[index].selected) {
            tiles_[index].selected = false;
            tileChanged(static_cast<int16_t>(index));
        }
}

void MosaicModel::setTileSelected(int16_t Index, bool selected) {
    tileAt(Index).selected = selected;
    tileChanged(Index);
}

void MosaicModel::setTileValue(int16_t Index, const std::string& Name, const std::string& value) {
    MosaicTile& tile = tileAt(Index);
    // Taken before the change, because Name may be the ID itself; tileRetagged needs the old ID to
    // move the tile from one parent's count to the other's.
    const std::string before = tile.ID();
    tile.setValues(Name, value);
    tileRetagged(Index, before);
    tileChanged(Index);
}

// Tries the size on a copy of the tile's values, so the tile stays untouched whatever the answer.
bool MosaicModel::MayResizeTile(int16_t Index, const std::string& Size) {
    const MosaicTile& tile = tileAt(Index);
    MosaicValues resized;
    resized.setAllValues(tile.values().AllValues());
    resized.setValues("Size", Size);
    // Only the difference is asked for: an unturned tile going from side 100 to 200 asks 40000 -
    // 10000 = 30000 more. The look is weighed only when the pixels fit, so one message at most
    // appears.
    return !tilePixelsRefused(mosaic::TilePixels(resized) - tile.pixels()) &&
           !lookRefused(tile.look(), mosaic::TileLookOf(resized));
}

void MosaicModel::setTilePlace(int16_t Index, QPoint topLeft) {
    // moveTopLeft keeps the tile's size. A drag to (20000, -5) ends at (16000, -5).
    tileAt(Index).place.moveTopLeft({mosaic::HeldTileOffset(topLeft.x()), mosaic::HeldTileOffset(topLeft.y())});
    tileChanged(Index);
}

void MosaicModel::HideHighlights() {
    // With only the hidden member 0 left there is nothing to hide, and the sink is spared a
    // needless call.
    if (highlights_.size() == 1 && !highlights_.front().visible)
        return;
    highlights_.resize(1);
    highlights_.front().visible = false;
    if (sink_)
        sink_->HighlightsChanged();
}

void MosaicModel::ShowChildren(const std::string& ID) {
    if (sink_)
        sink_->SizeSliderDisabled();
    DeselectTiles();
    // The first overlay reuses the hidden member 0; overlays already shown
    // stay, so a second call adds a second set.
    for (const MosaicTile& tile : tiles_) {
        if (tile.ID() != ID)
            continue;
        // Member 0 is filled when hidden, otherwise a new one is appended. From hidden, three
        // tiles give three overlays; a second call for two tiles brings them to five.
        if (highlights_.front().visible)
            highlights_.emplace_back();
        highlights_.back() = {tile.place, true};
    }
    if (sink_)
        sink_->HighlightsChanged();
}

// Leaves the shadow where it was; it follows the canvas only when PlaceShadow runs.
void MosaicModel::setCanvasPlace(QPoint place) {
    canvasPlace_ = place;
    canvasChanged();
}

void MosaicModel::PlaceShadow() {
    // The shadow starts 8 pixels in and is 4 smaller, so it shows 4 pixels beyond the right and
    // bottom edges: for a canvas 550 wide it runs from 8 to 554. A canvas under 4 pixels gives a
    // size of 0, not a negative one.
    shadow_ = QRect(canvasPlace_.x() + ShadowOffsetPixels, canvasPlace_.y() + ShadowOffsetPixels,
                    std::max(0, canvas_.widthPixels() - ShadowInsetPixels),
                    std::max(0, canvas_.heightPixels() - ShadowInsetPixels));
    canvasChanged();
}

platform::gui::TwipsPerPixel MosaicModel::twips() const {
    // Twips handed in go first, so a reading that has them never asks the screen.
    return handedTwips_ ? *handedTwips_ : services_.screenTwips();
}

void MosaicModel::canvasChanged() {
    if (sink_)
        sink_->CanvasChanged();
}
