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

// The table in the bytes written again; "" when they hold no table.
std::string rewritten(std::string_view bytes) {
    std::vector<Variant> cells;
    size_t columns = 0;
    try {
        if (!storefile::read(
                bytes, [&](int32_t count, uint32_t) { columns = static_cast<size_t>(count); },
                [&](std::vector<Variant>& row) { cells.insert(cells.end(), row.begin(), row.end()); }))
            return "";
    } catch (const RunTimeError&) {
        return "";
    }
    return storefile::write(cells, columns);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzing::inputPath("fuzz-storefile-", ".bin", data, size);
    clsMemMan store;
    if (store.Restore(path)) {
        std::vector<Variant> values(static_cast<size_t>(store.Columns()));
        for (int32_t i = 0; i <= store.VariableCount(); ++i) {
            store.GetVariableByIndex(i);
            store.GetValuesByIndex(i, values);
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
