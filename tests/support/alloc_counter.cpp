/*
 * Replaces the program's global operator new and delete so that allocations can be counted. The
 * forms of new go through Allocate or AllocateAligned, which add to two shared atomic totals and
 * then take memory from the C library; the forms of delete hand it back with free. The totals only
 * grow, so a caller measures a stretch of code by the difference between two readings.
 */
#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Relaxed order is enough here: the totals guard no other data, and atomic adds lose no updates
// between threads.
std::atomic<std::uint64_t> gCount{0};
std::atomic<std::uint64_t> gBytes{0};

void* Allocate(std::size_t size) {
    sg::test::CountAllocation(size);
    // malloc(0) may return null, which would look like a failure, so an empty request takes one
    // byte. The totals still get the size asked for.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    sg::test::CountAllocation(size);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc traditionally requires: 65 bytes
    // at 64 become (65 + 63) / 64 * 64 = 128.
    std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
    throw std::bad_alloc();
}
}  // namespace

namespace sg::test {
std::uint64_t AllocationCount() {
    return gCount.load(std::memory_order_relaxed);
}
std::uint64_t AllocatedBytes() {
    return gBytes.load(std::memory_order_relaxed);
}
void CountAllocation(std::size_t bytes) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(bytes, std::memory_order_relaxed);
}
}  // namespace sg::test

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
        // The nothrow form reports failure as null; an exception leaving a noexcept function would
        // end the program.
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
// free accepts memory from both malloc and aligned_alloc, so no form of delete needs the size or
// the alignment.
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
