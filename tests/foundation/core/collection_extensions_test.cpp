/*
 * Checks two removal styles: one that edits a list in place and gives up its order, and a pair of
 * array helpers that return new arrays and leave their input alone.
 */
#include "foundation/core/collection_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace Foundation {
namespace {

// Removing index 1 from {1, 2, 3, 4} puts the 4 into its slot and shortens the list: {1, 4, 3}.
// For the last index there is nothing to move.
TEST(ListExtensions, RemoveAtOptimizedMovesTheLastElementIntoPlace) {
    struct Case {
        std::vector<int> before;
        int index;
        std::vector<int> after;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 0, {4, 2, 3}},
        {{1, 2, 3, 4}, 1, {1, 4, 3}},
        {{1, 2, 3, 4}, 3, {1, 2, 3}},
        {{7}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> list = c.before;
        ListExtensions::RemoveAtOptimized(list, c.index);
        EXPECT_EQ(list, c.after) << "index " << c.index;
    }
    // An index equal to the size is already out of range, and a throw must leave the list as it
    // was.
    std::vector<int> list{1, 2};
    EXPECT_THROW(ListExtensions::RemoveAtOptimized(list, 2), std::out_of_range);
    EXPECT_THROW(ListExtensions::RemoveAtOptimized(list, -1), std::out_of_range);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
}

TEST(ArrayExtensions, AddAndRemoveMakeNewArrays) {
    const std::vector<int> array{3, 1, 3};
    EXPECT_EQ(ArrayExtensions::Add(array, 5), (std::vector<int>{3, 1, 3, 5}));
    EXPECT_EQ(ArrayExtensions::Add(std::vector<int>{}, 5), (std::vector<int>{5}));
    // Removes just the first match; a value that is absent gives an equal array.
    EXPECT_EQ(ArrayExtensions::Remove(array, 3), (std::vector<int>{1, 3}));
    EXPECT_EQ(ArrayExtensions::Remove(array, 9), array);
    EXPECT_EQ(array, (std::vector<int>{3, 1, 3}));
}

}  // namespace
}  // namespace Foundation
