// Store files from outside: Restore must fail cleanly on any bytes, and what
// the reader accepts must write back and read again to the same bytes.
#include "core/model/StoreFile.h"
#include "core/model/clsMemMan.h"
#include "fuzz/InputFile.h"
#include "platform/RunTimeError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using core::Variant;

namespace {

// The table in the bytes: its cells row by row and its width; no width when
// they hold no table.
struct Table {
    std::vector<Variant> cells;
    size_t columns = 0;
};
Table tableIn(std::string_view bytes) {
    Table table;
    try {
        if (!storefile::read(
                bytes, [&](int32_t count, uint32_t) { table.columns = static_cast<size_t>(count); },
                [&](std::vector<Variant>& row) { table.cells.insert(table.cells.end(), row.begin(), row.end()); }))
            return {};
    } catch (const RunTimeError&) {
        return {};
    }
    return table;
}

// The table in the bytes written again; "" when they hold no table.
std::string rewritten(std::string_view bytes) {
    const Table table = tableIn(bytes);
    return table.columns ? storefile::write(table.cells, table.columns) : "";
}

// What Restore must give: every named row of the table stored with
// SetVariable, in file order.
bool storedRowByRow(const Table& table, clsMemMan& store) {
    try {
        store.Columns(static_cast<int32_t>(table.columns) - 1);
        for (size_t start = 0; start < table.cells.size(); start += table.columns) {
            const Variant& name = table.cells[start];
            if (!name.isEmpty())
                store.SetVariable(name.toString(),
                                  {table.cells.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                                   table.cells.begin() + static_cast<std::ptrdiff_t>(start + table.columns)});
        }
    } catch (const RunTimeError&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzing::inputPath("fuzz-storefile-", ".bin", data, size);
    clsMemMan store;
    if (store.Restore(path)) {
        clsMemMan expected;
        if (!storedRowByRow(tableIn(bytes), expected) || expected.VariableCount() != store.VariableCount())
            std::abort();
        std::vector<Variant> values(static_cast<size_t>(store.Columns())), want(values.size());
        for (int32_t i = 0; i <= store.VariableCount(); ++i) {
            store.GetValuesByIndex(i, values);
            expected.GetValuesByIndex(i, want);
            // Compared as written, bit for bit: a value may be a NaN.
            if (store.GetVariableByIndex(i) != expected.GetVariableByIndex(i) ||
                storefile::write(values, values.size()) != storefile::write(want, want.size()))
                std::abort(); // the index built at once differs from the one built row by row
        }
        if (store.VariableCount() >= 0 && !store.Reorganize())
            std::abort();
    } else if (store.VariableCount() != -1 || store.Columns() != 1) {
        std::abort(); // a failed Restore leaves nothing half-read
    }

    const std::string once = rewritten(bytes);
    if (!once.empty() && rewritten(once) != once)
        std::abort();
    return 0;
}
