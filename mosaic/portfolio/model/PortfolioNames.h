#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The naming rules of the portfolio page's items. Names compare trimmed of
// spaces and without regard to case; only visible items hold a name.
namespace portfolio {

// The caption of each slot of the page, by slot number; nothing for a slot
// whose item is not visible.
using SlotCaptions = std::vector<std::optional<std::string>>;

// The names in use, gathered once to answer many questions: a whole
// document is named against one of these, so naming n items costs about n
// look-ups however many share a caption.
class NamesInUse {
public:
    // The captions of the visible items, but for skippedSlot's (-1: none).
    explicit NamesInUse(const SlotCaptions& captions, int skippedSlot = -1);

    bool contains(std::string_view name) const;
    // The first of the name, then the name followed by "_1", "_2", ... that
    // is not in use. The result is not trimmed, and not yet counted in use.
    std::string unique(const std::string& name);
    void add(std::string_view name);

private:
    std::unordered_set<std::string> names_;
    // For the numbered names that begin with a stem ("rose_"), a number
    // below which every one is in use. Names are only ever added, so what
    // it says stays true.
    std::unordered_map<std::string, size_t> numberedFrom_;
};

// Whether a slot other than skippedSlot (-1 skips none) holds a visible item
// whose trimmed caption equals the trimmed name.
bool NameInUse(const SlotCaptions& captions, std::string_view name, int skippedSlot);

// NamesInUse::unique against the visible items.
std::string UniqueName(const SlotCaptions& captions, const std::string& name);

} // namespace portfolio
