/*
 * Keeps the portfolio page's items in a list that copies of the model share until one of them
 * changes it, and turns documents into items and back. Opening runs in stages: a store is first
 * checked for kind and item count, then each entry's image text goes through the image server to a
 * bitmap and from there to a picture, with the pixel total tested before each decoding. The items
 * read are then handed to the model, which settles their captions. Failures travel as outcomes or
 * reason strings worded for the user, and a RunTimeError met while converting or decoding a
 * picture becomes one of these.
 */
#include "mosaic/portfolio/model/PortfolioModel.h"

#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "core/services/modImgFiles.h"
#include "core/services/modImgUtils.h"
#include "mosaic/portfolio/model/PortfolioLayout.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "platform/RunTimeError.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace portfolio {

namespace {

constexpr uint8_t DocumentPictureQuality = 100;
constexpr char DocumentPictureType[] = "PNG";
// Shared by the single-picture and whole-document readers, so both give the same reason when the
// server answered but its bitmap does not decode.
constexpr char BitmapUnreadable[] = "the image server's bitmap of it cannot be read";

// The width is widened before multiplying: 50000 x 50000 is 2,500,000,000, which a 32-bit int
// cannot hold. An invalid size counts as 0 pixels.
int64_t pixelCount(QSize size) { return size.isValid() ? int64_t{size.width()} * size.height() : 0; }

// The size a picture file's header gives, without decoding its pixels; an
// invalid size when Qt cannot tell it.
QSize declaredSize(std::string_view file) {
    // fromRawData wraps the caller's bytes without copying them, so they must stay alive and
    // unchanged until this function returns.
    QByteArray bytes = QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    return QImageReader(&buffer).size();
}

// What the image server makes of image text as a bitmap; nothing when it
// cannot read it, with why in *failure when given ("it has no picture",
// "the image server cannot read it (...)").
std::optional<std::string> bitmapOf(core::ImageServer& server, const std::string& imageText,
                                    std::string* failure = nullptr) {
    const auto fail = [failure](std::string why) -> std::optional<std::string> {
        if (failure)
            *failure = std::move(why);
        return std::nullopt;
    };
    // The server reports trouble in two ways, by a failed outcome or by throwing; both end in the
    // same wording, so callers need only test for a value.
    if (imageText.empty())
        return fail("it has no picture");
    try {
        platform::Outcome<std::string> bitmap = server.convert(100, "BMP", imageText);
        if (!bitmap)
            return fail("the image server cannot read it (" + bitmap.Reason() + ")");
        return std::move(bitmap).Value();
    } catch (const RunTimeError& error) {
        return fail("the image server cannot read it (" + error.description() + ")");
    }
}

// The picture as the document's image text; nothing, with why in failure
// (the image server's reason where it gives one), when it cannot be made.
std::optional<std::string> documentImage(core::ImageServer& server, const platform::gui::Picture& picture,
                                         std::string& failure) {
    if (picture.isEmpty()) {
        failure = "it has no picture";
        return std::nullopt;
    }
    try {
        // The picture's file is made for the call alone and handed over; the
        // store keeps the result as its text.
        platform::Outcome<core::ImageBytes> image =
            modImgUtils::ConvertPictureData(picture, DocumentPictureQuality, DocumentPictureType, 0, server);
        if (!image) {
            failure = image.Reason();
            return std::nullopt;
        }
        return std::string(image->bytes());
    } catch (const RunTimeError& error) {
        failure = error.description();
        return std::nullopt;
    }
}

// An item as the user is told of it: its caption in quotes (its first
// characters only: a document may hold captions of millions), or its place
// among the document's items when it has none.
std::string itemName(const std::string& caption, int32_t place) {
    constexpr size_t NamedCharacters = 64;
    // A caption of nothing but spaces counts as none, so the user sees a place instead of empty
    // quotes.
    if (storekey::trimSpaces(caption).empty())
        return "item " + std::to_string(place);
    std::string shown = FirstCharacters(caption, NamedCharacters);
    return "\"" + shown + (shown.size() < caption.size() ? "...\"" : "\"");
}

// Why the first item left out was left out, as a sentence of its own.
std::string firstLeftOutSentence(const std::vector<std::string>& leftOut, const std::string& failure) {
    // The list must not be empty. A caption's name begins with a quotation mark, so only a place
    // can match "item", even when the caption itself starts with that word.
    std::string name = leftOut.front();
    if (name.starts_with("item"))
        name[0] = 'I'; // a place, not a caption: "Item 3"
    return name + ": " + failure + ".";
}

} // namespace

// Every change to the list's contents must go through here; writing to items_ directly would alter
// the other copies of the model too. Once the list has been copied, references taken earlier from
// items() or item() still point into the old one.
std::vector<Item>& PortfolioModel::ownItems() {
    if (items_.use_count() > 1)
        items_ = std::make_shared<std::vector<Item>>(*items_);
    return *items_;
}

// Summed afresh on each call, so there is no running total to keep in step when items come and go.
int64_t PortfolioModel::pixels() const {
    int64_t total = 0;
    for (const Item& each : *items_)
        total += pixelCount(each.picture.image().size());
    return total;
}

platform::Outcome<> PortfolioModel::roomForAnother() const {
    if (!full())
        return platform::Outcome<>::Done();
    return platform::Outcome<>::Refused("The page holds " + std::to_string(capacity_.items) +
                                        " items, and has no room for another.");
}

// The tests run from cheap to costly: the count first, then the picture, and only then the sum
// over all the items. A total exactly at the capacity is left to holdsPixels to judge.
platform::Outcome<> PortfolioModel::takes(const Item& item) const {
    if (platform::Outcome<> room = roomForAnother(); !room)
        return room;
    if (item.picture.isEmpty())
        return platform::Outcome<>::Refused("The item has no picture.");
    const int64_t picture = pixelCount(item.picture.image().size());
    if (!capacity_.holdsPixels(pixels() + picture))
        return platform::Outcome<>::Refused("The pictures on the page, with this one of " + std::to_string(picture) +
                                            " pixels, would need more than the " +
                                            std::to_string(capacity_.pixels) + " pixels the page holds.");
    return platform::Outcome<>::Done();
}

bool PortfolioModel::add(Item item) {
    // Tested before ownItems, so a refused item neither copies a shared list nor changes the
    // selection or the unsaved state.
    if (!takes(item))
        return false;
    if (item.caption.empty())
        item.caption = UniqueName(captions(), "Untitled");
    ownItems().push_back(std::move(item));
    selected_ = count() - 1;
    dirty_ = true;
    return true;
}

void PortfolioModel::remove(int32_t index) {
    // An index outside the list is ignored, and the selection and unsaved state stay as they were.
    if (index < 0 || index >= count())
        return;
    std::vector<Item>& items = ownItems();
    items.erase(items.begin() + index);
    selected_ = -1;
    dirty_ = true;
}

// With A, B, C in places 0 to 2, moving 0 to 2 gives B, C, A. selected_ is not adjusted, so if it
// was 0 it now means B.
void PortfolioModel::move(int32_t from, int32_t to) {
    if (from < 0 || to < 0 || from >= count() || to >= count())
        return;
    MoveSlotContent(ownItems(), static_cast<size_t>(from), static_cast<size_t>(to));
}

Rename PortfolioModel::rename(int32_t index, const std::string& caption) {
    if (storekey::trimSpaces(caption).empty())
        return Rename::Blank;
    // The item's own slot is skipped, so changing only the case or the outer spaces of its caption
    // is accepted. The index is not checked beforehand: one outside the list makes at() throw once
    // both caption tests have passed.
    if (NameInUse(captions(), caption, index))
        return Rename::InUse;
    ownItems().at(static_cast<size_t>(index)).caption = caption;
    dirty_ = true;
    return Rename::Accepted;
}

void PortfolioModel::clear() {
    // A new list replaces the pointer instead of the old list being emptied, so copies of the
    // model that share the old one keep their items.
    items_ = std::make_shared<std::vector<Item>>();
    selected_ = -1;
}

void PortfolioModel::select(int32_t index) { selected_ = index >= 0 && index < count() ? index : -1; }

// The pointer leads into the list, so it must not be kept across a change to the items.
const Item* PortfolioModel::selectedItem() const { return selected_ == -1 ? nullptr : &item(selected_); }

// Every slot gets a caption, so slot numbers equal item indices; rename relies on this when it
// names the slot to skip.
SlotCaptions PortfolioModel::captions() const {
    SlotCaptions names;
    names.reserve(items_->size());
    for (const Item& each : *items_)
        names.emplace_back(each.caption);
    return names;
}

void PortfolioModel::open(std::vector<Item> read, bool merge) {
    if (!merge)
        clear();
    // Gathered after the clear, so captions of replaced items do not force numbers onto the new
    // ones, while a merge still avoids those that stay.
    NamesInUse names(captions());
    std::vector<Item>& items = ownItems();
    items.reserve(items.size() + read.size());
    for (Item& each : read) {
        std::string caption = names.unique(each.caption);
        if (caption.empty())
            caption = names.unique("Untitled");
        // unique does not record what it returns, so without this line two items read with the
        // same caption would both keep it. Three called "Rose" become "Rose", "Rose_1" and
        // "Rose_2".
        names.add(caption);
        each.caption = std::move(caption);
        items.push_back(std::move(each));
    }
    // On an empty list this selects nothing, since select turns an index out of range into -1.
    select(0);
    dirty_ = merge;
}

std::shared_ptr<clsMemMan> PortfolioModel::gather(core::ImageServer server, core::Date when, std::string& reason,
                                                  const std::function<void(int32_t k, int32_t n)>& progress) const {
    std::vector<ItemValues> values;
    values.reserve(items_->size());
    for (const Item& each : *items_) {
        std::string failure;
        std::optional<std::string> image = documentImage(server, each.picture, failure);
        // The first failure ends the whole gathering: the values collected so far are dropped, so
        // no document lacking an item is ever returned.
        if (!image) {
            reason = "The picture of \"" + each.caption + "\" cannot be converted to PNG (" + failure + ").";
            return nullptr;
        }
        values.push_back({std::move(*image), each.design, each.caption, each.asArtWork});
        if (progress)
            progress(static_cast<int32_t>(values.size()), count());
    }
    return GatherDocument(values, when);
}

std::optional<platform::gui::Picture> PictureOfImageText(core::ImageServer server, const std::string& imageText,
                                                         std::string* failure) {
    const std::optional<std::string> bitmap = bitmapOf(server, imageText, failure);
    if (!bitmap)
        return std::nullopt;
    // A decoder that throws and one that yields an empty picture fall through to the same failure
    // below.
    try {
        platform::gui::Picture picture = platform::gui::Picture::fromFileBytes(*bitmap);
        if (!picture.isEmpty())
            return picture;
    } catch (const RunTimeError&) {
    }
    if (failure)
        *failure = BitmapUnreadable;
    return std::nullopt;
}

PageRoom RoomFor(const PortfolioModel& model, bool merge) {
    if (!merge)
        return {model.capacity()};
    return {model.capacity(), model.count(), model.pixels()};
}

platform::Outcome<> AcceptsDocument(clsMemMan& store, const PageRoom& room) {
    std::string reason;
    if (CheckPortfolioStore(store, &reason) == StoreContent::Other)
        return platform::Outcome<>::Failed(std::move(reason));
    // More items than the page holds: refused before any picture is read.
    const int32_t items = CountItems(store);
    // The sum may equal the capacity. With 80 items on the page, 30 in the document and a capacity
    // of 100, the sum is 110 and the message gives all three numbers.
    if (room.items + items <= room.capacity.items)
        return platform::Outcome<>::Done();
    return platform::Outcome<>::Refused(
        "The portfolio has " + std::to_string(items) + " items" +
        (room.items > 0 ? " and the page " + std::to_string(room.items) + " already" : "") + "; the page holds " +
        std::to_string(room.capacity.items) + ".");
}

std::optional<DocumentItems> ReadDocumentItems(clsMemMan& store, const PageCapacity& capacity, int64_t pixelsHeld,
                                               core::ImageServer server,
                                               const std::function<void(int32_t position, int32_t last)>& progress) {
    DocumentItems read;
    int64_t pixels = pixelsHeld;
    // A picture's header tells its size before anything decodes it: first
    // the image text's (where Qt knows its type), then the server's bitmap.
    const auto fits = [&](std::string_view file) {
        return capacity.holdsPixels(pixels + pixelCount(declaredSize(file)));
    };
    const int32_t last = store.VariableCount();
    int32_t items = 0;
    for (int32_t position = 0; position <= last; ++position) {
        Entry entry = ReadEntry(store, position);
        if (entry.kind == Entry::Kind::Reserved)
            continue;
        // Counts left-out entries as well but not reserved ones, so "item 3" is the third item of
        // the document, whatever its position in the store.
        ++items;
        if (progress)
            progress(position, last);
        if (!fits(entry.values.image))
            return std::nullopt;
        // Stands for an entry of the wrong kind, which never reaches the server; for an item,
        // bitmapOf overwrites it when it fails.
        std::string failure = "its values are not an item's";
        const std::optional<std::string> bitmap =
            entry.kind == Entry::Kind::Item ? bitmapOf(server, entry.values.image, &failure) : std::nullopt;
        if (bitmap && !fits(*bitmap))
            return std::nullopt;
        try {
            platform::gui::Picture picture = platform::gui::Picture::fromFileBytes(bitmap.value_or(""));
            // The decoded size is what joins the total, so an entry whose picture throws while
            // decoding adds nothing to it.
            pixels += pixelCount(picture.image().size());
            // The caption is moved out only after the picture has been decoded, so the catch below
            // can still name the entry by it.
            read.items.push_back({std::move(picture), std::move(entry.values.design), std::move(entry.values.caption),
                                  entry.values.asArtWork});
        } catch (const RunTimeError&) {
            // Must come before the push_back below, as the empty list is what marks the first
            // failure.
            if (read.leftOut.empty())
                read.firstLeftOutFailure = bitmap ? BitmapUnreadable : failure;
            read.leftOut.push_back(itemName(entry.values.caption, items));
        }
    }
    return read;
}

DocumentReading ReadAcceptedDocument(clsMemMan& store, const PageRoom& room, core::ImageServer server,
                                     const std::function<void(int32_t position, int32_t last)>& progress) {
    std::optional<DocumentItems> read = ReadDocumentItems(store, room.capacity, room.pixels, server, progress);
    if (!read)
        return DocumentReading::Refused(
                "The portfolio's pictures" + std::string(room.pixels > 0 ? ", with the page's own," : "") +
                    " need more than the " + std::to_string(room.capacity.pixels) + " pixels the page holds.");
    // A document with no items at all passes as done, and so does one with at least one readable
    // item; leftOut then goes along for the caller to report.
    if (read->items.empty() && !read->leftOut.empty())
        return DocumentReading::Failed(
                (read->leftOut.size() == 1
                     ? std::string("The portfolio's only item cannot be read. ")
                     : "Not one of the portfolio's " + std::to_string(read->leftOut.size()) + " items can be read. ") +
                    firstLeftOutSentence(read->leftOut, read->firstLeftOutFailure));
    return DocumentReading::Done(std::move(*read));
}

DocumentReading ReadDocumentFile(const std::string& path, const PageRoom& room, core::ImageServer server,
                                 const std::function<void()>& beforeRow,
                                 const std::function<void(int32_t position, int32_t last)>& progress) {
    clsMemMan store;
    std::string refusal;
    if (!modMain::RestoreDocument(store, path, modMain::PortfolioKind, &refusal, beforeRow))
        return DocumentReading::Failed(std::move(refusal));
    // The count is tested before any picture is converted, and EndedAs passes on whether the store
    // was refused or failed.
    if (platform::Outcome<> accepted = AcceptsDocument(store, room); !accepted)
        return DocumentReading::EndedAs(accepted);
    return ReadAcceptedDocument(store, room, std::move(server), progress);
}

// Three names read "a, b and c"; seven read "a, b, c, d, e and 2 more", since " and " joins the
// last name only when none are left over. When firstFailure is given, leftOut must hold at least
// one name, because the closing sentence reads its front.
std::string LeftOutReason(const std::vector<std::string>& leftOut, const std::string& firstFailure) {
    constexpr size_t NamedAtMost = 5;
    std::string names;
    const size_t named = std::min(leftOut.size(), NamedAtMost);
    for (size_t k = 0; k < named; ++k)
        names += (k == 0 ? "" : k + 1 == named && named == leftOut.size() ? " and " : ", ") + leftOut[k];
    if (named < leftOut.size())
        names += " and " + std::to_string(leftOut.size() - named) + " more";
    const std::string why = firstFailure.empty() ? "." : ". " + firstLeftOutSentence(leftOut, firstFailure);
    if (leftOut.size() == 1)
        return "One item cannot be read and was left out: " + names + why;
    return std::to_string(leftOut.size()) + " items cannot be read and were left out: " + names + why;
}

} // namespace portfolio
