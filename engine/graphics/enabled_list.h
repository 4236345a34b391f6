#pragma once
// The enabled components of one kind, in the order they were enabled: components add themselves
// in OnEnable and leave in OnDisable, so that whoever draws them reads a list instead of searching
// the scene every frame. Adding and removing keep the order; the storage grows only with the
// count of components enabled at once.
#include <algorithm>
#include <vector>

namespace sg {

template <class T>
class EnabledList {
public:
    void Add(T* item) {
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    void Remove(T* item) {
        auto it = std::find(items.begin(), items.end(), item);
        if (it != items.end()) items.erase(it);
    }
    const std::vector<T*>& All() const { return items; }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }
    std::size_t size() const { return items.size(); }
    bool empty() const { return items.empty(); }

private:
    std::vector<T*> items;
};

}  // namespace sg
