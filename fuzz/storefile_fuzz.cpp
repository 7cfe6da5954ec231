// Store files from outside: Restore must fail cleanly on any bytes, and what
// the reader accepts must write back and read again to the same bytes.
#include "core/model/StoreFile.h"
#include "core/model/clsMemMan.h"
#include "platform/Files.h"
#include "platform/RunTimeError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

using core::Variant;

namespace {

// The input goes to a file that has no name left (unlinked at once, so no
// run leaves files behind); Restore opens it through /proc/self/fd.
int inputFd() {
    static const int fd = [] {
        auto created = platform::createUniqueFile(std::filesystem::temp_directory_path(), "fuzz-storefile-", ".bin");
        int opened = created ? ::open(created->c_str(), O_RDWR | O_CLOEXEC) : -1;
        if (opened < 0)
            std::abort();
        ::unlink(created->c_str());
        return opened;
    }();
    return fd;
}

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
    if (::ftruncate(inputFd(), 0) != 0 || ::pwrite(inputFd(), data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    const std::string path = "/proc/self/fd/" + std::to_string(inputFd());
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
