#pragma once
// The physics library allocates through a hook of its own, not operator new: while this is on, its
// allocations count in sg::test::AllocationCount too.
namespace bench {
void CountPhysicsAllocations(bool on);
}  // namespace bench
