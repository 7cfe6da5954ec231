/*
 * Reads the portfolio's entries into watermark items and does the arithmetic for mark sizes.
 * Values that fail to convert become empty text or false instead of ending the listing.
 */
#include "artwork/model/WatermarkMarks.h"

#include "platform/RunTimeError.h"

#include <QString>
#include <algorithm>
#include <cmath>

using core::Variant;

namespace artwork {

namespace {

constexpr const char* HeaderEntry = "$$Header$$";

std::string textOf(const Variant& value) {
    try {
        return value.toString();
    } catch (const RunTimeError&) {
        return {};
    }
}

} // namespace

std::vector<WatermarkItem> WatermarkItems(clsMemMan& portfolio) {
    std::vector<WatermarkItem> items;
    // At least four slots, because columns 0, 2 and 3 are read below however few the portfolio
    // has.
    std::vector<Variant> row(static_cast<size_t>(std::max(portfolio.Columns(), 4)));
    for (int32_t i = 0; i <= portfolio.VariableCount(); ++i) {
        if (QString::fromStdString(portfolio.GetVariableByIndex(i)).compare(HeaderEntry, Qt::CaseInsensitive) == 0)
            continue;
        // The row is reused, so it is cleared to keep one entry's values from showing up in the
        // next.
        std::fill(row.begin(), row.end(), Variant());
        if (!portfolio.GetValuesByIndex(i, row))
            continue;
        items.push_back({textOf(row[0]), textOf(row[2]), textOf(row[3])});
    }
    return items;
}

bool ReadsTrue(const std::string& text) {
    try {
        return Variant(text).toBoolean();
    } catch (const RunTimeError&) {
        return false;
    }
}

int32_t MarkSquare(int32_t sizePercent) { return static_cast<int32_t>(std::nearbyint(sizePercent * 0.8)); }

int16_t SizeSliderMax(int32_t widthPixels, int32_t heightPixels) {
    const int32_t longer = widthPixels > heightPixels ? widthPixels : heightPixels;
    // For a longer side of 160 this gives 250, which MarkSquare turns into 200, or 1.25 times that
    // side.
    return core::roundToInteger(longer / 80.0 * 1.25 * 100);
}

} // namespace artwork
