// The Portfolio page's items: the slots that show the model's items, adding,
// clearing, deleting, moving, the layout with its shadows, the thumbnail
// size, the selection and the selected item's values.
#include "mosaic/portfolio/Portfolio.h"

#include "core/model/Variant.h"
#include "core/ui/Jobs.h"
#include "core/ui/WindowPieces.h"
#include "core/ui/modMainMessages.h"
#include "imaging/clsZbimageThumb.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/portfolio/model/PortfolioLayout.h"
#include "mosaic/portfolio/model/PortfolioModel.h"
#include "platform/RunTimeError.h"
#include "platform/gui/Screen.h"
#include "platform/widgets/TwipsGeometry.h"
#include "widgets/ShapeControl.h"

#include <QApplication>
#include <QResizeEvent>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using platform::gui::geometryTwips;
using platform::gui::TwipsRect;

namespace {

// A new item's thumbnail is fitted into a square of this many pixels.
constexpr int32_t ThumbnailPixels = 150;
constexpr int32_t FitPlainly = 10;
constexpr int ShadowOffsetPixels = 8;
constexpr int ShadowShrinkPixels = 4;

constexpr char DesignValue[] = "Design";
constexpr char ArtWorkValue[] = "AsArtwork";

} // namespace

// ---- Slots

ZbpictureBox& Portfolio::item(int16_t slot) const { return pItem_(slot); }

ShapeControl& Portfolio::shadow(int16_t slot) const { return shpBack_(slot); }

std::vector<int> Portfolio::loadedSlots() const { return pItem_.Indexes(); }

void Portfolio::setInUse(int16_t slot, bool inUse) {
    ZbpictureBox& box = item(slot);
    box.setEnabled(inUse);
    box.setVisible(inUse && scrollPanel_->ShowsNear(box));
    emit Notifier().workChanged();
}


void Portfolio::followView() {
    for (const int each : loadedSlots()) {
        const auto slot = static_cast<int16_t>(each);
        if (!showsItem(slot))
            continue;
        ZbpictureBox& box = item(slot);
        const bool shown = scrollPanel_->ShowsNear(box);
        if (box.isHidden() == shown)
            box.setVisible(shown);
        ShapeControl& behind = shadow(slot);
        if (behind.isHidden() == shown)
            behind.setVisible(shown);
    }
}

void Portfolio::setVisible(bool visible) {
    const bool comesIntoSight =
        visible && isHidden() && !comingIntoSight_ && (isWindow() || parentWidget()->isVisible());
    if (!comesIntoSight) {
        QWidget::setVisible(visible);
        return;
    }
    const QScopedValueRollback coming(comingIntoSight_, true);
    // First, in a turn of its own, the size the page was given out of sight
    // is laid out while moving a box costs next to nothing, rather than as
    // the page shows. Then the boxes leave sight (out of sight, hiding one
    // costs next to nothing; the box that held the window's focus stays, to
    // take it back), the page shows, and they come back.
    std::vector<int16_t> shown;
    size_t next = 0;
    enum class Step { LayOut, Show, Boxes } step = Step::LayOut;
    modMain::RunInPieces([&] {
        switch (step) {
        case Step::LayOut:
            step = Step::Show;
            if (testAttribute(Qt::WA_PendingResizeEvent)) {
                setAttribute(Qt::WA_PendingResizeEvent, false);
                QResizeEvent resized(size(), QSize());
                QCoreApplication::sendEvent(this, &resized);
                return true;
            }
            [[fallthrough]];
        case Step::Show: {
            const QWidget* focus = window()->focusWidget();
            for (const int each : loadedSlots()) {
                const auto slot = static_cast<int16_t>(each);
                ZbpictureBox& box = item(slot);
                if (!box.isHidden() && !(focus && (focus == &box || box.isAncestorOf(focus)))) {
                    box.hide();
                    shadow(slot).hide();
                    shown.push_back(slot);
                }
            }
            QWidget::setVisible(true);
            step = Step::Boxes;
            return !shown.empty();
        }
        case Step::Boxes:
            next = piece(next, shown.size(), [&](size_t each) {
                // (A box the turns took out of use stays hidden.)
                if (const int16_t slot = shown[each]; showsItem(slot)) {
                    item(slot).show();
                    shadow(slot).show();
                }
            });
            return next < shown.size();
        }
        return false;
    });
}

void Portfolio::loadSlotsTo(int16_t slot) {
    for (int each = pItem_.UBound() + 1; each <= slot; ++each) {
        pItem_.Load(each);
        // Behind every item once, rather than at every layout: each move in
        // the stacking order repaints the shadow's place. A shadow takes no
        // input: disabled for good, the window's busy state passes it by.
        ShapeControl& shadow = shpBack_.Load(each);
        shadow.lower();
        shadow.setEnabled(false);
    }
}

void Portfolio::showItems(int32_t first, int32_t last) {
    for (int32_t index = first; index < last; ++index) {
        showItemIn(item(static_cast<int16_t>(index)), model_.item(index));
        setInUse(static_cast<int16_t>(index), true);
    }
}

void Portfolio::showItemIn(ZbpictureBox& box, const portfolio::Item& shown) {
    box.setPicture(shown.picture);
    box.setValues(DesignValue, shown.design);
    box.setValues(ArtWorkValue, shown.asArtWork ? "True" : "False");
    box.setCaption(shown.caption);
}

void Portfolio::freeSlot(int16_t slot) {
    setInUse(slot, false);
    ZbpictureBox& box = item(slot);
    box.setPicture({});
    box.setValues(DesignValue, "");
    shadow(slot).hide();
}

void Portfolio::inPieces(size_t count, const std::function<void(size_t)>& each) {
    size_t next = 0;
    modMain::RunInPieces([&] {
        next = piece(next, count, each);
        return next < count;
    });
}

size_t Portfolio::piece(size_t from, size_t count, const std::function<void(size_t)>& each) {
    QElapsedTimer moment;
    moment.start();
    size_t next = from;
    while (next < count && next - from < SlotsPerPiece && !moment.hasExpired(SlotsPieceMs))
        each(next++);
    return next;
}

void Portfolio::showSelection() {
    for (const int slot : loadedSlots())
        item(static_cast<int16_t>(slot)).setPictureSelected(slot == model_.selected());
}

int32_t Portfolio::Items() const { return model_.count(); }

// ---- Adding and clearing

bool Portfolio::AddItem(const platform::gui::Picture& DisplayPicture, const std::string& Pattern,
                        const std::string& Caption, bool AsImage, const std::string& Image, bool AsArtWork) {
    // A full page refuses before any picture is made.
    if (const platform::Outcome<> room = roomForAnother(); !room) {
        reportFailure(modMain::UnableToUsePicture, room.Reason());
        return false;
    }
    const platform::Outcome<platform::gui::Picture> picture = itemPicture(DisplayPicture, AsImage, Image, AsArtWork);
    if (picture.IsFailed()) {
        reportFailure(modMain::UnableToUsePicture, picture.Reason());
        return false;
    }
    // A picture the user stopped making adds nothing and is no failure.
    if (!picture)
        return false;
    if (const platform::Outcome<> added = addItem(*picture, Pattern, Caption, AsArtWork); !added) {
        reportFailure(modMain::UnableToUsePicture, added.Reason());
        return false;
    }
    return true;
}

platform::Outcome<> Portfolio::roomForAnother() const {
    if (model_.count() > std::numeric_limits<int16_t>::max())
        return platform::Outcome<>::Refused("The page holds at most " +
                                            std::to_string(std::numeric_limits<int16_t>::max() + 1) + " items.");
    return model_.roomForAnother();
}

platform::Outcome<platform::gui::Picture> Portfolio::itemPicture(const platform::gui::Picture& DisplayPicture,
                                                                 bool AsImage, const std::string& Image,
                                                                 bool AsArtWork) const {
    return modMain::RunForResult(services_.jobs, [&](modMain::JobSteps& steps) -> platform::gui::Picture {
        const core::ImageServer server = steps.Server(services_.imageServer);
        if (AsImage) {
            std::string failure;
            std::optional<platform::gui::Picture> picture = portfolio::PictureOfImageText(server, Image, &failure);
            if (!picture)
                throw modMain::JobFailed{"The picture cannot be used: " + failure + "."};
            return *picture;
        }
        try {
            clsZbimageThumb thumb(server);
            thumb.setPicture(DisplayPicture);
            if (AsArtWork) {
                thumb.setMaxWidth(ThumbnailPixels);
                thumb.setMaxHeight(ThumbnailPixels);
                thumb.Thumbnail();
            } else {
                // Plain scaling keeps a design's cells sharp.
                thumb.Resize(ThumbnailPixels, ThumbnailPixels, FitPlainly);
            }
            return thumb.OutputPicture();
        } catch (const RunTimeError& error) {
            // A call stopped part-way is a cancel, not a picture refused.
            steps.Check();
            throw modMain::JobFailed{error.description()};
        }
    });
}

platform::Outcome<> Portfolio::addItem(const platform::gui::Picture& picture, const std::string& Pattern,
                                       const std::string& Caption, bool AsArtWork) {
    portfolio::Item added{picture, Pattern, Caption, AsArtWork};
    if (platform::Outcome<> taken = model_.takes(added); !taken)
        return taken;
    model_.add(std::move(added));
    const auto slot = static_cast<int16_t>(model_.count() - 1);
    loadSlotsTo(slot);
    showItems(slot, slot + 1);
    LayoutItems();
    ZbpictureBox& box = item(slot);
    box.raise();
    showSelection();
    box.Refresh();
    return platform::Outcome<>::Done();
}

void Portfolio::ClearPortfolio() {
    const modMain::BusyGuard busy(services_.busy);
    model_.clear();
    // Thousands of boxes take longer to unload than the window may stand
    // still: all but the first go a piece per turn of the event loop, the
    // panel unpainted meanwhile, so that the empty page shows only once the
    // old document has gone.
    scrollPanel_->setUpdatesEnabled(false);
    const auto painting = qScopeGuard([this] { scrollPanel_->setUpdatesEnabled(true); });
    unloadSlotsInPieces(1);
    for (const int slot : loadedSlots())
        freeSlot(static_cast<int16_t>(slot));
    scrollPanel_->Reset();
}

// ---- Deleting

void Portfolio::DeleteItem(int16_t Item) {
    if (Item == -1)
        Item = static_cast<int16_t>(GetSelectedItem());
    if (!showsItem(Item))
        return;
    const modMain::BusyGuard busy(services_.busy);
    model_.remove(Item);
    if (Item < model_.count()) {
        // The slot's box, which may hold the focus, shows the next item; that
        // item's box goes, and the later ones move up a slot with what they
        // show rather than each being set anew.
        showItems(Item, Item + 1);
        pItem_.UnloadClosingGap(Item + 1);
        shpBack_.Unload(shpBack_.UBound());
    }
    if (model_.count() == 0) {
        setInUse(0, false);
        for (const int slot : loadedSlots())
            shadow(static_cast<int16_t>(slot)).hide();
    } else {
        unloadSlotsFrom(static_cast<int16_t>(model_.count()));
    }
    showSelection();
    // The boxes moved up a slot take its cell: thousands of moves hold the
    // window, so they move a piece per turn of the event loop, the window
    // busy. (Turning the panel's painting off and on again would walk every
    // box twice more.)
    scrollPanel_->Reset();
    const std::vector<std::optional<QPointF>> places = layoutPlaces();
    const std::vector<int> loaded = loadedSlots();
    inPieces(loaded.size(), [&](size_t each) {
        const auto slot = static_cast<int16_t>(loaded[each]);
        moveToCell(slot, places[static_cast<size_t>(slot)]);
        PlaceItemShadow(slot);
    });
    scrollPanel_->Refresh();
    followView();
}

void Portfolio::unloadSlotsFrom(int16_t firstSlot) {
    for (int slot = pItem_.UBound(); slot >= firstSlot; --slot) {
        pItem_.Unload(slot);
        shpBack_.Unload(slot);
    }
}

void Portfolio::unloadSlotsInPieces(int16_t firstSlot) {
    // Each unloaded box is deleted as the event loop next turns: the pieces
    // give the loop a turn between them, so that no turn deletes thousands.
    modMain::RunInPieces([&] {
        const int last = std::max<int>(firstSlot - 1, pItem_.UBound() - SlotsPerPiece);
        for (int slot = pItem_.UBound(); slot > last; --slot) {
            pItem_.Unload(slot);
            shpBack_.Unload(slot);
        }
        return pItem_.UBound() >= firstSlot;
    });
}

// ---- Layout

std::vector<std::optional<QPointF>> Portfolio::layoutPlaces() const {
    std::vector<bool> inUse(static_cast<size_t>(pItem_.UBound()) + 1);
    for (const int slot : loadedSlots())
        inUse[static_cast<size_t>(slot)] = showsItem(slot);
    return portfolio::LayoutPositions(inUse, itemGap_, cellWidth_, cellHeight_,
                                      static_cast<float>(geometryTwips(*scrollPanel_).width));
}

void Portfolio::LayoutItems() {
    const std::vector<std::optional<QPointF>> places = layoutPlaces();
    for (const int slot : loadedSlots())
        moveToCell(static_cast<int16_t>(slot), places[static_cast<size_t>(slot)]);
    for (const int slot : loadedSlots())
        PlaceItemShadow(static_cast<int16_t>(slot));
    scrollPanel_->Refresh();
    followView();
}

std::vector<std::optional<QPointF>> Portfolio::cellsOfFirst(int32_t count) const {
    return portfolio::LayoutPositions(std::vector<bool>(static_cast<size_t>(count), true), itemGap_, cellWidth_,
                                      cellHeight_, static_cast<float>(geometryTwips(*scrollPanel_).width));
}

void Portfolio::moveToCell(int16_t slot, const std::optional<QPointF>& place) {
    if (!place)
        return;
    ZbpictureBox& box = item(slot);
    const TwipsRect now = geometryTwips(box);
    if (now.top != place->y() || now.left != place->x())
        platform::gui::moveTwips(box, place->x(), place->y());
}

void Portfolio::layoutFromOrigin() {
    scrollPanel_->Reset();
    LayoutItems();
}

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
    shape.setVisible(showsItem(slot) && !box.isHidden());
}

void Portfolio::sizeFirstBox(int16_t Pixels) {
    ZbpictureBox& first = item(0);
    first.setMaxWidth(static_cast<float>(Pixels * platform::gui::twipsPerPixelX()));
    first.setMaxHeight(static_cast<float>(Pixels * platform::gui::twipsPerPixelY()));
    const TwipsRect cell = geometryTwips(first);
    cellWidth_ = static_cast<int16_t>(std::nearbyint(cell.width));
    cellHeight_ = static_cast<int16_t>(std::nearbyint(cell.height));
}

void Portfolio::SetPicSize(int16_t Pixels) {
    sizeFirstBox(Pixels);
    ZbpictureBox& first = item(0);
    // Every item takes the first one's box, and with it its cell. Each box
    // sized costs its picture drawn again, and each moved its place: the
    // boxes are sized and laid out a piece per turn of the event loop, the
    // window busy, and a box of that size already is left alone.
    const std::vector<int> loaded = loadedSlots();
    if (loaded.size() < 2) {
        LayoutItems();
        return;
    }
    const modMain::BusyGuard busy(services_.busy);
    const std::vector<std::optional<QPointF>> places = layoutPlaces();
    const auto sizeAndPlace = [&](size_t each) {
        const auto slot = static_cast<int16_t>(loaded[each]);
        ZbpictureBox& box = item(slot);
        if (box.MaxWidth() != first.MaxWidth() || box.MaxHeight() != first.MaxHeight()) {
            box.setMaxWidth(first.MaxWidth());
            box.setMaxHeight(first.MaxHeight());
        }
        moveToCell(slot, places[static_cast<size_t>(slot)]);
        PlaceItemShadow(slot);
    };
    // The loop turns before the first piece, after the first box and the
    // cells were measured, and again before the panel is refreshed, so that
    // neither shares a turn with a piece of boxes.
    size_t next = 0;
    bool begun = false;
    modMain::RunInPieces([&] {
        if (!std::exchange(begun, true))
            return true;
        if (next < loaded.size()) {
            next = piece(next, loaded.size(), sizeAndPlace);
            return true;
        }
        scrollPanel_->Refresh();
        followView();
        return false;
    });
}

void Portfolio::setThumbSize(int16_t size) {
    if (size >= 0 && size < static_cast<int16_t>(std::size(ThumbSizes)))
        SetPicSize(ThumbSizes[size]);
    scrollPanel_->Reset();
    followView();
}

// ---- Moving

void Portfolio::MoveItem(int16_t slot) {
    const modMain::BusyGuard busy(services_.busy);
    // The drop is measured where the cells are laid out: at the panel's
    // origin, however far it was scrolled.
    scrollPanel_->Reset();
    const TwipsRect dropped = geometryTwips(item(slot));
    const QPointF centre(dropped.left + dropped.width / 2, dropped.top + dropped.height / 2);
    LayoutItems();
    if (model_.count() < 2 || !showsItem(slot))
        return;
    std::vector<std::optional<QRectF>> cells(static_cast<size_t>(model_.count()));
    for (int each = 0; each < model_.count(); ++each) {
        const TwipsRect cell = geometryTwips(item(static_cast<int16_t>(each)));
        cells[static_cast<size_t>(each)] = QRectF(cell.left, cell.top, cell.width, cell.height);
    }
    const int16_t target = portfolio::DropTarget(cells, slot, centre, itemGap_);
    if (target == slot || target < 0)
        return;
    model_.move(slot, target);
    showItems(std::min(slot, target), std::max(slot, target) + 1);
}

// ---- Selection

void Portfolio::DeselectAll() {
    model_.select(-1);
    showSelection();
    emit Notifier().selectionChanged();
}

int32_t Portfolio::GetSelectedItem() const { return model_.selected(); }

std::string Portfolio::ItemName() const {
    const portfolio::Item* selected = model_.selectedItem();
    return selected ? selected->caption : std::string();
}

std::string Portfolio::Pattern() const {
    const portfolio::Item* selected = model_.selectedItem();
    return selected ? selected->design : std::string();
}

platform::gui::Picture Portfolio::Workpicture() {
    const portfolio::Item* selected = model_.selectedItem();
    return selected ? selected->picture : platform::gui::Picture();
}

bool Portfolio::AsArtWork() const {
    const portfolio::Item* selected = model_.selectedItem();
    return selected && selected->asArtWork;
}

void Portfolio::reportFailure(int16_t Code, const std::string& reason) {
    services_.reportError(Code, {core::Variant(reason)});
}
