/*
 * Writes the given bytes to a temporary file and tries them twice: on a document store by itself,
 * then on a page in a fake window. When the store accepts the file, its items are gathered into a
 * second document and both lists are compared. The page is then given a known document of one item
 * and asked to open the file over it. An accepted file goes on to checkOpened(), while a refused
 * one must leave the known item in place. File and page are shared by successive checks, so each
 * check first resets them, and the first broken expectation ends it.
 */
#include "mosaic/portfolio/tests/PortfolioFileCheck.h"

#include "core/services/DocumentStore.h"
#include "imaging/picturebox/ZbpictureBox.h"
#include "mosaic/portfolio/model/PortfolioNames.h"
#include "mosaic/portfolio/model/tests/PortfolioTestDocuments.h"
#include "mosaic/portfolio/tests/PortfolioOnFakeWindow.h"
#include "platform/Files.h"

#include <QColor>
#include <algorithm>
#include <fstream>

namespace portfoliotest {

namespace {

// Positions run from 0 up to and including VariableCount(), hence the <=; with < the last entry
// would be missed. Entries of another kind than Item are passed over.
std::vector<portfolio::ItemValues> readItems(clsMemMan& document) {
    std::vector<portfolio::ItemValues> items;
    for (int32_t position = 0; position <= document.VariableCount(); ++position) {
        portfolio::Entry entry = portfolio::ReadEntry(document, position);
        if (entry.kind == portfolio::Entry::Kind::Item)
            items.push_back(std::move(entry.values));
    }
    return items;
}

// The items as sorted text, so that two lists compare whatever their order.
std::vector<std::string> itemKeys(const std::vector<portfolio::ItemValues>& items, bool withValues) {
    std::vector<std::string> keys;
    // The zero characters keep the fields apart: caption "ab" with image "c" and caption "a" with
    // image "bc" give different keys. The flag needs no separator, since it is the last character
    // of the key.
    for (const auto& item : items)
        keys.push_back(withValues ? item.caption + '\0' + item.image + '\0' + item.design + (item.asArtWork ? "1" : "0")
                                  : item.caption);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<std::string> sorted(std::vector<std::string> texts) {
    std::sort(texts.begin(), texts.end());
    return texts;
}

} // namespace

PortfolioFileCheck::PortfolioFileCheck(core::ImageServer server)
    : shown_(std::make_unique<PortfolioOnFakeWindow>(std::move(server))) {
    // When no unique file can be created, a fixed name in the same folder is used, and the first
    // check then creates that file.
    file_ = platform::createUniqueFile(std::filesystem::temp_directory_path(), "portfolio-check-", ".vjPort")
                .value_or(std::filesystem::temp_directory_path() / "portfolio-check.vjPort");
}

PortfolioFileCheck::~PortfolioFileCheck() {
    // With an error code remove() does not throw, and an exception leaving a destructor would end
    // the program.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

std::string PortfolioFileCheck::check(std::string_view fileBytes) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // RestoreDocument reads the file. Truncating drops the tail of a longer earlier input.
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(fileBytes.data(), static_cast<std::streamsize>(fileBytes.size()));
    clsMemMan store;
    // The variable does not hide the namespace of the same name below, because a name before :: is
    // looked up only among namespaces, types and templates.
    const bool portfolio = modMain::RestoreDocument(store, file_.string(), modMain::PortfolioKind);
    if (portfolio) {
        const std::vector<portfolio::ItemValues> read = readItems(store);
        // Any date will do here, since the keys compared hold only caption, image, design and the
        // art work flag.
        const auto regathered = portfolio::GatherDocument(read, core::Date{1});
        if (itemKeys(readItems(*regathered), true) != itemKeys(read, true))
            return "the items read do not gather into a document that reads back alike";
    }

    if (!shown_->page->OpenPortfolio(*portfolioDocument({{colourPng(0x0000ff, 4, 3), "Keep", ""}}), false))
        return "the page does not open a document of one item";
    // Drops whatever opening the known document reported, so that only messages about the file are
    // judged.
    shown_->messages.clear();
    // Opening a file the store rejected is a failure, but the reverse is allowed: a readable
    // portfolio may still be refused, and then goes through the checks below.
    if (shown_->page->OpenPortfolioFile(file_.string(), false))
        return portfolio ? checkOpened() : "a file that is no portfolio was opened";
    // Whole lists are compared, so a refusal reported twice, {100, 100}, fails as well.
    if (shown_->messages != std::vector<int16_t>{100} && shown_->messages != std::vector<int16_t>{130})
        return "a refused document was not reported with message 100, or 130 for more than the page takes";
    if (shown_->page->Items() != 1 || ItemBoxes(*shown_->page)[0]->Caption() != "Keep" || shown_->page->Dirty())
        return "a refused document changed the page";
    return {};
}

std::string PortfolioFileCheck::checkOpened() {
    // No message and {10} pass; {130} fails on the count and {10, 10} on the size.
    if (std::count(shown_->messages.begin(), shown_->messages.end(), int16_t{10}) !=
            static_cast<long>(shown_->messages.size()) ||
        shown_->messages.size() > 1)
        return "an opened document gave messages other than one message 10";
    if (shown_->page->Dirty())
        return "an opened document left unsaved changes";
    const portfolio::PageCapacity capacity = portfolio::ProgramPageCapacity;
    std::vector<std::string> captions;
    portfolio::NamesInUse names({});
    int64_t pixels = 0;
    for (const auto& [slot, item] : ItemBoxes(*shown_->page)) {
        const ZbpictureBox& box = *item;
        if (!ShowsItem(box))
            continue;
        if (box.Picture().isEmpty())
            return "item " + std::to_string(slot) + " has no picture";
        // Asked before the caption is added, or every item would clash with itself.
        if (names.contains(box.Caption()))
            return "two items are named " + box.Caption();
        names.add(box.Caption());
        captions.push_back(box.Caption());
        // The width is widened first so that the product is taken in 64 bits: 50,000 by 50,000
        // pixels is 2,500,000,000, more than a signed 32-bit value holds.
        pixels += int64_t{box.Picture().widthPixels()} * box.Picture().heightPixels();
    }
    if (static_cast<int32_t>(captions.size()) != shown_->page->Items())
        return "the items in use are not the items counted";
    if (shown_->page->Items() > capacity.items || pixels > capacity.pixels)
        return "the page holds more than it can";
    if (shown_->page->Items() > 0 && shown_->page->GetSelectedItem() != 0)
        return "the first item is not selected";
    const auto gathered = shown_->page->GatherPortfolio();
    if (!gathered)
        return "the opened items do not gather: " + gathered.Reason();
    // Both sides are sorted, so a different order of entries in the gathered document is accepted,
    // but a lost, added or altered caption is not.
    if (itemKeys(readItems(**gathered), false) != sorted(captions))
        return "the opened items gather into other captions";
    return {};
}

} // namespace portfoliotest
