#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The naming rules of the portfolio page's items. Names compare trimmed of
// spaces and without regard to case; only visible items hold a name.
namespace portfolio {

// The caption of each slot of the page, by slot number; nothing for a slot
// whose item is not visible.
using SlotCaptions = std::vector<std::optional<std::string>>;

// Whether a slot other than skippedSlot (-1 skips none) holds a visible item
// whose trimmed caption equals the trimmed name.
bool NameInUse(const SlotCaptions& captions, std::string_view name, int skippedSlot);

// The first of the name, then the name followed by "_1", "_2", ... that no
// visible item holds. The result is not trimmed.
std::string UniqueName(const SlotCaptions& captions, const std::string& name);

} // namespace portfolio
