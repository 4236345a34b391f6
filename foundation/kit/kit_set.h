#pragma once
// The kit's registries of objects in play (ListText, ListCube, ListPasser ...): a set of pointers
// to pooled components, which live as long as their scene. Kept in a vector reserved once, so
// adding and removing allocate nothing once warmed; removal does not keep the order.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Foundation {

template <class T>
class KitSet {
public:
    void Reserve(std::size_t n) { items.reserve(n); }
    bool Contains(const T* item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    // Adds `item` unless it is in the set already.
    void Add(T* item) {
        if (item && !Contains(item)) items.push_back(item);
    }
    // Removes `item`; false when it was not in the set.
    bool Remove(const T* item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it == items.end()) return false;
        *it = items.back();
        items.pop_back();
        return true;
    }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<T*> items;
};

}  // namespace Foundation
