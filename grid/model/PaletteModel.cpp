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

// Whether each caption sorts after the one before without regard to case, as
// the rows are once sorted: then no caption comes twice, which a palette of
// many rows can tell so without a table of its captions.
bool captionsAscend(const std::vector<PaletteRow>& rows) {
    std::string previous;
    for (size_t row = 0; row < rows.size(); ++row) {
        std::string key = storekey::lowerCase(rows[row].Caption);
        if (row > 0 && storekey::compareKeys(previous, key) >= 0)
            return false;
        previous = std::move(key);
    }
    return true;
}

} // namespace

std::string PaletteModel::DefaultCaption(int32_t color) { return modMain::ColorToText(color); }

std::string PaletteModel::CleanCaption(const std::string& caption, int32_t color) {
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
    // Each row's place, sorted by its key, then place: the rows of one
    // caption come together, the first of them first. The keys are sorted
    // in time linear in their number (storekey::sortByKeys), by eight bytes
    // held beside each place, and most are placed without being compared
    // whole: as the rows grow, the time a row stays the same.
    std::vector<std::string> keys;
    keys.reserve(rows_.size());
    for (const PaletteRow& row : rows_)
        keys.push_back(captionKey(row.Caption));
    // The beginning every key shares.
    const std::string_view first = keys.front();
    auto shared = first.end();
    for (const std::string_view key : keys)
        shared = std::mismatch(first.begin(), shared, key.begin(), key.end()).first;
    struct Keyed {
        uint64_t eightBytes;
        size_t row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(keys.size());
    for (size_t row = 0; row < keys.size(); ++row)
        keyed.push_back({storekey::eightBytesFrom(keys[row], static_cast<size_t>(shared - first.begin())), row});
    storekey::sortByKeys(keyed, [&](const Keyed& a, const Keyed& b) {
        const int order = storekey::compareKeys(keys[a.row], keys[b.row]);
        return order != 0 ? order < 0 : a.row < b.row;
    });
    std::vector<PaletteRow> sorted;
    sorted.reserve(keyed.size());
    // The rows are gathered in their new order, each from anywhere in the
    // table: the ones some places ahead are asked for early, so that a
    // large palette's rows do not come one cache miss after another.
    constexpr size_t Ahead = 16;
    for (size_t first = 0, next; first < keyed.size(); first = next) {
        if (first + Ahead < keyed.size())
            __builtin_prefetch(&rows_[keyed[first + Ahead].row]);
        next = first + 1;
        // (Keys whose eight bytes differ differ.)
        while (next < keyed.size() && keyed[next].eightBytes == keyed[first].eightBytes &&
               keys[keyed[next].row] == keys[keyed[first].row])
            ++next;
        // The first row's caption, already clean, with the last one's colour.
        sorted.push_back({rows_[keyed[next - 1].row].Color, std::move(rows_[keyed[first].row].Caption)});
    }
    rows_ = std::move(sorted);
    ++generation_;
    modified_ = true;
    highlighted_ = 0;
}

void PaletteModel::UpdateScrollRange() {
    const int32_t rows = RowCount();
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
    ClearRows();
    rows_.reserve(rows.size());
    for (const PaletteRow& row : rows)
        AddRow(row.Color, row.Caption);
    name_ = name;
    panelCaption_ = "Palette: " + name;
    UpdateScrollRange();
    SortRows();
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
