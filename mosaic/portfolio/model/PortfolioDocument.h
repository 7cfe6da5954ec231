#pragma once

#include "core/model/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class clsMemMan;

// The portfolio document: a keyed store of five value columns with the
// header "$$Header$$" ("Portfolio", "1.0", the date of gathering, 0, 0) and
// one entry per item (its picture as PNG image text, its design text, its
// caption, whether it is art work, 0). Names beginning "$$" are the
// document's own; readers take an item's caption from its values, not from
// its entry's name, and list the items in the store's name order.
namespace portfolio {

inline constexpr int32_t DocumentColumns = 5;

// What the page holds: at most `items` items, whose pictures together have
// at most `pixels` pixels. Each item costs the page a picture box (about
// 90 KB), and each pixel about 7 bytes (the picture and the bitmap it was
// read from), so these bound what opening a document may take: the
// program's page, full, takes under 600 MB, and opens in seconds. It holds
// 1,777 thumbnails of 150 x 150 pixels, the largest the page makes.
struct PageCapacity {
    int32_t items;
    int64_t pixels;

    // Whether pictures of that many pixels together fit: what an open and
    // an added item are both held to, so the page never holds a document
    // its own open refuses.
    bool holdsPixels(int64_t total) const { return total <= pixels; }
};
inline constexpr PageCapacity ProgramPageCapacity{2500, int64_t{40} * 1000 * 1000};

// One item as the document holds it.
struct ItemValues {
    std::string image;  // image text
    std::string design; // pattern text, possibly empty
    std::string caption;
    bool asArtWork = false;
};

// What a store handed to the page holds: nothing (the store of a path that
// names no file), a portfolio, or something else (no header, or a header of
// another kind such as "Mosaic"), which the page refuses.
enum class StoreContent { Empty, Portfolio, Other };
StoreContent CheckPortfolioStore(clsMemMan& store, std::string* reason = nullptr);

// The name under which an item with this caption is stored in a document
// that holds the entries made before it: the caption itself, unless it is
// blank, begins with "$$" (after its spaces), or names an entry already there
// (names match over their first 64 characters, without regard to case). Then
// the caption with "_" and the first free number from 1, cut to leave the
// name unique within its first 64 characters, and with "_" before it when
// it began with "$$" or was blank. Every item thus keeps an entry of its own.
// Names given one after another into one document may share `numbers`: for
// the numbered names of a caption, a number below which all are taken, so
// that many captions alike are named in linear time.
using EntryNumbers = std::unordered_map<std::string, int32_t>;
std::string EntryName(clsMemMan& document, const std::string& caption, EntryNumbers* numbers = nullptr);

// The document of the items, in their order, gathered on `when`.
std::shared_ptr<clsMemMan> GatherDocument(const std::vector<ItemValues>& items, core::Date when);

// One entry of a document, read by position: the document's own (a name
// beginning "$$"), an item, or an item whose values do not convert (its
// image, design or caption to text, its art-work flag to a truth value,
// which an empty value gives as true).
struct Entry {
    enum class Kind { Reserved, Item, Unreadable };
    Kind kind = Kind::Reserved;
    ItemValues values;
};
Entry ReadEntry(clsMemMan& document, int32_t position);

// How many entries of the document are items (names not beginning "$$").
int32_t CountItems(clsMemMan& document);

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(std::string_view text, size_t count);

} // namespace portfolio
