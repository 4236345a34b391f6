#pragma once
// Heap allocations counted by the replaced global operator new of alloc_counter.cpp, every form of
// it (plain, array, nothrow and aligned). Link `sg_alloc_counter` only into a binary of its own: it
// replaces the allocator of the whole program.
#include <cstddef>
#include <cstdint>

namespace sg::test {
// Number of calls to operator new (any form) since the program started.
std::uint64_t AllocationCount();
// Bytes requested from operator new since the program started.
std::uint64_t AllocatedBytes();
// Counts an allocation made outside operator new (a library's own allocator hook).
void CountAllocation(std::size_t bytes);
}  // namespace sg::test
