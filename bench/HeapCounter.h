#pragma once

// The heap a benchmark program holds, counted by its own allocation
// functions while counting is on, so that timings pay nothing otherwise.
// Each block counts with the 8 bytes the allocator keeps beside it.
// Include this in one file of a program only: it replaces operator new and
// operator delete.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace heapcounter {

struct Count {
    bool on = false;
    int64_t bytes = 0; // held now, since start()
    int64_t peak = 0;  // the most held at once since start()
};
inline Count count;

inline void start() { count = {true, 0, 0}; }
inline void stop() { count.on = false; }

inline int64_t blockSize(void* block) { return static_cast<int64_t>(malloc_usable_size(block)) + 8; }

} // namespace heapcounter

void* operator new(size_t size) {
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    if (heapcounter::count.on) {
        heapcounter::count.bytes += heapcounter::blockSize(block);
        heapcounter::count.peak = std::max(heapcounter::count.peak, heapcounter::count.bytes);
    }
    return block;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* block) noexcept {
    if (block && heapcounter::count.on)
        heapcounter::count.bytes -= heapcounter::blockSize(block);
    std::free(block);
}
void operator delete[](void* block) noexcept { operator delete(block); }
void operator delete(void* block, size_t) noexcept { operator delete(block); }
void operator delete[](void* block, size_t) noexcept { operator delete(block); }
