#include "mosaic/model/PortfolioNames.h"

#include "core/model/StoreKey.h"

namespace portfolio {

namespace {

std::string comparable(std::string_view name) { return storekey::lowerCase(storekey::trimSpaces(name)); }

} // namespace

bool NameInUse(const SlotCaptions& captions, std::string_view name, int skippedSlot) {
    const std::string wanted = comparable(name);
    for (size_t slot = 0; slot < captions.size(); ++slot)
        if (static_cast<int>(slot) != skippedSlot && captions[slot] && comparable(*captions[slot]) == wanted)
            return true;
    return false;
}

std::string UniqueName(const SlotCaptions& captions, const std::string& name) {
    // Each slot can hold one of the candidates at most, so one of the first
    // captions.size() + 1 is free.
    std::string candidate = name;
    for (size_t number = 1; NameInUse(captions, candidate, -1); ++number)
        candidate = name + "_" + std::to_string(number);
    return candidate;
}

} // namespace portfolio
