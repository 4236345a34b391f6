/*
 * Switches Bullet between a counting allocator and plain malloc; both use the same heap, so a
 * block taken in one mode can be freed in the other.
 */
#include "bench/physics_allocations.h"

#include <cstdlib>

#include "tests/support/alloc_counter.h"

void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));

namespace {
void* PhysicsAllocate(std::size_t size) {
    sg::test::CountAllocation(size);
    return std::malloc(size);
}
void PhysicsFree(void* p) {
    std::free(p);
}
}  // namespace

namespace bench {
void CountPhysicsAllocations(bool on) {
    if (on)
        btAlignedAllocSetCustom(PhysicsAllocate, PhysicsFree);
    else
        btAlignedAllocSetCustom(std::malloc, std::free);
}
}  // namespace bench
