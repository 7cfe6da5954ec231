#pragma once

#include "core/model/Variant.h"
#include "core/services/ImageServer.h"
#include "mosaic/portfolio/model/PortfolioDocument.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "platform/Outcome.h"
#include "platform/gui/Picture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class clsMemMan;

namespace portfolio {

// One item of the portfolio: its thumbnail, the design text it was made from
// (possibly empty), its caption and whether it is art work.
struct Item {
    platform::gui::Picture picture;
    std::string design;
    std::string caption;
    bool asArtWork = false;
};

// What a caption edit comes to.
enum class Rename { Accepted, Blank, InUse };

// The portfolio as the page holds it: the items in page order, the selected
// one (at most one), the document's path and whether there are unsaved
// changes. Captions are unique, compared trimmed and without regard to case.
// The model takes no more items, nor pictures of more pixels, than its
// capacity. Reordering and deleting move items as they are: no picture is
// converted again.
class PortfolioModel {
public:
    explicit PortfolioModel(PageCapacity capacity = ProgramPageCapacity) : capacity_(capacity) {}
    // (A move copies: the items are shared, and the model moved from keeps
    // them rather than none at all.)
    PortfolioModel(const PortfolioModel&) = default;
    PortfolioModel& operator=(const PortfolioModel&) = default;

    const PageCapacity& capacity() const { return capacity_; }
    const std::vector<Item>& items() const { return *items_; }
    int32_t count() const { return static_cast<int32_t>(items_->size()); }
    const Item& item(int32_t index) const { return items_->at(static_cast<size_t>(index)); }
    bool full() const { return count() >= capacity_.items; }
    // The pixels of every item's picture together.
    int64_t pixels() const;

    // Whether the model takes a further item: refused, saying why for the
    // user, once it holds as many as its capacity allows.
    platform::Outcome<> roomForAnother() const;
    // Whether the model takes the item: refused, saying why for the user,
    // when it is full, the item has no picture, or its pictures would pass
    // the capacity's pixels with this one's.
    platform::Outcome<> takes(const Item& item) const;
    // A new item at the end, selected; an empty caption names it "Untitled"
    // ("Untitled_1", ...). Its caption is kept as given otherwise. False,
    // nothing added, when takes refuses it. An unsaved change.
    bool add(Item item);
    // The item goes, the items after it move up one place; nothing is
    // selected afterwards.
    void remove(int32_t index);
    // The item moves to place `to`; those between shift a place towards
    // `from`. The selection stays with its place. Not an unsaved change:
    // the document keeps no order.
    void move(int32_t from, int32_t to);
    // A caption typed for the item: refused when blank or used by another
    // item, else taken as typed.
    Rename rename(int32_t index, const std::string& caption);
    // Every item goes; the unsaved state stays.
    void clear();

    // The selected item's place, -1 for none.
    int32_t selected() const { return selected_; }
    void select(int32_t index);
    // The selected item; nullptr when none is.
    const Item* selectedItem() const;

    bool dirty() const { return dirty_; }
    void setDirty(bool dirty) { dirty_ = dirty; }
    // The document's path; "" for a new one.
    const std::string& name() const { return name_; }
    void setName(std::string path) { name_ = std::move(path); }

    // The captions of the items, in page order, for the naming rules.
    SlotCaptions captions() const;

    // The items read from a document onto the model: in place of its items,
    // or after them with `merge`. Each gets a caption not yet in use (an
    // empty one "Untitled"), the first item is selected, and the model is
    // dirty only after a merge. The caller has checked that they fit.
    void open(std::vector<Item> read, bool merge);

    // The portfolio document of the items, in page order, gathered on
    // `when`: every picture as PNG image text at quality 100 through the
    // image server. `progress` hears k of n after each item. Nothing, with
    // the reason, when a picture cannot be converted. The model is not
    // changed.
    std::shared_ptr<clsMemMan> gather(core::ImageServer server, core::Date when, std::string& reason,
                                      const std::function<void(int32_t k, int32_t n)>& progress = {}) const;

private:
    // The items to change: this model's own, copied first while a copy of
    // the model shares them.
    std::vector<Item>& ownItems();

    PageCapacity capacity_;
    // Shared by copies of the model until one changes (copy on write): a
    // job's copy of thousands of items, each with its design text, costs
    // the window's thread nothing.
    std::shared_ptr<std::vector<Item>> items_ = std::make_shared<std::vector<Item>>();
    int32_t selected_ = -1;
    bool dirty_ = false;
    std::string name_;
};

// The picture that image text gives (through the image server's bitmap);
// nothing when it is empty or cannot be read, with why in *failure when
// given ("it has no picture", "the image server cannot read it (...)").
std::optional<platform::gui::Picture> PictureOfImageText(core::ImageServer server, const std::string& imageText,
                                                         std::string* failure = nullptr);

// ---- Reading a document, apart from any page, so that it may run off the
// user-interface thread. Nothing here reads the page's model: what the page
// holds is handed in as plain values.

// What a document joins on the page: what the page holds at most, and the
// items and pixels it keeps (none when the document replaces its items).
struct PageRoom {
    PageCapacity capacity;
    int32_t items = 0;
    int64_t pixels = 0;
};
// The room the model leaves a document opened on it (merged into it with
// `merge`).
PageRoom RoomFor(const PortfolioModel& model, bool merge);

// Whether a store handed to the page may be opened in the room: failed,
// saying why for the user, when it is of another kind; refused, with the
// numbers, when it holds more items than the page would then hold.
platform::Outcome<> AcceptsDocument(clsMemMan& store, const PageRoom& room);

// The items of a document with their pictures decoded, in the store's order.
// `pixelsHeld` are the pixels already on the page that the document's join.
// Nothing when the pictures would take more pixels than `capacity` allows
// (checked from each picture's header before it is decoded); an entry that
// makes no item (values of other types, an empty or unreadable picture) is
// left out, named in `leftOut` by its caption in quotes (its first 64
// characters), or by its place among the document's items ("item 3") when
// it has none that reads; why the first was left out (the image server's
// reason where it gives one) is firstLeftOutFailure. `progress` hears the
// position of each item and the store's last position.
struct DocumentItems {
    std::vector<Item> items;
    std::vector<std::string> leftOut;
    std::string firstLeftOutFailure;
};
std::optional<DocumentItems>
ReadDocumentItems(clsMemMan& store, const PageCapacity& capacity, int64_t pixelsHeld, core::ImageServer server,
                  const std::function<void(int32_t position, int32_t last)>& progress = {});

// A document read for the page: its items; or, saying why for the user,
// refused when it is more than the page can take (a portfolio that may well
// be sound), failed when it is no portfolio the page can read.
using DocumentReading = platform::Outcome<DocumentItems>;
// The items of a document that AcceptsDocument took, read into the room:
// refused when their pictures need more pixels than the room has, failed
// when it has items and not one of them can be read (saying why the first
// cannot).
DocumentReading ReadAcceptedDocument(clsMemMan& store, const PageRoom& room, core::ImageServer server,
                                     const std::function<void(int32_t position, int32_t last)>& progress = {});
// The portfolio file at `path` read into the room: restored (beforeRow runs
// before each of the file's rows, and what it throws ends the read), failed
// when it is no portfolio (with the store's reason), ended as AcceptsDocument
// ends when it does not take it, then read as ReadAcceptedDocument reads it.
DocumentReading ReadDocumentFile(const std::string& path, const PageRoom& room, core::ImageServer server,
                                 const std::function<void()>& beforeRow = {},
                                 const std::function<void(int32_t position, int32_t last)>& progress = {});

// What the user is told of the items left out of an opened document: the
// names of the first few, how many more, and why the first was left out
// when firstFailure says.
std::string LeftOutReason(const std::vector<std::string>& leftOut, const std::string& firstFailure = {});

} // namespace portfolio
