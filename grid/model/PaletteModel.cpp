#include "grid/model/PaletteModel.h"

#include "core/model/KeyRadixSort.h"
#include "core/model/StoreKey.h"
#include "core/model/modMainColorText.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// How captions compare: blanks around them and letter case do not count.
// (The whole caption counts, so long captions that share a beginning stay
// apart.)
std::string captionKey(const std::string& caption) { return storekey::lowerCase(storekey::trimSpaces(caption)); }

// Appends a caption's key (captionKey) to `keys`; a caption no longer than
// a store's names is lowered in place, without a string of its own.
void appendCaptionKey(std::string_view caption, std::string& keys) {
    caption = storekey::trimSpaces(caption);
    if (caption.size() <= storekey::KeyCharacters)
        keys.append(std::string_view(storekey::Key(caption)));
    else
        keys.append(storekey::lowerCase(caption));
}

// Whether cleaning leaves the caption as it is (PaletteModel::CleanCaption).
bool isClean(std::string_view caption) {
    return !caption.empty() && caption.front() != ' ' && caption.back() != ' ' &&
           std::none_of(caption.begin(), caption.end(), [](char c) { return c == ';' || c == '='; });
}

// Whether each caption sorts after the one before without regard to case, as
// the rows are once sorted: then no caption comes twice, which a palette of
// many rows can tell so without a table of its captions.
bool captionsAscend(const std::vector<PaletteRow>& rows) {
    std::string previous, key;
    for (size_t row = 0; row < rows.size(); ++row) {
        key.clear();
        appendCaptionKey(rows[row].Caption, key);
        if (row > 0 && storekey::compareKeys(previous, key) >= 0)
            return false;
        previous.swap(key);
    }
    return true;
}

// A row as it is sorted: its place, its colour and eight bytes of its key.
struct SortEntry {
    uint64_t eightBytes;
    // The key ends within the eight bytes, so that entries whose eight bytes
    // agree have equal keys when both do: a shorter key is padded there with
    // blanks, and no key ends in one of its own (captions are trimmed).
    uint32_t keyWithinEightBytes : 1;
    uint32_t row : 31; // a palette numbers its rows in 31 bits
    int32_t color;
};

// The rows in the order of their captions without regard to case, one entry
// per caption: the place of its first row with the colour of its last. The
// rows are sorted as short records of their colour and place, by eight bytes
// of their keys held beside them, in time linear in their number
// (storekey::sortByKeys); only the records are moved. The keys lie one after
// another in one block, read again only where eight bytes cannot tell two
// apart, so that a large palette is not sorted through scattered strings.
std::vector<SortEntry> captionOrder(const std::vector<PaletteRow>& rows) {
    std::string keys;
    std::vector<size_t> keyEnds;
    std::vector<SortEntry> entries;
    keyEnds.reserve(rows.size());
    entries.reserve(rows.size());
    // The beginning every key shares, as a length of the first key.
    size_t shared = 0;
    for (size_t row = 0; row < rows.size(); ++row) {
        const size_t start = keys.size();
        appendCaptionKey(rows[row].Caption, keys);
        keyEnds.push_back(keys.size());
        const std::string_view first(keys.data(), row == 0 ? keys.size() : shared),
            key = std::string_view(keys).substr(start);
        shared = static_cast<size_t>(std::mismatch(first.begin(), first.end(), key.begin(), key.end()).first -
                                     first.begin());
        entries.push_back({0, false, static_cast<uint32_t>(row), rows[row].Color});
    }
    const auto keyOf = [&](size_t row) {
        const size_t start = row == 0 ? 0 : keyEnds[row - 1];
        return std::string_view(keys).substr(start, keyEnds[row] - start);
    };
    for (SortEntry& entry : entries) {
        const std::string_view key = keyOf(entry.row);
        entry.eightBytes = storekey::eightBytesFrom(key, shared);
        entry.keyWithinEightBytes = key.size() <= shared + 8;
    }
    const auto sameKey = [&](const SortEntry& a, const SortEntry& b) {
        return a.eightBytes == b.eightBytes &&
               ((a.keyWithinEightBytes && b.keyWithinEightBytes) || keyOf(a.row) == keyOf(b.row));
    };
    // (Only entries whose eight bytes agree are compared so.)
    storekey::sortByKeys(entries, [&](const SortEntry& a, const SortEntry& b) {
        if (!(a.keyWithinEightBytes && b.keyWithinEightBytes))
            if (const int order = storekey::compareKeys(keyOf(a.row), keyOf(b.row)))
                return order < 0;
        return a.row < b.row;
    });

    // The rows of one caption now come together, the first of them first.
    size_t kept = 0;
    for (size_t first = 0, next; first < entries.size(); first = next) {
        next = first + 1;
        while (next < entries.size() && sameKey(entries[first], entries[next]))
            ++next;
        SortEntry entry = entries[first];
        entry.color = entries[next - 1].color;
        entries[kept++] = entry;
    }
    entries.resize(kept);
    return entries;
}

// The rows in caption order, one per caption (captionOrder): the caption of
// its first row, taken from `rows` by `take` (copied or moved), with the
// colour of its last.
template <typename Rows, typename Take>
std::vector<PaletteRow> rowsInCaptionOrder(Rows& rows, const Take& take) {
    const std::vector<SortEntry> order = captionOrder(rows);
    std::vector<PaletteRow> sorted;
    sorted.reserve(order.size());
    // The rows are gathered from anywhere in the table: the ones some places
    // ahead are asked for early, so that a large palette's rows do not come
    // one cache miss after another.
    constexpr size_t Ahead = 16;
    for (size_t at = 0; at < order.size(); ++at) {
        if (at + Ahead < order.size()) {
            // (A row may lie across two cache lines.)
            const auto* row = reinterpret_cast<const char*>(&rows[order[at + Ahead].row]);
            __builtin_prefetch(row);
            __builtin_prefetch(row + sizeof(PaletteRow) - 1);
        }
        sorted.push_back({order[at].color, take(rows[order[at].row].Caption)});
    }
    return sorted;
}

} // namespace

std::string PaletteModel::DefaultCaption(int32_t color) { return modMain::ColorToText(color); }

std::string PaletteModel::CleanCaption(const std::string& caption, int32_t color) {
    if (isClean(caption))
        return caption;
    std::string cleaned;
    cleaned.reserve(caption.size());
    std::copy_if(caption.begin(), caption.end(), std::back_inserter(cleaned),
                 [](char c) { return c != ';' && c != '='; });
    cleaned = std::string(storekey::trimSpaces(cleaned));
    return cleaned.empty() ? DefaultCaption(color) : cleaned;
}

void PaletteModel::AddRow(int32_t color, const std::string& caption) {
    rows_.push_back({color, CleanCaption(caption, color)});
    ++generation_;
    modified_ = true;
}

void PaletteModel::RemoveRow(int32_t k) {
    if (k < 1 || k > RowCount())
        return;
    rows_.erase(rows_.begin() + (k - 1));
    ++generation_;
    modified_ = true; // a removal is a change the user may want to save
    highlighted_ = 0;
    UpdateScrollRange();
    ScrollToRow(1);
}

void PaletteModel::ClearRows() {
    rows_.clear();
    ++generation_;
    highlighted_ = 0;
}

void PaletteModel::SortRows() {
    if (rows_.empty())
        return;
    // The captions are clean already.
    rows_ = rowsInCaptionOrder(rows_, [](std::string& caption) { return std::move(caption); });
    ++generation_;
    modified_ = true;
    highlighted_ = 0;
}

void PaletteModel::UpdateScrollRange() { UpdateScrollRange(RowCount()); }

void PaletteModel::UpdateScrollRange(int32_t rows) {
    if (rows > RowsShown) {
        scrollBar_.Enabled = true;
        scrollBar_.Max = rows - RowsShown;
        scrollBar_.LargeChange = static_cast<int32_t>(std::nearbyint((rows - RowsShown) / 20.0 + 1));
    } else {
        scrollBar_.Enabled = false;
        scrollBar_.Max = 1;
        scrollBar_.LargeChange = 1;
    }
    // The bar pulls a value beyond its new maximum in, and its change moves
    // the list with it.
    if (scrollBar_.Value > scrollBar_.Max)
        ScrollToRow(scrollBar_.Max);
}

void PaletteModel::ScrollToRow(int32_t v) {
    v = std::clamp(v, 0, scrollBar_.Max);
    if (scrollBar_.Enabled) {
        rowsAreaTop_ = 1 - v * RowHeightTwips;
        scrollBar_.Value = v;
    } else {
        rowsAreaTop_ = 1;
    }
}

int32_t PaletteModel::FirstRowOf(int32_t color) const {
    const auto found =
        std::find_if(rows_.begin(), rows_.end(), [&](const PaletteRow& row) { return row.Color == color; });
    return found == rows_.end() ? 0 : static_cast<int32_t>(found - rows_.begin()) + 1;
}

void PaletteModel::ScrollToColor(int32_t color) {
    if (const int32_t k = FirstRowOf(color))
        ScrollToRow(k - RowsShown);
}

std::string PaletteModel::UniqueCaption(const std::string& text, int32_t k) const {
    std::unordered_set<std::string> taken;
    for (int32_t row = 1; row <= RowCount(); ++row)
        if (row != k)
            taken.insert(captionKey(Row(row).Caption));
    if (!taken.contains(captionKey(text)))
        return text;
    for (int64_t suffix = 1;; ++suffix) {
        std::string candidate = text + "_" + std::to_string(suffix);
        if (!taken.contains(captionKey(candidate)))
            return candidate;
    }
}

bool PaletteModel::AddColor(int32_t color, const std::string& caption) {
    if (FirstRowOf(color)) {
        ScrollToColor(color);
        return false;
    }
    // A caption taken already would merge the new row into that row in the
    // sort, giving the other row this colour.
    AddRow(color, UniqueCaption(CleanCaption(caption, color), 0));
    UpdateScrollRange();
    SortRows();
    ScrollToColor(color);
    return true;
}

bool PaletteModel::RemoveColor(int32_t color) {
    const int32_t k = FirstRowOf(color);
    if (!k)
        return false;
    RemoveRow(k);
    return true;
}

void PaletteModel::SetDefaultPalette() {
    AddColor(0x000000, "black");
    AddColor(0x0000FF, "red");
    AddColor(0x00FF00, "green");
    AddColor(0xFF0000, "blue");
    AddColor(0x00FFFF, "yellow");
    AddColor(0xFF00FF, "magenta");
    AddColor(0xFFFF00, "cyan");
    AddColor(0xFFFFFF, "white");
}

std::vector<clsZbPaletteItem> PaletteModel::CurrentPalette() const {
    std::vector<clsZbPaletteItem> palette;
    palette.reserve(rows_.size());
    if (captionsAscend(rows_)) {
        for (const PaletteRow& row : rows_)
            palette.emplace_back(row.Color, row.Caption);
        return palette;
    }
    std::unordered_set<std::string> keys;
    keys.reserve(rows_.size());
    for (const PaletteRow& row : rows_)
        if (keys.insert(storekey::lowerCase(row.Caption)).second)
            palette.emplace_back(row.Color, row.Caption);
    return palette;
}

void PaletteModel::LoadPalette(const std::vector<PaletteRow>& rows, const std::string& name) {
    // The rows are sorted from where they are, their captions copied once,
    // into their places; only a palette with captions to clean (none that
    // the program writes) is cleaned into a table of its own first.
    std::vector<PaletteRow> cleaned;
    const bool clean =
        std::all_of(rows.begin(), rows.end(), [](const PaletteRow& row) { return isClean(row.Caption); });
    if (!clean) {
        cleaned.reserve(rows.size());
        for (const PaletteRow& row : rows)
            cleaned.push_back({row.Color, CleanCaption(row.Caption, row.Color)});
    }
    const std::vector<PaletteRow>& added = clean ? rows : cleaned;
    ClearRows();
    name_ = name;
    panelCaption_ = "Palette: " + name;
    // The scroll range is set for the rows read, before the sort merges
    // those of one caption.
    UpdateScrollRange(static_cast<int32_t>(added.size()));
    if (!added.empty())
        rows_ = rowsInCaptionOrder(added, [](const std::string& caption) { return caption; });
    ++generation_;
    highlighted_ = 0;
    ScrollToRow(1);
    modified_ = false;
}

bool PaletteModel::CommitCaption(int32_t k, const std::string& typed, const std::string& captionOnFocus) {
    if (k < 1 || k > RowCount())
        return false;
    PaletteRow& row = rows_[static_cast<size_t>(k - 1)];
    row.Caption = UniqueCaption(CleanCaption(typed, row.Color), k);
    if (highlighted_ == k)
        highlighted_ = 0;
    if (row.Caption == captionOnFocus)
        return false;
    const int32_t color = row.Color;
    SortRows();
    ScrollToColor(color);
    return true;
}

std::string PaletteModel::ProposedFileName() const {
    const size_t blank = panelCaption_.find(' ');
    std::string name = blank == std::string::npos ? panelCaption_ : panelCaption_.substr(blank + 1);
    std::erase_if(name, [](char c) { return c == '(' || c == ')'; });
    return name;
}

bool PaletteModel::PromptToSavePalette(const std::function<bool()>& askToSave, const std::function<bool()>& save) {
    if (!modified_ || rows_.empty())
        return true;
    if (askToSave())
        return save();
    modified_ = false;
    return true;
}
