#include "engine/di/container.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace sg {

std::string TypeDisplayName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string s = status == 0 && name ? name.get() : type.name();
    // Namespaces of the runtime say nothing to a reader of the message.
    for (const char* ns : {"sg::"}) {
        for (std::size_t p = s.find(ns); p != std::string::npos; p = s.find(ns))
            s.erase(p, std::char_traits<char>::length(ns));
    }
    return s;
}

void DiContainer::BindRaw(const std::type_info& type, std::string_view id, void* instance,
                          const Object* holder) {
    auto key = std::make_pair(std::type_index(type), std::string(id));
    auto it = bindings.find(key);
    if (it != bindings.end() && it->second.Alive() && it->second.instance != instance)
        throw EngineError(TypeDisplayName(type) + (id.empty() ? "" : " (id \"" + std::string(id) + "\")") +
                          " is bound twice in one context");
    Binding b;
    b.instance = instance;
    if (holder) {
        b.index = holder->SlotIndex();
        b.generation = holder->Generation();
    }
    bindings[key] = b;
}

const DiContainer::Binding* DiContainer::Find(const std::type_info& type, std::string_view id) const {
    for (const DiContainer* c = this; c; c = c->parentContainer) {
        auto it = c->bindings.find(std::make_pair(std::type_index(type), std::string(id)));
        if (it != c->bindings.end() && it->second.Alive()) return &it->second;
    }
    return nullptr;
}

void* DiContainer::ResolveRaw(const std::type_info& type, std::string_view id) const {
    const Binding* b = Find(type, id);
    return b ? b->instance : nullptr;
}

EngineError DiContainer::MissingBinding(const std::type_info& type, std::string_view id) const {
    return EngineError("nothing is bound to " + TypeDisplayName(type) +
                       (id.empty() ? "" : " with id \"" + std::string(id) + "\""));
}

GameObject* DiContainer::Instantiate(const GameObject& original, Transform* parent) {
    // A copy without a parent lands in the scene this container belongs to (that of the scene
    // container it falls back to, for an object context's container), if any.
    auto sceneOf = [this](const DiContainer* c) -> Scene* {
        for (const auto& s : owner.Scenes())
            if (&s->Container() == c) return s.get();
        return nullptr;
    };
    const bool sceneLevel = this == &owner.ProjectContainer() || sceneOf(this);
    Scene* scene = nullptr;
    if (!parent)
        for (const DiContainer* c = this; c && !scene; c = c->parentContainer) scene = sceneOf(c);
    // An object context's container injects the copy wherever it lands, unless the copy sits in
    // a context of its own; a scene's container leaves that to the copy's place.
    return owner.Instantiate(original, parent, scene, sceneLevel ? nullptr : this);
}

DiContainer& ContainerFor(const GameObject& object) {
    for (const GameObject* g = &object; g; g = g->Parent())
        if (auto* ctx = g->GetComponent<ObjectContext>()) return ctx->Container();
    return SceneContainerOf(object);
}

DiContainer& SceneContainerOf(const GameObject& object) {
    Engine& e = object.engine();
    return e.IsPersistent(object.scene()) ? e.ProjectContainer() : object.scene()->Container();
}

void Injector::Fail(const std::type_info& type, std::string_view id) const {
    throw EngineError(TypeDisplayName(typeid(component)) + " on " + component.Path() + " needs " +
                      TypeDisplayName(type) + (id.empty() ? "" : " (id \"" + std::string(id) + "\")") +
                      ", but nothing is bound to it");
}

}  // namespace sg
