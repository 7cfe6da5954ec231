/*
 * Feeds raw bytes to a Portfolio page as a file and returns an empty text when the outcome keeps
 * the rules, or a sentence naming the first one broken. check() writes the bytes to file_,
 * restores them into a clsMemMan, gathers the items read into a second document, and then opens
 * the store on a page that already holds one item. An opened store goes on to checkOpened(); a
 * refused one must have left that item alone. messages_ is cleared just before the open under
 * test, so the codes judged afterwards come from that open.
 */
#include "mosaic/tests/PortfolioFileCheck.h"

#include "core/services/DocumentStore.h"
#include "core/ui/tests/FakeMainWindow.h"
#include "imaging/ZbpictureBox.h"
#include "mosaic/Portfolio.h"
#include "mosaic/model/PortfolioNames.h"
#include "mosaic/tests/PortfolioTestDocuments.h"
#include "platform/Files.h"

#include <QColor>
#include <algorithm>
#include <fstream>

namespace portfoliotest {

namespace {

// Entries of another kind are skipped, so the result holds the items alone, in document order.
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
    // The zero bytes keep neighbouring fields apart: without them caption "ab" with image "c"
    // would give the same key as "a" with "bc". The closing 1 or 0 needs none, being a single
    // character. Equal keys stay in the vector, so a lost duplicate still shows.
    std::vector<std::string> keys;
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

PortfolioFileCheck::PortfolioFileCheck(core::ImageServer server) : window_(std::make_unique<FakeMainWindow>()) {
    // Falls back to a fixed name in the same directory when no unique file can be created.
    file_ = platform::createUniqueFile(std::filesystem::temp_directory_path(), "portfolio-check-", ".vjPort")
                .value_or(std::filesystem::temp_directory_path() / "portfolio-check.vjPort");
    page_ = std::make_unique<Portfolio>(PortfolioServices{
        .busy = *window_,
        .status = *window_,
        .toolBars = *window_,
        .pages = *window_,
        .printer = *window_,
        .reportError = [this](int16_t code, const std::vector<core::Variant>&) { messages_.push_back(code); },
        .imageServer = std::move(server),
        .import = nullptr,
        .gridPage = {},
        .creditLine = [] { return std::string(); },
        .beep = [] {}});
    page_->resize(900, 700);
    page_->show();
    page_->Initialize();
}

PortfolioFileCheck::~PortfolioFileCheck() {
    // The page goes first, while the window it was built on and the messages_ its reportError
    // writes to still exist.
    page_.reset();
    // With an error_code a failed removal is reported instead of thrown; an exception leaving a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
}

std::string PortfolioFileCheck::check(std::string_view fileBytes) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are written out
    // before RestoreDocument reads the file. trunc drops the rest of a longer earlier file.
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        .write(fileBytes.data(), static_cast<std::streamsize>(fileBytes.size()));
    clsMemMan store;
    // Bytes that do not restore as a portfolio are an accepted outcome: they pass without reaching
    // the page.
    if (!modMain::RestoreDocument(store, file_.string(), modMain::PortfolioKind))
        return {};

    const std::vector<portfolio::ItemValues> read = readItems(store);
    const auto regathered = portfolio::GatherDocument(read, core::Date{1});
    if (itemKeys(readItems(*regathered), true) != itemKeys(read, true))
        return "the items read do not gather into a document that reads back alike";

    // Gives the page a known state, one item named Keep, against which a refusal is compared
    // below.
    if (!page_->OpenPortfolio(*portfolioDocument({{colourPng(0x0000ff, 4, 3), "Keep", ""}}), false))
        return "the page does not open a document of one item";
    messages_.clear();
    if (page_->OpenPortfolio(store, false))
        return checkOpened();
    // Compares the whole list, so no message at all, or 100 twice, fails too.
    if (messages_ != std::vector<int16_t>{100})
        return "a refused document was not reported with message 100";
    if (page_->Items() != 1 || page_->pItem()(0).Caption() != "Keep" || page_->Dirty())
        return "a refused document changed the page";
    return {};
}

std::string PortfolioFileCheck::checkOpened() {
    // Passes for no message or a single 10. {100} fails the first half, with 0 tens against a size
    // of 1; {10, 10} fails the second.
    if (std::count(messages_.begin(), messages_.end(), int16_t{10}) != static_cast<long>(messages_.size()) ||
        messages_.size() > 1)
        return "an opened document gave messages other than one message 10";
    if (page_->Dirty())
        return "an opened document left unsaved changes";
    const portfolio::PageCapacity capacity = portfolio::ProgramPageCapacity;
    std::vector<std::string> captions;
    portfolio::NamesInUse names({});
    int64_t pixels = 0;
    for (const int slot : page_->pItem().Indexes()) {
        const ZbpictureBox& box = page_->pItem()(slot);
        // A hidden box counts as a slot not in use; the number of the others is held against
        // Items() below.
        if (box.isHidden())
            continue;
        if (box.Picture().isEmpty())
            return "item " + std::to_string(slot) + " has no picture";
        if (names.contains(box.Caption()))
            return "two items are named " + box.Caption();
        names.add(box.Caption());
        captions.push_back(box.Caption());
        // Widened before multiplying, so that both the product and the sum are 64-bit.
        pixels += int64_t{box.Picture().widthPixels()} * box.Picture().heightPixels();
    }
    if (static_cast<int32_t>(captions.size()) != page_->Items())
        return "the items in use are not the items counted";
    if (page_->Items() > capacity.items || pixels > capacity.pixels)
        return "the page holds more than it can";
    if (page_->Items() > 0 && page_->GetSelectedItem() != 0)
        return "the first item is not selected";
    std::string reason;
    const auto gathered = page_->GatherPortfolio(reason);
    if (!gathered)
        return "the opened items do not gather: " + reason;
    // Without values the keys are the captions alone. itemKeys returns them sorted, so the
    // captions collected in slot order have to be sorted as well.
    if (itemKeys(readItems(*gathered), false) != sorted(captions))
        return "the opened items gather into other captions";
    return {};
}

} // namespace portfoliotest
