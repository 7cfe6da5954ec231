// The Portfolio page's document: gathering the items into a portfolio
// document, filling the page from one, and the operations that take an
// item's design or picture to the Grid Design page.
#include "mosaic/Portfolio.h"

#include "core/model/DesignContainer.h"
#include "core/model/clsImageTypes.h"
#include "core/model/clsMemMan.h"
#include "core/services/PatternPicture.h"
#include "core/ui/modMainMessages.h"
#include "imaging/ZbpictureBox.h"
#include "imaging/clsZbimageMark.h"
#include "layout/ZbscrollPanel.h"
#include "mosaic/model/DocumentDate.h"
#include "platform/RunTimeError.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

namespace {

constexpr int16_t UnableToUsePicture = 10;
constexpr int16_t NotAValidPortfolio = 100;
constexpr int32_t DocumentPictureType = 31; // PNG
constexpr int32_t DocumentPictureQuality = 100;

std::string countText(const char* what, int32_t k, int32_t n) {
    return std::string(what) + " (" + std::to_string(k) + " of " + std::to_string(n) + ")...";
}

// What a picture box makes of image text, as a bitmap from the image server;
// nothing when the server cannot read it.
std::optional<std::string> itemBitmap(core::ImageServer server, const std::string& imageText) {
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

// The size a picture file's header gives, without decoding its pixels; an
// invalid size when Qt cannot tell it.
QSize declaredSize(std::string_view file) {
    QByteArray bytes = QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size()));
    QBuffer buffer(&bytes);
    return QImageReader(&buffer).size();
}

int64_t pixelCount(QSize size) { return size.isValid() ? int64_t{size.width()} * size.height() : 0; }

} // namespace

// ---- Gathering

std::shared_ptr<clsMemMan> Portfolio::GatherPortfolio() {
    std::string reason;
    std::shared_ptr<clsMemMan> document = GatherPortfolio(reason);
    if (!document)
        reportFailure(UnableToUsePicture, reason);
    return document;
}

std::shared_ptr<clsMemMan> Portfolio::GatherPortfolio(std::string& reason) {
    const int32_t count = Items();
    services_.status.SetStatusText("Getting portfolio...");
    std::vector<portfolio::ItemValues> items;
    for (const int slot : loadedSlots()) {
        if (!isEnabledItem(static_cast<int16_t>(slot)))
            continue;
        ZbpictureBox& box = item(static_cast<int16_t>(slot));
        // The item keeps giving out lossless pictures from now on.
        box.setQuality(DocumentPictureQuality);
        box.setBlobType(DocumentPictureType);
        std::vector<portfolio::ItemValues> one;
        if (!readContents({static_cast<int16_t>(slot)}, one)) {
            reason = "The picture of \"" + box.Caption() + "\" cannot be converted to PNG.";
            services_.status.SetStatusText("");
            return nullptr;
        }
        items.push_back(std::move(one.front()));
        services_.status.SetStatusText(countText("Getting portfolio", static_cast<int32_t>(items.size()), count));
    }
    std::shared_ptr<clsMemMan> document = portfolio::GatherDocument(items, mosaic::CurrentDate());
    services_.status.SetStatusText("");
    return document;
}

// ---- Reading

void Portfolio::SetPortfolio(clsMemMan& store) { OpenPortfolio(store, false); }

bool Portfolio::OpenPortfolio(clsMemMan& store, bool Merge) {
    std::string reason;
    if (portfolio::CheckPortfolioStore(store, &reason) == portfolio::StoreContent::Other) {
        reportFailure(NotAValidPortfolio, reason);
        return false;
    }
    // More items than the page holds: refused before any picture is read.
    if ((Merge ? Items() : 0) + portfolio::CountItems(store) > services_.capacity.items) {
        reportFailure(NotAValidPortfolio);
        return false;
    }
    services_.status.SetStatusText("Loading portfolio...");
    bool failed = false;
    const bool fits = loadDocument(store, Merge, failed);
    services_.status.SetStatusText("");
    if (!fits) {
        reportFailure(NotAValidPortfolio);
        return false;
    }
    dirty_ = Merge;
    if (failed)
        reportFailure(UnableToUsePicture);
    return true;
}

bool Portfolio::loadDocument(clsMemMan& store, bool Merge, bool& failed) {
    const modMain::BusyGuard busy(services_.busy);
    std::vector<DocumentItem> items;
    if (!readDocumentItems(store, Merge, items, failed))
        return false;
    scrollPanel_->Reset();
    if (!Merge)
        ClearPortfolio();
    services_.pages.SetPortfolioDeleteEnabled(store.VariableCount() >= 0);
    placeDocumentItems(items);
    for (const int slot : loadedSlots())
        if (isVisibleItem(static_cast<int16_t>(slot)))
            item(static_cast<int16_t>(slot)).setEnabled(true);
    // One layout for the whole document, and the first item selected.
    LayoutItems();
    DeselectAll();
    item(0).setPictureSelected(true);
    return true;
}

bool Portfolio::readDocumentItems(clsMemMan& store, bool Merge, std::vector<DocumentItem>& items, bool& failed) {
    int64_t pixels = Merge ? picturePixels() : 0;
    // A picture's header tells its size before anything decodes it: first
    // the image text's (where Qt knows its type), then the server's bitmap.
    const auto fits = [&](std::string_view file) {
        return pixels + pixelCount(declaredSize(file)) <= services_.capacity.pixels;
    };
    const int32_t last = store.VariableCount();
    // The count goes to the status line a hundred times at most: each time
    // the line is painted at once.
    const int32_t step = std::max(1, (last + 1) / 100);
    int32_t counted = 0;
    for (int32_t position = 0; position <= last; ++position) {
        portfolio::Entry entry = portfolio::ReadEntry(store, position);
        if (entry.kind == portfolio::Entry::Kind::Reserved)
            continue;
        if (++counted == 1 || position % step == 0 || position == last)
            services_.status.SetStatusText(countText("Loading portfolio", position, last));
        if (!fits(entry.values.image)) {
            items.clear();
            return false;
        }
        const std::optional<std::string> bitmap = entry.kind == portfolio::Entry::Kind::Item
                                                      ? itemBitmap(services_.imageServer, entry.values.image)
                                                      : std::nullopt;
        if (bitmap && !fits(*bitmap)) {
            items.clear();
            return false;
        }
        try {
            platform::gui::Picture picture = platform::gui::Picture::fromFileBytes(bitmap.value_or(""));
            pixels += pixelCount(picture.image().size());
            items.push_back({std::move(entry.values), std::move(picture)});
        } catch (const RunTimeError&) {
            failed = true;
        }
    }
    return true;
}

// ---- An item to the Grid Design page

void Portfolio::SendDesignToGrid(int16_t Slot) {
    if (!pItem_.IsLoaded(Slot) || !isVisibleItem(Slot))
        return;
    const modMain::BusyGuard busy(services_.busy);
    if (modMain::DesignTextPage* grid = services_.gridPage ? services_.gridPage() : nullptr)
        grid->SetPattern(item(Slot).Values("Design"));
    services_.pages.SelectTab(modMain::GridDesignTab);
}

void Portfolio::ImportDesign(int16_t Slot) {
    if (!pItem_.IsLoaded(Slot) || !isVisibleItem(Slot) || !services_.import)
        return;
    // Drawn afresh: a design that cannot be drawn leaves nothing to offer.
    picDraw.resizePixels(0, 0);
    modMain::PatternToPicture(modMain::UnpackDesign(item(Slot).Values("Design")), picDraw);
    if (picDraw.widthPixels() == 0 || picDraw.heightPixels() == 0) {
        reportFailure(UnableToUsePicture);
        return;
    }
    if (services_.import->ImportPicture(platform::gui::Picture(picDraw.image()), "Import portfolio design..."))
        services_.pages.SelectTab(modMain::GridDesignTab);
}

void Portfolio::ImportArtWork(int16_t Slot) {
    if (!pItem_.IsLoaded(Slot) || !isVisibleItem(Slot) || !services_.import)
        return;
    platform::gui::Picture picture;
    try {
        clsZbimageMark mark(services_.imageServer);
        mark.setImage(item(Slot).Image());
        picture = mark.Picture();
    } catch (const RunTimeError&) {
    }
    if (picture.isEmpty()) {
        reportFailure(UnableToUsePicture);
        return;
    }
    if (services_.import->ImportPicture(picture, "Import portfolio art work..."))
        services_.pages.SelectTab(modMain::GridDesignTab);
}
