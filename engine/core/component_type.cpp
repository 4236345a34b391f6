/*
 * Keeps one mutex-guarded map from C++ type to ComponentType: Of builds an entry in a static and
 * passes it to Remember, and Find later returns it by run-time type.
 */
#include "engine/core/component_type.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace sg {

namespace {
struct Known {
    std::mutex lock;
    std::unordered_map<std::type_index, const ComponentType*> byType;
};
Known& KnownTypes() {
    static Known known;
    return known;
}
}  // namespace

const ComponentType& ComponentType::Remember(ComponentType& entry) {
    Known& k = KnownTypes();
    std::lock_guard<std::mutex> hold(k.lock);
    // The map stores only the address, so the entry must outlive it; an earlier entry for the same
    // type stays.
    k.byType.emplace(entry.type, &entry);
    return entry;
}

const ComponentType& ComponentType::Find(std::type_index type) {
    // Keeps the default kEveryFrameHook, so a component of an unknown type misses no per-frame
    // call.
    static const ComponentType unknown{std::type_index(typeid(void))};
    Known& k = KnownTypes();
    std::lock_guard<std::mutex> hold(k.lock);
    auto it = k.byType.find(type);
    return it == k.byType.end() ? unknown : *it->second;
}

const ComponentType::NamedMethod* ComponentType::FindMethod(std::string_view name) const {
    for (const auto& m : methods)
        if (m.name == name) return &m;
    return nullptr;
}

const ComponentType::NamedRoutine* ComponentType::FindRoutine(std::string_view name) const {
    for (const auto& r : routines)
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace sg
