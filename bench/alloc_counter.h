#pragma once
// Heap allocations counted by the replaced global operator new of alloc_counter.cpp.
#include <cstddef>
#include <cstdint>

namespace bench {
// Number of calls to operator new (any form) since the program started.
std::uint64_t AllocationCount();
// Bytes requested from operator new since the program started.
std::uint64_t AllocatedBytes();
}  // namespace bench
