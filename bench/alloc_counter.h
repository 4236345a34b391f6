#pragma once
// Heap allocations counted by the replaced global operator new of alloc_counter.cpp, and, while
// CountPhysicsAllocations is on, by the physics library's own allocator.
#include <cstddef>
#include <cstdint>

namespace bench {
// Number of calls to operator new (any form) since the program started.
std::uint64_t AllocationCount();
// Bytes requested from operator new since the program started.
std::uint64_t AllocatedBytes();
// The physics library allocates through a hook of its own, not operator new: while this is on,
// its allocations count too.
void CountPhysicsAllocations(bool on);
}  // namespace bench
