#include "mosaic/portfolio/model/PortfolioNames.h"

#include "core/model/StoreKey.h"

namespace portfolio {

namespace {

std::string comparable(std::string_view name) { return storekey::lowerCase(storekey::trimSpaces(name)); }

} // namespace

NamesInUse::NamesInUse(const SlotCaptions& captions, int skippedSlot) {
    names_.reserve(captions.size());
    for (size_t slot = 0; slot < captions.size(); ++slot)
        if (static_cast<int>(slot) != skippedSlot && captions[slot])
            add(*captions[slot]);
}

bool NamesInUse::contains(std::string_view name) const { return names_.contains(comparable(name)); }

void NamesInUse::add(std::string_view name) { names_.insert(comparable(name)); }

std::string NamesInUse::unique(const std::string& name) {
    if (!contains(name))
        return name;
    // A number never follows spaces that trimming would take, and lower case
    // leaves "_" and digits alone, so every candidate compares as the stem
    // followed by its number.
    const std::string stem = comparable(name + "_");
    size_t& number = numberedFrom_.try_emplace(stem, 1).first->second;
    while (names_.contains(stem + std::to_string(number)))
        ++number;
    return name + "_" + std::to_string(number);
}

bool NameInUse(const SlotCaptions& captions, std::string_view name, int skippedSlot) {
    return NamesInUse(captions, skippedSlot).contains(name);
}

std::string UniqueName(const SlotCaptions& captions, const std::string& name) {
    return NamesInUse(captions).unique(name);
}

} // namespace portfolio
