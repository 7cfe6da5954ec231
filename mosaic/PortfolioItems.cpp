// The Portfolio page's items: adding, clearing, deleting, compacting,
// moving, the layout with its shadows, the thumbnail size, the selection and
// the selected item's values.
#include "mosaic/Portfolio.h"

#include "core/model/Variant.h"
#include "core/ui/modMainMessages.h"
#include "imaging/ZbpictureBox.h"
#include "imaging/clsZbimageThumb.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/model/PortfolioLayout.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <cmath>
#include <limits>
#include <utility>

using platform::gui::geometryTwips;
using platform::gui::TwipsRect;

namespace {

constexpr int16_t UnableToUsePicture = 10;
// A new item's thumbnail is fitted into a square of this many pixels.
constexpr int32_t ThumbnailPixels = 150;
constexpr int32_t FitPlainly = 10;
constexpr int ShadowOffsetPixels = 8;
constexpr int ShadowShrinkPixels = 4;

constexpr char DesignValue[] = "Design";
constexpr char ArtWorkValue[] = "AsArtwork";

// Text that Variant cannot turn into a Boolean counts as false, so an unreadable flag makes
// neither a selection query nor a readContents run fail.
bool truthOf(const std::string& text) {
    try {
        return core::Variant(text).toBoolean();
    } catch (const RunTimeError&) {
        return false;
    }
}

// The flag is stored as the text "True" or "False", which truthOf turns back into a bool.
void setItemValues(ZbpictureBox& box, const std::string& design, bool asArtWork) {
    box.setValues(DesignValue, design);
    box.setValues(ArtWorkValue, asArtWork ? "True" : "False");
}

// The values an item keeps besides its picture, to put back as they were.
struct KeptSlot {
    std::string caption;
    platform::gui::Picture picture;
    std::string design;
    std::string artWork;
    // Both flags are the box's own state, taken without regard to its parents, so putting them
    // back gives the same result while the page is hidden or disabled.
    bool visible;
    bool enabled;
};

} // namespace

// ---- Slots

ZbpictureBox& Portfolio::item(int16_t slot) const { return pItem_(slot); }

ShapeControl& Portfolio::shadow(int16_t slot) const { return shpBack_(slot); }

std::vector<int> Portfolio::loadedSlots() const { return pItem_.Indexes(); }

// Asks for the item's own hidden state rather than Qt's isVisible, so items still count while the
// page that holds them is not on screen.
bool Portfolio::isVisibleItem(int16_t slot) const { return !item(slot).isHidden(); }

// Tests the box only up to its parent: a disabled page or window does not make its items look
// unused.
bool Portfolio::isEnabledItem(int16_t slot) const {
    const ZbpictureBox& box = item(slot);
    return box.isEnabledTo(box.parentWidget());
}

// Visible and enabled change together because the two are read in different places: freeSlot and
// captions go by visibility, Items and LayoutItems by the enabled state.
void Portfolio::setInUse(int16_t slot, bool inUse) {
    item(slot).setEnabled(inUse);
    item(slot).setVisible(inUse);
}

// One entry per slot number. Hidden slots keep a default entry, so the caption still lying in a
// cleared slot does not block that name for a new item.
portfolio::SlotCaptions Portfolio::captions() const {
    portfolio::SlotCaptions names(static_cast<size_t>(pItem_.UBound()) + 1);
    for (const int slot : loadedSlots())
        if (isVisibleItem(static_cast<int16_t>(slot)))
            names[static_cast<size_t>(slot)] = item(static_cast<int16_t>(slot)).Caption();
    return names;
}

// Counts enabled slots, not loaded ones. DeleteItem disables its item before compacting, so the
// count is then already the number of items that will remain.
int32_t Portfolio::Items() const {
    int32_t count = 0;
    for (const int slot : loadedSlots())
        count += isEnabledItem(static_cast<int16_t>(slot)) ? 1 : 0;
    return count;
}

// ---- Adding and clearing

void Portfolio::AddItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern,
                        const std::string& Caption, bool AsImage, const std::string& Image, bool AsArtWork) {
    if (!addItem(DisplayPicture, Pattern, Caption, AsImage, Image, AsArtWork))
        reportFailure(UnableToUsePicture);
}

// Finds the first slot at or after from that is loaded but hidden, or loads the next one. With
// slots 0 to 2 loaded and 1 hidden, a search from 0 gives 1; with all three visible it loads 3. A
// hidden slot stays free until setInUse shows it. Nothing is returned when the page is full.
std::optional<int16_t> Portfolio::freeSlot(int16_t from) {
    // Slots are loaded from 0 up and unloaded from the top down, so the
    // loaded ones have no gaps.
    int slot = from;
    while (pItem_.IsLoaded(slot) && isVisibleItem(static_cast<int16_t>(slot)))
        ++slot;
    if (pItem_.IsLoaded(slot))
        return static_cast<int16_t>(slot);
    // Slot numbers are 16-bit: however much the page may hold, none past
    // 32,767.
    if (slot >= services_.capacity.items || slot > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    pItem_.Load(slot);
    // Behind every item once, rather than at every layout: each move in the
    // stacking order repaints the shadow's place.
    shpBack_.Load(slot).lower();
    return static_cast<int16_t>(slot);
}

// False means either no free slot or a picture that could not be made. The values, caption and
// visibility are set only after the picture is in the box.
bool Portfolio::addItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern,
                        const std::string& Caption, bool AsImage, const std::string& Image, bool AsArtWork) {
    const std::optional<int16_t> free = freeSlot(0);
    if (!free)
        return false;
    DeselectAll();
    const int16_t slot = *free;
    ZbpictureBox& box = item(slot);
    // The picture first: when it cannot be made the slot stays free.
    try {
        // Image text goes to the box unscaled; only a picture passes through the thumbnail step.
        if (AsImage) {
            box.setImage(Image);
        } else {
            clsZbimageThumb thumb(services_.imageServer);
            thumb.setPicture(DisplayPicture);
            if (AsArtWork) {
                thumb.setMaxWidth(ThumbnailPixels);
                thumb.setMaxHeight(ThumbnailPixels);
                thumb.Thumbnail();
            } else {
                // Plain scaling keeps a design's cells sharp.
                thumb.Resize(ThumbnailPixels, ThumbnailPixels, FitPlainly);
            }
            const platform::gui::Picture thumbnail = thumb.OutputPicture();
            // An empty result counts as a failure just as a RunTimeError does, and leaves the slot
            // hidden.
            if (thumbnail.isEmpty())
                return false;
            box.setPicture(thumbnail);
        }
    } catch (const RunTimeError&) {
        return false;
    }
    setItemValues(box, Pattern, AsArtWork);
    // A given caption is taken as it is; only the default name is made unique. The slot is still
    // hidden here, so captions() leaves out whatever caption it had before.
    box.setCaption(Caption.empty() ? portfolio::UniqueName(captions(), "Untitled") : Caption);
    setInUse(slot, true);
    // Must follow setInUse, since the layout gives a place only to enabled slots.
    LayoutItems();
    box.raise();
    box.setPictureSelected(true);
    box.Refresh();
    dirty_ = true;
    return true;
}

// Fills free slots without laying out or selecting anything, which loadDocument does once at the
// end. The names in use are gathered once and extended with each item, so captions stay unique
// among the document's items as well as against those already on the page.
void Portfolio::placeDocumentItems(std::vector<DocumentItem>& items) {
    portfolio::NamesInUse names(captions());
    int16_t from = 0;
    for (DocumentItem& each : items) {
        const std::optional<int16_t> slot = freeSlot(from);
        if (!slot)
            return; // full: the caller counted the items first, so never
        // The next search starts at the slot just filled, which is visible by then and is stepped
        // over. With items in 0 to 2, the first search gives 3 and the second starts at 3 and
        // gives 4, without walking the earlier slots again.
        from = *slot;
        std::string caption = names.unique(each.values.caption);
        if (caption.empty())
            caption = names.unique("Untitled");
        names.add(caption);
        ZbpictureBox& box = item(*slot);
        // Leaves an empty picture in the list, so the list lets go of each picture as its box
        // takes it.
        box.setPicture(std::exchange(each.picture, {}));
        setItemValues(box, each.values.design, each.values.asArtWork);
        box.setCaption(caption);
        setInUse(*slot, true);
    }
}

// The starting amount for the pixel limit when a document is merged. The product is taken in 64
// bits because 50,000 by 50,000 pixels, 2.5 billion, would not fit in an int.
int64_t Portfolio::picturePixels() const {
    int64_t pixels = 0;
    for (const int slot : loadedSlots()) {
        const ZbpictureBox& box = item(static_cast<int16_t>(slot));
        if (!box.isHidden())
            pixels += int64_t{box.Picture().widthPixels()} * box.Picture().heightPixels();
    }
    return pixels;
}

// The slots stay loaded, hidden and disabled, for freeSlot to hand out again. Shadows are hidden
// here because no layout runs to do it.
void Portfolio::ClearPortfolio() {
    for (const int slot : loadedSlots()) {
        ZbpictureBox& box = item(static_cast<int16_t>(slot));
        setInUse(static_cast<int16_t>(slot), false);
        box.setPicture({});
        box.setValues(DesignValue, "");
        shadow(static_cast<int16_t>(slot)).hide();
    }
}

// ---- Deleting

void Portfolio::DeleteItem(int16_t Item) {
    // -1 stands for the selected item; when nothing is selected it stays -1 and nothing happens.
    if (Item == -1)
        Item = static_cast<int16_t>(GetSelectedItem());
    if (Item == -1 || !pItem_.IsLoaded(Item))
        return;
    const modMain::BusyGuard busy(services_.busy);
    DeselectAll();
    // Out of use before compacting: CompactItems gathers what is visible and counts what is
    // enabled, so this alone leaves the item out.
    setInUse(Item, false);
    if (!CompactItems()) {
        // Nothing was moved: the item stays where it was, selected.
        setInUse(Item, true);
        item(Item).setPictureSelected(true);
        PlaceItemShadow(Item);
        reportFailure(UnableToUsePicture);
        return;
    }
    scrollPanel_->Reset();
    dirty_ = true;
}

// Moves contents, not boxes, down into slots 0 to count - 1 and unloads the rest. With items 0 to
// 3 and 1 taken out of use, the contents of 0, 2 and 3 go into 0, 1 and 2, and slot 3 is unloaded.
bool Portfolio::CompactItems() {
    const int32_t count = Items();
    // With no items left nothing is unloaded, and in the loop below count is at least 1, so slot 0
    // survives either way. SetPicSize measures that slot.
    if (count == 0) {
        for (const int slot : loadedSlots())
            shadow(static_cast<int16_t>(slot)).hide();
        return true;
    }
    std::vector<int16_t> visible;
    for (const int slot : loadedSlots())
        if (isVisibleItem(static_cast<int16_t>(slot)))
            visible.push_back(static_cast<int16_t>(slot));
    std::vector<portfolio::ItemValues> contents;
    // Everything is read before the first write, so a failed read changes nothing, and
    // writeContents undoes a failed write. Slots are unloaded only once both have succeeded.
    if (!readContents(visible, contents) || !writeContents(0, contents))
        return false;
    for (int slot = pItem_.UBound(); slot >= count; --slot) {
        pItem_.Unload(slot);
        shpBack_.Unload(slot);
    }
    return true;
}

// On failure contents holds only the slots read before the one that failed, so callers use it only
// when the result is true.
bool Portfolio::readContents(const std::vector<int16_t>& from, std::vector<portfolio::ItemValues>& contents) {
    contents.clear();
    try {
        for (const int16_t slot : from) {
            ZbpictureBox& box = item(slot);
            contents.push_back(
                {box.Image(), box.Values(DesignValue), box.Caption(), truthOf(box.Values(ArtWorkValue))});
        }
    } catch (const RunTimeError&) {
        return false;
    }
    return true;
}

// All or nothing: either every slot from first on takes its new content, or each one touched gets
// its old state back. The slots must already be loaded.
bool Portfolio::writeContents(int16_t first, const std::vector<portfolio::ItemValues>& contents) {
    std::vector<KeptSlot> kept;
    try {
        for (size_t k = 0; k < contents.size(); ++k) {
            ZbpictureBox& box = item(static_cast<int16_t>(first + k));
            // Recorded before the first change to this box, so a slot that fails halfway is
            // restored too.
            kept.push_back({box.Caption(), box.Picture(), box.Values(DesignValue), box.Values(ArtWorkValue),
                            !box.isHidden(), box.isEnabledTo(box.parentWidget())});
            box.setCaption(contents[k].caption);
            box.setImage(contents[k].image);
            setInUse(static_cast<int16_t>(first + k), true);
            setItemValues(box, contents[k].design, contents[k].asArtWork);
        }
    } catch (const RunTimeError&) {
        // Covers only the slots reached: a failure at the third of five restores three. The kept
        // Picture is put back directly, without going through image text again.
        for (size_t k = 0; k < kept.size(); ++k) {
            ZbpictureBox& box = item(static_cast<int16_t>(first + k));
            box.setCaption(kept[k].caption);
            box.setPicture(kept[k].picture);
            box.setValues(DesignValue, kept[k].design);
            box.setValues(ArtWorkValue, kept[k].artWork);
            box.setEnabled(kept[k].enabled);
            box.setVisible(kept[k].visible);
        }
        return false;
    }
    return true;
}

// ---- Layout

void Portfolio::LayoutItems() {
    std::vector<bool> inUse(static_cast<size_t>(pItem_.UBound()) + 1);
    for (const int slot : loadedSlots())
        inUse[static_cast<size_t>(slot)] = isEnabledItem(static_cast<int16_t>(slot));
    // Slots that are not in use get no place, and their boxes stay where they are.
    const auto places = portfolio::LayoutPositions(inUse, itemGap_, cellWidth_, cellHeight_,
                                                   static_cast<float>(geometryTwips(*scrollPanel_).width));
    for (const int slot : loadedSlots()) {
        ZbpictureBox& box = item(static_cast<int16_t>(slot));
        if (const auto& place = places[static_cast<size_t>(slot)]) {
            const TwipsRect now = geometryTwips(box);
            // Boxes already in their place are not moved.
            if (now.top != place->y() || now.left != place->x())
                platform::gui::moveTwips(box, place->x(), place->y());
        }
    }
    // After all moves, because a shadow's place is derived from its box. The hidden slots are
    // included so that their shadows are hidden as well.
    for (const int slot : loadedSlots())
        PlaceItemShadow(static_cast<int16_t>(slot));
    scrollPanel_->Refresh();
}

void Portfolio::layoutFromOrigin() {
    // Before the layout, whose places count from the panel's origin.
    scrollPanel_->Reset();
    LayoutItems();
}

// The shadow starts 8 pixels right of and below the box and is 4 pixels smaller each way, so it
// shows 4 pixels beyond the right and bottom edges. A box from 10 to 160 gets a shadow from 18 to
// 164. A box smaller than 4 pixels gives a size of zero, not a negative one.
void Portfolio::PlaceItemShadow(int16_t slot) {
    const ZbpictureBox& box = item(slot);
    ShapeControl& shape = shadow(slot);
    const TwipsRect place = geometryTwips(box);
    const double offsetX = platform::gui::pixelsToTwipsX(ShadowOffsetPixels);
    const double offsetY = platform::gui::pixelsToTwipsY(ShadowOffsetPixels);
    const double shrinkX = platform::gui::pixelsToTwipsX(ShadowShrinkPixels);
    const double shrinkY = platform::gui::pixelsToTwipsY(ShadowShrinkPixels);
    platform::gui::setGeometryTwips(shape,
                                    {place.left + offsetX, place.top + offsetY, std::max(0.0, place.width - shrinkX),
                                     std::max(0.0, place.height - shrinkY)});
    shape.setVisible(!box.isHidden());
}

// Slot 0 must be loaded, as it serves as the measure for the others. Its limits are set in twips:
// at 15 twips per pixel, 150 pixels become 2,250.
void Portfolio::SetPicSize(int16_t Pixels) {
    ZbpictureBox& first = item(0);
    first.setMaxWidth(static_cast<float>(Pixels * platform::gui::twipsPerPixelX()));
    first.setMaxHeight(static_cast<float>(Pixels * platform::gui::twipsPerPixelY()));
    // The cell is the size the first box really has after taking the limits, rounded to whole
    // twips, which need not be the size asked for.
    const TwipsRect cell = geometryTwips(first);
    cellWidth_ = static_cast<int16_t>(std::nearbyint(cell.width));
    cellHeight_ = static_cast<int16_t>(std::nearbyint(cell.height));
    // Every item takes the first one's box, and with it its cell.
    for (const int slot : loadedSlots()) {
        if (slot == 0)
            continue;
        ZbpictureBox& box = item(static_cast<int16_t>(slot));
        box.setMaxWidth(first.MaxWidth());
        box.setMaxHeight(first.MaxHeight());
    }
    LayoutItems();
}

void Portfolio::setThumbSize(int16_t size) {
    // The size is an index into ThumbSizes. One out of range keeps the present thumbnails, yet the
    // panel still scrolls back.
    if (size >= 0 && size < static_cast<int16_t>(std::size(ThumbSizes)))
        SetPicSize(ThumbSizes[size]);
    scrollPanel_->Reset();
}

// ---- Moving

void Portfolio::MoveItem(int16_t slot) {
    const modMain::BusyGuard busy(services_.busy);
    const int highest = pItem_.UBound();
    // The drop is measured where the cells are laid out: at the panel's
    // origin, however far it was scrolled.
    scrollPanel_->Reset();
    const TwipsRect dropped = geometryTwips(item(slot));
    const QPointF centre(dropped.left + dropped.width / 2, dropped.top + dropped.height / 2);
    // After the drop is measured, since this puts the dragged box back. The cells below are then
    // measured in their regular places, and each early return leaves a tidy page.
    LayoutItems();
    if (highest < 1 || slot > highest)
        return;
    // Hidden slots keep an empty entry and so offer no cell to drop on.
    std::vector<std::optional<QRectF>> cells(static_cast<size_t>(highest) + 1);
    for (const int each : loadedSlots()) {
        if (!isVisibleItem(static_cast<int16_t>(each)))
            continue;
        const TwipsRect cell = geometryTwips(item(static_cast<int16_t>(each)));
        cells[static_cast<size_t>(each)] = QRectF(cell.left, cell.top, cell.width, cell.height);
    }
    const int16_t target = portfolio::DropTarget(cells, slot, centre, itemGap_);
    // Dropped on its own cell or on none: the layout above has already restored everything.
    if (target == slot || target < 0)
        return;
    // Only the slots from one end of the move to the other are rewritten. Moving 1 to 3 reads
    // slots 1, 2 and 3 and moves position 0 of that list to position 2; moving 3 to 1 takes
    // position 2 to position 0.
    const int16_t low = std::min(slot, target);
    const int16_t high = std::max(slot, target);
    std::vector<int16_t> shifted;
    for (int16_t each = low; each <= high; ++each)
        shifted.push_back(each);
    std::vector<portfolio::ItemValues> contents;
    if (!readContents(shifted, contents)) {
        reportFailure(UnableToUsePicture);
        return;
    }
    portfolio::MoveSlotContent(contents, static_cast<size_t>(slot - low), static_cast<size_t>(target - low));
    // On failure the slots already have their old contents back, so only the message remains.
    if (!writeContents(low, contents))
        reportFailure(UnableToUsePicture);
}

// ---- Selection

void Portfolio::DeselectAll() {
    for (const int slot : loadedSlots())
        item(static_cast<int16_t>(slot)).setPictureSelected(false);
}

// The lowest visible selected slot, or -1. Callers that select an item run DeselectAll first,
// which keeps the selection single.
int32_t Portfolio::GetSelectedItem() const {
    for (const int slot : loadedSlots())
        if (isVisibleItem(static_cast<int16_t>(slot)) && item(static_cast<int16_t>(slot)).PictureSelected())
            return slot;
    return -1;
}

std::string Portfolio::ItemName() const {
    const int32_t selected = GetSelectedItem();
    return selected == -1 ? std::string() : item(static_cast<int16_t>(selected)).Caption();
}

std::string Portfolio::Pattern() const {
    const int32_t selected = GetSelectedItem();
    return selected == -1 ? std::string() : item(static_cast<int16_t>(selected)).Values(DesignValue);
}

platform::gui::Picture Portfolio::Workpicture() {
    const int32_t selected = GetSelectedItem();
    return selected == -1 ? platform::gui::Picture() : item(static_cast<int16_t>(selected)).Picture();
}

// False when nothing is selected, the same answer as for an item stored as a design.
bool Portfolio::AsArtWork() const {
    const int32_t selected = GetSelectedItem();
    return selected != -1 && truthOf(item(static_cast<int16_t>(selected)).Values(ArtWorkValue));
}

void Portfolio::reportFailure(int16_t Code, const std::string& reason) {
    // The reason goes along as a list of one value, even when it is empty.
    services_.reportError(Code, {core::Variant(reason)});
}
