#pragma once

#include <cstddef>
#include <fstream>
#include <unistd.h>

namespace testsupport {

// The memory this process holds in its pages now, in bytes.
inline size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace testsupport
