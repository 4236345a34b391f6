#pragma once
// Dependency injection. A container maps a type (or a type and an id) to an existing instance
// and falls back to its parent. Every scene has one (the scene context); an ObjectContext
// component gives its subtree a child container, so that the components under it receive
// their own bindings (each scene state binds itself as ISceneState in its subtree). Installers
// bind into the nearest enclosing context when their batch of objects is built. A component
// states its dependencies in Inject(Injector&).
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/component.h"
#include "engine/core/engine_error.h"
#include "engine/core/object.h"

namespace sg {

class GameObject;
class ObjectContext;
class Transform;

class DiContainer {
public:
    explicit DiContainer(Engine& engine, DiContainer* parent = nullptr)
        : owner(engine), parentContainer(parent) {}

    // Binds T (under `id`) to `instance`. A live instance already bound under the same key in
    // this container is an error; the same instance again is harmless.
    template <class T>
    void Bind(T* instance, std::string_view id = {}) {
        const Object* o = nullptr;
        if constexpr (std::is_polymorphic_v<T>) o = dynamic_cast<const Object*>(instance);
        BindRaw(typeid(T), id, static_cast<void*>(instance), o);
    }
    // Binds T (under `id`) to `instance`, a part of `owner` that is no Object itself (the pool a
    // component holds): the binding, and every handle resolved from it, end with the owner.
    template <class T>
    void BindOwned(T* instance, const Object& owner, std::string_view id = {}) {
        BindRaw(typeid(T), id, static_cast<void*>(instance), &owner);
    }
    // The instance bound to T here or in a parent, as a handle that reads as empty once the
    // instance (or the object holding it) is destroyed; empty when nothing is bound.
    template <class T>
    Ref<T> TryResolveRef(std::string_view id = {}) const {
        const Binding* b = Find(typeid(T), id);
        return b ? Ref<T>::Tracking(static_cast<T*>(b->instance), b->index, b->generation) : Ref<T>();
    }
    // The instance bound to T here or in a parent, or nullptr.
    template <class T>
    T* TryResolve(std::string_view id = {}) const {
        return static_cast<T*>(ResolveRaw(typeid(T), id));
    }
    // As TryResolve, but a missing binding is an error.
    template <class T>
    T* Resolve(std::string_view id = {}) const {
        T* t = TryResolve<T>(id);
        if (!t) throw MissingBinding(typeid(T), id);
        return t;
    }
    bool HasBinding(const std::type_info& type, std::string_view id = {}) const {
        return ResolveRaw(type, id) != nullptr;
    }

    // Copies a template so that the copy is injected from this container (unless the copy
    // sits in a context of its own).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    DiContainer* Parent() const { return parentContainer; }
    Engine& engine() const { return owner; }

private:
    friend class ObjectContext;  // re-points its container's parent when its object has moved
    struct Binding {
        void* instance = nullptr;
        std::uint32_t index = 0, generation = 0;  // the Object holding the instance; 0: not an Object
        bool Alive() const { return index == 0 || ObjectRegistry::Alive(index, generation); }
    };
    void BindRaw(const std::type_info& type, std::string_view id, void* instance, const Object* holder);
    void* ResolveRaw(const std::type_info& type, std::string_view id) const;
    const Binding* Find(const std::type_info& type, std::string_view id) const;
    EngineError MissingBinding(const std::type_info& type, std::string_view id) const;

    Engine& owner;
    DiContainer* parentContainer;
    std::map<std::pair<std::type_index, std::string>, Binding, std::less<>> bindings;
};

// A component that installs bindings into its enclosing context when its batch is built.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

// The container a component of `object` is injected from, and an installer on it binds into: the
// nearest ObjectContext on the object or an ancestor, else its scene's container (the project
// container for the persistent scene).
DiContainer& ContainerFor(const GameObject& object);
// The scene-level container of the object's scene (the project container for the persistent scene).
DiContainer& SceneContainerOf(const GameObject& object);

class Injector {
public:
    Injector(const DiContainer& container, const Component& target) : source(container), component(target) {}

    // Fills `field` with the instance bound to T; nothing bound is an error that names the
    // component, its object's path and the type.
    // Fields are handles, so that a dependency destroyed before the component reads as empty.
    template <class T>
    void Require(Ref<T>& field, std::string_view id = {}) {
        field = source.TryResolveRef<T>(id);
        if (!field) Fail(typeid(T), id);
    }
    // Fills `field` when a binding exists; leaves it empty otherwise.
    template <class T>
    void Optional(Ref<T>& field, std::string_view id = {}) {
        field = source.TryResolveRef<T>(id);
    }
    const DiContainer& Container() const { return source; }

private:
    [[noreturn]] void Fail(const std::type_info& type, std::string_view id) const;
    const DiContainer& source;
    const Component& component;
};

}  // namespace sg

// The folder's one component, the object context, comes with the container.
#include "engine/di/object_context.h"  // IWYU pragma: export
