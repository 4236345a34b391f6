#pragma once
// A game object: a name, a tag, a layer, an active flag, a transform and components. Its scene
// owns it when it is a root; otherwise its parent owns it. Components are found by type as
// dynamic_cast finds them (ComponentAs), so an interface type finds any component that
// implements it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace sg {

class Scene;

class GameObject final : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    // Physics layer, 0..31.
    int layer = 0;

    Transform* transform() const { return transformComponent; }
    Scene* scene() const { return owningScene; }
    Engine& engine() const;
    // "Root/Child/Object".
    std::string Path() const;

    bool activeSelf() const { return active; }
    bool activeInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component. On a live object the component is injected and, if the object is
    // active, awoken and enabled at once; inside a Construction it waits for the batch to finish.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        if constexpr (std::is_base_of_v<Transform, T>) {
            auto t = std::make_unique<T>(std::forward<Args>(args)...);
            T* raw = t.get();
            ReplaceTransform(std::move(t));
            return raw;
        } else {
            auto c = std::make_unique<T>(std::forward<Args>(args)...);
            T* raw = c.get();
            c->componentType = &ComponentType::Of<T>();
            AddComponent(std::move(c));
            return raw;
        }
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->destroyPending)
                if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (!c->destroyPending)
                if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transformComponent->Children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transformComponent->Children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->Parent())
            if (includeInactive || g->activeInHierarchy())
                if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    GameObject* Parent() const;

    bool IsDestroyPending() const { return destroyPending; }

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    // Runs OnEnable/OnDisable for the subtree after its active-in-hierarchy value changed.
    void PropagateActive(bool nowActive);
    // Moves this subtree's bookkeeping to another scene (ownership moves with the parent).
    void MoveToScene(Scene& target);

    Scene* owningScene;
    Transform* transformComponent = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    std::vector<std::unique_ptr<GameObject>> childObjects;  // same order as transform children
    bool active = true;
    bool destroyPending = false;
    // Position in its scene's hierarchy (depth first), as of the scene's last numbering.
    mutable std::uint64_t hierarchyOrder = 0;
};

}  // namespace sg
