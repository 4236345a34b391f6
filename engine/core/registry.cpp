#include "engine/core/registry.h"

#include "engine/core/transform.h"
#include "engine/di/container.h"

namespace sg {

std::vector<ComponentRegistry::Entry>& ComponentRegistry::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void ComponentRegistry::Add(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                            const ComponentType& componentType) {
    for (auto& e : Entries())
        if (e.type == type || e.name == name) return;
    Entries().push_back({std::move(name), type, create, &componentType});
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    for (auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    for (auto& e : Entries())
        if (e.type == type) return &e;
    return nullptr;
}

void RegisterCoreComponents() {
    ComponentRegistry::Register<Transform>("Transform");
    ComponentRegistry::Register<ObjectContext>("ObjectContext");
}

}  // namespace sg
