// The counting allocator sees every form of operator new, the aligned ones included, and what it
// hands out is usable memory with the alignment asked for.
#include "tests/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

namespace sg::test {
namespace {

// An alignment above the default of operator new makes the compiler choose the std::align_val_t
// forms.
struct alignas(64) CacheLine {
    std::uint8_t bytes[64];
};

TEST(AllocCounter, CountsEveryFormOfOperatorNewWithTheBytesAsked) {
    struct Case {
        const char* form;
        void* (*allocate)();
        // Must match the form used in `allocate`: delete[] for arrays, and the real type, so that
        // the aligned delete is chosen for CacheLine.
        void (*release)(void*);
        std::uint64_t bytes;
    };
    const Case cases[] = {
        {"plain", [] { return static_cast<void*>(new std::uint32_t(7)); },
         [](void* p) { delete static_cast<std::uint32_t*>(p); }, sizeof(std::uint32_t)},
        {"array", [] { return static_cast<void*>(new std::uint16_t[12]); },
         [](void* p) { delete[] static_cast<std::uint16_t*>(p); }, 12 * sizeof(std::uint16_t)},
        {"nothrow", [] { return static_cast<void*>(new (std::nothrow) std::uint64_t(3)); },
         [](void* p) { delete static_cast<std::uint64_t*>(p); }, sizeof(std::uint64_t)},
        {"aligned", [] { return static_cast<void*>(new CacheLine()); },
         [](void* p) { delete static_cast<CacheLine*>(p); }, sizeof(CacheLine)},
        {"aligned array", [] { return static_cast<void*>(new CacheLine[3]); },
         [](void* p) { delete[] static_cast<CacheLine*>(p); }, 3 * sizeof(CacheLine)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Read after SCOPED_TRACE, which may allocate for its own message.
        const std::uint64_t count = AllocationCount(), bytes = AllocatedBytes();
        void* p = c.allocate();
        // The differences are taken before any assertion runs, so that allocations made by
        // GoogleTest are not counted.
        const std::uint64_t counted = AllocationCount() - count, countedBytes = AllocatedBytes() - bytes;
        ASSERT_NE(p, nullptr);
        c.release(p);
        EXPECT_EQ(counted, 1u);
        // At least, not exactly: an array new may ask for extra bytes to store the number of
        // elements.
        EXPECT_GE(countedBytes, c.bytes);
    }
}

TEST(AllocCounter, AlignedAllocationsHaveTheAlignmentAsked) {
    for (int i = 0; i < 8; ++i) {
        // Sizes from 64 to 512 bytes, so that one block aligned by luck does not pass the test.
        auto* line = new CacheLine[i + 1];
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(line) % alignof(CacheLine), 0u) << i;
        delete[] line;
    }
}

TEST(AllocCounter, CountsAllocationsReportedFromOutside) {
    const std::uint64_t count = AllocationCount(), bytes = AllocatedBytes();
    // Only adds to the totals and allocates nothing, so the differences are exact: one call and 40
    // bytes.
    CountAllocation(40);
    EXPECT_EQ(AllocationCount() - count, 1u);
    EXPECT_EQ(AllocatedBytes() - bytes, 40u);
}

}  // namespace
}  // namespace sg::test
