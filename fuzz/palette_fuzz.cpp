// Palette files from outside: no bytes may crash the reader, and whatever
// it reads becomes a palette that keeps its promises (captions clean,
// unique and in order; written and read again unchanged; the strip's cells
// one per colour and found where they are drawn).
#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
#include "fuzz/InputFile.h"
#include "grid/model/PaletteFile.h"
#include "grid/model/PaletteModel.h"
#include "grid/model/PaletteStripModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void checkStrip(const PaletteModel& palette) {
    PaletteStripModel strip;
    strip.Rebuild(palette.CurrentPalette());
    require(strip.Count() <= palette.RowCount());
    constexpr int16_t cellSize = 14;
    for (int32_t i = 0; i <= strip.LastIndex() && i < 200; ++i) {
        const double x = (i % PaletteStripModel::CellsPerRow) * cellSize + cellSize / 2;
        const double y = (i / PaletteStripModel::CellsPerRow) * cellSize + cellSize / 2;
        require(strip.CellAt(x, y, cellSize) == i);
        require(strip.SmallestColor() <= strip.ColorOf(i));
    }
    require(strip.CellAt(0, 0, cellSize) == -1);
}

void checkPalette(const std::vector<PaletteRow>& rows) {
    PaletteModel palette;
    palette.LoadPalette(rows, "fuzz");
    require(!palette.Modified());
    require(static_cast<size_t>(palette.RowCount()) <= rows.size());
    std::string previousKey;
    for (int32_t k = 1; k <= palette.RowCount(); ++k) {
        const std::string& caption = palette.Row(k).Caption;
        require(!caption.empty() && caption.find_first_of(";=") == std::string::npos);
        require(caption.front() != ' ' && caption.back() != ' ');
        const std::string key = storekey::lowerCase(caption);
        require(k == 1 || storekey::compareKeys(previousKey, key) < 0);
        previousKey = key;
    }
    require(palette.CurrentPalette().size() == static_cast<size_t>(palette.RowCount()));

    PaletteModel again;
    again.LoadPalette(palettefile::ParseColorList(palettefile::ColorList(palette.Rows())), "fuzz");
    require(again.Rows() == palette.Rows());

    checkStrip(palette);

    if (palette.RowCount() > 0) {
        // A file may give one colour to several rows; only the first goes.
        const int32_t color = palette.Row(1).Color;
        const auto rowsOfColor = std::count_if(palette.Rows().begin(), palette.Rows().end(),
                                               [&](const PaletteRow& row) { return row.Color == color; });
        require(!palette.AddColor(color, "x"));
        require(palette.RemoveColor(color));
        require(palette.Modified());
        require(palette.AddColor(color, palette.RowCount() > 0 ? palette.Row(1).Caption : "x") == (rowsOfColor == 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzing::inputPath("fuzz-palette-", ".bin", data, size);
    clsMemMan store;
    if (store.Restore(path)) {
        const palettefile::ReadResult read = palettefile::ReadPaletteStore(store);
        if (read.outcome == palettefile::ReadResult::Outcome::Read)
            checkPalette(read.rows);
    }
    // The bytes as a colour list themselves.
    checkPalette(palettefile::ParseColorList(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
