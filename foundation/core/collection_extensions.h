#pragma once
// Small collection helpers of the framework, for growable arrays (std::vector) of any element.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Foundation {

struct ListExtensions {
    // Removes the element at `index` by moving the last element into its place: constant time,
    // order not kept. Throws std::out_of_range for an index outside the list.
    template <class T>
    static void RemoveAtOptimized(std::vector<T>& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            throw std::out_of_range("ListExtensions::RemoveAtOptimized: index " + std::to_string(index) +
                                    " outside a list of " + std::to_string(list.size()));
        const std::size_t last = list.size() - 1;
        if (static_cast<std::size_t>(index) != last) list[index] = std::move(list[last]);
        list.pop_back();
    }
};

struct ArrayExtensions {
    // A new array: the old elements followed by `item`.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& array, const T& item) {
        std::vector<T> result;
        result.reserve(array.size() + 1);
        result.insert(result.end(), array.begin(), array.end());
        result.push_back(item);
        return result;
    }
    // A new array without the first element equal to `item` (all elements when it is absent).
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& array, const T& item) {
        std::vector<T> result(array);
        auto it = std::find(result.begin(), result.end(), item);
        if (it != result.end()) result.erase(it);
        return result;
    }
};

}  // namespace Foundation
