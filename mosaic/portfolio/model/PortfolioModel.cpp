#include "mosaic/portfolio/model/PortfolioModel.h"

#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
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

int64_t pixelCount(QSize size) { return size.isValid() ? int64_t{size.width()} * size.height() : 0; }

// The size a picture file's header gives, without decoding its pixels; an
// invalid size when Qt cannot tell it.
QSize declaredSize(std::string_view file) {
    QByteArray bytes = QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    return QImageReader(&buffer).size();
}

// What the image server makes of image text as a bitmap; nothing when it
// cannot read it.
std::optional<std::string> bitmapOf(core::ImageServer& server, const std::string& imageText) {
    if (imageText.empty())
        return std::nullopt;
    try {
        std::string bitmap = server.imh07(100, "BMP", imageText);
        if (core::isErrorResult(bitmap))
            return std::nullopt;
        return bitmap;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

std::optional<std::string> documentImage(core::ImageServer& server, const platform::gui::Picture& picture) {
    if (picture.isEmpty())
        return std::nullopt;
    try {
        modImgUtils::ByteArray bytes;
        modImgUtils::PictureToBytes(picture, bytes);
        std::string image = modImgUtils::ConvertImageData(modImgUtils::BytesToString(bytes), DocumentPictureQuality,
                                                          DocumentPictureType, 0, server);
        if (core::isErrorResult(image))
            return std::nullopt;
        return image;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

} // namespace

int64_t PortfolioModel::pixels() const {
    int64_t total = 0;
    for (const Item& each : items_)
        total += pixelCount(each.picture.image().size());
    return total;
}

bool PortfolioModel::add(Item item) {
    if (full() || item.picture.isEmpty())
        return false;
    if (item.caption.empty())
        item.caption = UniqueName(captions(), "Untitled");
    items_.push_back(std::move(item));
    selected_ = count() - 1;
    dirty_ = true;
    return true;
}

void PortfolioModel::remove(int32_t index) {
    if (index < 0 || index >= count())
        return;
    items_.erase(items_.begin() + index);
    selected_ = -1;
    dirty_ = true;
}

void PortfolioModel::move(int32_t from, int32_t to) {
    if (from < 0 || to < 0 || from >= count() || to >= count())
        return;
    MoveSlotContent(items_, static_cast<size_t>(from), static_cast<size_t>(to));
}

Rename PortfolioModel::rename(int32_t index, const std::string& caption) {
    if (storekey::trimSpaces(caption).empty())
        return Rename::Blank;
    if (NameInUse(captions(), caption, index))
        return Rename::InUse;
    items_.at(static_cast<size_t>(index)).caption = caption;
    dirty_ = true;
    return Rename::Accepted;
}

void PortfolioModel::clear() {
    items_.clear();
    selected_ = -1;
}

void PortfolioModel::select(int32_t index) { selected_ = index >= 0 && index < count() ? index : -1; }

const Item* PortfolioModel::selectedItem() const { return selected_ == -1 ? nullptr : &item(selected_); }

SlotCaptions PortfolioModel::captions() const {
    SlotCaptions names;
    names.reserve(items_.size());
    for (const Item& each : items_)
        names.emplace_back(each.caption);
    return names;
}

void PortfolioModel::open(std::vector<Item> read, bool merge) {
    if (!merge)
        clear();
    NamesInUse names(captions());
    items_.reserve(items_.size() + read.size());
    for (Item& each : read) {
        std::string caption = names.unique(each.caption);
        if (caption.empty())
            caption = names.unique("Untitled");
        names.add(caption);
        each.caption = std::move(caption);
        items_.push_back(std::move(each));
    }
    select(0);
    dirty_ = merge;
}

std::shared_ptr<clsMemMan> PortfolioModel::gather(core::ImageServer server, core::Date when, std::string& reason,
                                                  const std::function<void(int32_t k, int32_t n)>& progress) const {
    std::vector<ItemValues> values;
    values.reserve(items_.size());
    for (const Item& each : items_) {
        std::optional<std::string> image = documentImage(server, each.picture);
        if (!image) {
            reason = "The picture of \"" + each.caption + "\" cannot be converted to PNG.";
            return nullptr;
        }
        values.push_back({std::move(*image), each.design, each.caption, each.asArtWork});
        if (progress)
            progress(static_cast<int32_t>(values.size()), count());
    }
    return GatherDocument(values, when);
}

std::optional<platform::gui::Picture> PictureOfImageText(core::ImageServer server, const std::string& imageText) {
    const std::optional<std::string> bitmap = bitmapOf(server, imageText);
    if (!bitmap)
        return std::nullopt;
    try {
        platform::gui::Picture picture = platform::gui::Picture::fromFileBytes(*bitmap);
        if (picture.isEmpty())
            return std::nullopt;
        return picture;
    } catch (const RunTimeError&) {
        return std::nullopt;
    }
}

bool AcceptsDocument(clsMemMan& store, const PortfolioModel& model, bool merge, std::string& reason) {
    if (CheckPortfolioStore(store, &reason) == StoreContent::Other)
        return false;
    reason.clear();
    // More items than the page holds: refused before any picture is read.
    return (merge ? model.count() : 0) + CountItems(store) <= model.capacity().items;
}

std::optional<DocumentItems> ReadDocumentItems(clsMemMan& store, const PageCapacity& capacity, int64_t pixelsHeld,
                                               core::ImageServer server,
                                               const std::function<void(int32_t position, int32_t last)>& progress) {
    DocumentItems read;
    int64_t pixels = pixelsHeld;
    // A picture's header tells its size before anything decodes it: first
    // the image text's (where Qt knows its type), then the server's bitmap.
    const auto fits = [&](std::string_view file) { return pixels + pixelCount(declaredSize(file)) <= capacity.pixels; };
    const int32_t last = store.VariableCount();
    for (int32_t position = 0; position <= last; ++position) {
        Entry entry = ReadEntry(store, position);
        if (entry.kind == Entry::Kind::Reserved)
            continue;
        if (progress)
            progress(position, last);
        if (!fits(entry.values.image))
            return std::nullopt;
        const std::optional<std::string> bitmap =
            entry.kind == Entry::Kind::Item ? bitmapOf(server, entry.values.image) : std::nullopt;
        if (bitmap && !fits(*bitmap))
            return std::nullopt;
        try {
            platform::gui::Picture picture = platform::gui::Picture::fromFileBytes(bitmap.value_or(""));
            pixels += pixelCount(picture.image().size());
            read.items.push_back({std::move(picture), std::move(entry.values.design), std::move(entry.values.caption),
                                  entry.values.asArtWork});
        } catch (const RunTimeError&) {
            read.skipped = true;
        }
    }
    return read;
}

} // namespace portfolio
