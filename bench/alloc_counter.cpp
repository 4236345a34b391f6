/*
 * Counts heap requests by replacing global operator new and delete and, when switched on, the
 * physics library's allocator hooks. The allocating helpers add to the same two counters and take
 * memory from the C heap, so the delete forms here can simply call free. The totals only grow, as
 * freeing subtracts nothing; the cost of a stretch of code is the difference between two readings.
 */
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

void btAlignedAllocSetCustom(void* (*allocFunc)(std::size_t), void (*freeFunc)(void*));

namespace {
// Relaxed order is enough, since the counters guard no other data; a count and a byte total read
// while other threads allocate need not match.
std::atomic<std::uint64_t> gCount{0};
std::atomic<std::uint64_t> gBytes{0};

void* Allocate(std::size_t size) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(size, std::memory_order_relaxed);
    // A request for 0 bytes asks malloc for 1, because malloc(0) may return null and that would be
    // taken for failure here.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(size, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment for aligned_alloc: 40 bytes at 32
    // become 64, and 0 bytes become 32 below. The byte counter keeps the requested size.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
void* PhysicsAllocate(std::size_t size) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(size, std::memory_order_relaxed);
    return std::malloc(size);
}
void PhysicsFree(void* p) {
    std::free(p);
}
}  // namespace

namespace bench {
// Both settings use the C heap, so a block taken under one can be freed under the other.
void CountPhysicsAllocations(bool on) {
    if (on)
        btAlignedAllocSetCustom(PhysicsAllocate, PhysicsFree);
    else
        btAlignedAllocSetCustom(std::malloc, std::free);
}
std::uint64_t AllocationCount() {
    return gCount.load(std::memory_order_relaxed);
}
std::uint64_t AllocatedBytes() {
    return gBytes.load(std::memory_order_relaxed);
}
}  // namespace bench

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
