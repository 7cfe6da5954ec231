/*
 * Converts between the page's items and the keyed store that is a portfolio document. Gathering
 * writes the header, then each item under a name not yet taken; reading goes entry by entry by
 * position and tells the document's own entries from items. Both rest on the "$$" prefix: item
 * names are kept clear of it, so no caption can pass for a header.
 */
#include "mosaic/portfolio/model/PortfolioDocument.h"

#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
#include "core/services/DocumentStore.h"
#include "platform/RunTimeError.h"

#include <algorithm>

using core::Variant;

namespace portfolio {

namespace {

constexpr char Version[] = "1.0";
constexpr std::string_view Reserved = "$$";

bool isReserved(std::string_view name) { return storekey::trimSpaces(name).starts_with(Reserved); }

bool taken(clsMemMan& document, std::string_view name) { return document.GetVariableIndex(name) != -1; }

} // namespace

StoreContent CheckPortfolioStore(clsMemMan& store, std::string* reason) {
    // The count is that of the last position, so an empty store gives a negative one.
    if (store.VariableCount() < 0)
        return StoreContent::Empty;
    return modMain::IsDocumentOfKind(store, modMain::PortfolioKind, reason) ? StoreContent::Portfolio
                                                                            : StoreContent::Other;
}

std::string EntryName(clsMemMan& document, const std::string& caption, EntryNumbers* numbers) {
    const std::string_view trimmed = storekey::trimSpaces(caption);
    if (!trimmed.empty() && !isReserved(trimmed) && !taken(document, trimmed))
        return caption;
    // The leading "_" keeps the name out of the reserved ones: "$$x" becomes "_$$x_1", and a blank
    // caption "__1".
    const std::string base = (trimmed.empty() || isReserved(trimmed) ? "_" : "") + std::string(trimmed);
    // Bases alike in their key give numbered names alike in theirs.
    int32_t first = 1;
    std::string key;
    if (numbers) {
        storekey::makeKey(base, key);
        // A base seen before goes on from its last number, which is found taken and passed; a new
        // one starts at 1.
        first = numbers->try_emplace(key, 1).first->second;
    }
    for (int32_t number = first;; ++number) {
        const std::string suffix = "_" + std::to_string(number);
        // The base is cut, not the suffix, so the number stays within the characters that are
        // compared: of 64, "_12" leaves 61 for the base.
        std::string name = FirstCharacters(base, storekey::KeyCharacters - suffix.size()) + suffix;
        if (!taken(document, name)) {
            if (numbers)
                (*numbers)[key] = number;
            return name;
        }
    }
}

std::shared_ptr<clsMemMan> GatherDocument(const std::vector<ItemValues>& items, core::Date when) {
    auto document = std::make_shared<clsMemMan>();
    document->Columns(DocumentColumns);
    document->SetVariable(modMain::DocumentHeaderEntry, {Variant(std::string(modMain::PortfolioKind)), Variant(Version),
                                                         Variant(when), Variant(int16_t{0}), Variant(int16_t{0})});
    EntryNumbers numbers;
    // Each name is chosen against the entries stored so far, so the order of items matters: "Cat"
    // then "cat" are stored as "Cat" and "cat_1".
    for (const ItemValues& item : items)
        document->SetVariable(EntryName(*document, item.caption, &numbers),
                              {Variant(item.image), Variant(item.design), Variant(item.caption),
                               Variant(item.asArtWork), Variant(int16_t{0})});
    return document;
}

Entry ReadEntry(clsMemMan& document, int32_t position) {
    Entry entry;
    if (isReserved(document.GetVariableByIndex(position)))
        return entry;
    std::vector<Variant> values(static_cast<size_t>(std::max(document.Columns(), DocumentColumns)));
    // Set before the values are read, so that each early return below reports the entry as
    // unreadable; its values may then be partly filled.
    entry.kind = Entry::Kind::Unreadable;
    if (!document.GetValuesByIndex(position, values))
        return entry;
    try {
        entry.values.image = values[0].toString();
        entry.values.design = values[1].toString();
        entry.values.caption = values[2].toString();
        entry.values.asArtWork = values[3].isEmpty() || values[3].toBoolean();
    } catch (const RunTimeError&) {
        return entry;
    }
    entry.kind = Entry::Kind::Item;
    return entry;
}

std::string FirstCharacters(std::string_view text, size_t count) {
    size_t end = 0;
    for (size_t taken = 0; taken < count && end < text.size(); ++taken)
        end += storekey::nextUtf8Char(text, end).length;
    return std::string(text.substr(0, end));
}

int32_t CountItems(clsMemMan& document) {
    int32_t count = 0;
    for (int32_t position = 0; position <= document.VariableCount(); ++position)
        count += isReserved(document.GetVariableByIndex(position)) ? 0 : 1;
    return count;
}

} // namespace portfolio
