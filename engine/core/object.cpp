#include "engine/core/object.h"

namespace sg {

std::vector<std::uint32_t>& ObjectRegistry::FreeSlots() {
    static std::vector<std::uint32_t> free;
    return free;
}
std::size_t ObjectRegistry::LiveCount() {
    std::size_t n = 0;
    for (const auto& s : Slots()) n += s.object != nullptr;
    return n;
}

Object::Object() {
    auto& slots = ObjectRegistry::Slots();
    auto& free = ObjectRegistry::FreeSlots();
    if (!free.empty()) {
        slotIndex = free.back();
        free.pop_back();
    } else {
        slotIndex = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
        // Room for every slot to be freed, made here where running out of memory can be said: the
        // destructor must not allocate (it runs while an exhausted heap unwinds).
        if (free.capacity() < slots.size()) free.reserve(slots.capacity());
    }
    slots[slotIndex].object = this;
    generation = slots[slotIndex].generation;
}

Object::~Object() {
    auto& slot = ObjectRegistry::Slots()[slotIndex];
    slot.object = nullptr;
    ++slot.generation;
    // After 4294967295 the count wraps; 0 is skipped because empty Refs carry it.
    if (slot.generation == 0) slot.generation = 1;
    ObjectRegistry::FreeSlots().push_back(slotIndex);
}

}  // namespace sg
