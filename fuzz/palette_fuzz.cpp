// Palette files from outside: no bytes may crash the reader, and whatever
// it reads becomes a palette that keeps its promises (captions clean,
// unique and in order; written and read again unchanged; the strip's cells
// one per colour and found where they are drawn).
#include "core/model/StoreKey.h"
#include "core/model/clsMemMan.h"
#include "grid/model/PaletteFile.h"
#include "grid/model/PaletteModel.h"
#include "grid/model/PaletteStripModel.h"
#include "platform/Files.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

// The input goes to a file that has no name left (unlinked at once, so no
// run leaves files behind); Restore opens it through /proc/self/fd.
int inputFd() {
    static const int fd = [] {
        auto created = platform::createUniqueFile(std::filesystem::temp_directory_path(), "fuzz-palette-", ".bin");
        int opened = created ? ::open(created->c_str(), O_RDWR | O_CLOEXEC) : -1;
        if (opened < 0)
            std::abort();
        ::unlink(created->c_str());
        return opened;
    }();
    return fd;
}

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
    if (::ftruncate(inputFd(), 0) != 0 || ::pwrite(inputFd(), data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    clsMemMan store;
    if (store.Restore("/proc/self/fd/" + std::to_string(inputFd()))) {
        const palettefile::ReadResult read = palettefile::ReadPaletteStore(store);
        if (read.outcome == palettefile::ReadResult::Outcome::Read)
            checkPalette(read.rows);
    }
    // The bytes as a colour list themselves.
    checkPalette(palettefile::ParseColorList(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
