#pragma once
// Components live on game objects and receive the engine's lifecycle calls (Inject, Awake,
// OnEnable, Start, the per-frame hooks, OnDisable, OnDestroy) in the order written once in
// engine/README.md ("Lifecycle and frame").
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace sg {

class GameObject;
class Transform;
class Engine;
class Scene;
class Injector;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return owner; }
    Transform* transform() const;
    Scene* scene() const;
    Engine& engine() const;
    // "Root/Child/Object" path of the owning object.
    std::string Path() const;

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;
    // Destroy was called and the end of the frame has not come yet.
    bool IsDestroyPending() const { return destroyPending; }
    // Created in a Construction that has not finished yet.
    bool IsAwaitingConstruction() const { return awaitingConstruction; }

    // Name of the component's type as the content registry knows it (empty if unregistered).
    std::string_view TypeName() const;
    // What the engine keeps once per type: overridden per-frame hooks, names to call by.
    const ComponentType& Type() const;

    // --- lifecycle, overridden by subclasses ---
    // Lists the authored fields; the base lists none.
    virtual void Fields(FieldVisitor&) {}
    // States the component's dependencies: in.Require(field), in.Optional(field), each field a Ref<T>.
    virtual void Inject(Injector&) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // --- methods invoked by name ---
    // Names are registered once per class, in a static function the engine calls when it first
    // meets the class (see NamedCalls in component_type.h):
    //   static void RegisterNamed(sg::NamedCalls& calls) { calls.Method<&Fly::Stop>("Stop"); }
    // Calls the method registered under `name` after `delay` seconds of game time.
    void Invoke(std::string_view name, float delay);
    // Calls it after `delay` seconds, then every `repeatRate` seconds.
    void InvokeRepeating(std::string_view name, float delay, float repeatRate);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // --- routines ---
    // Starts a routine on this component; it runs at once up to its first wait. Returns an id
    // for StopCoroutine, or 0 when the routine ended at once (or the object is inactive).
    std::uint64_t StartCoroutine(Routine routine);
    // Starts the routine registered under `name`.
    std::uint64_t StartCoroutine(std::string_view name);
    void StopCoroutine(std::uint64_t id);
    void StopCoroutine(std::string_view name);
    void StopAllCoroutines();

protected:
    // Ends every subscription the component holds. The engine calls it right after each
    // OnDisable (object deactivated, component disabled, component or object destroyed), whether
    // or not a subclass calls its base's OnDisable, and once more before OnDestroy when the
    // component is destroyed without an OnDisable just before (disabled, or on an inactive
    // object). It must be safe to call when nothing is subscribed.
    virtual void EndSubscriptions() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool enableCalled = false;  // OnEnable has run and OnDisable not since
    bool destroyPending = false;
    bool destroyCalled = false;                            // OnDestroy has run
    bool subscriptionsEnded = false;                       // EndSubscriptions has run since the last OnEnable
    bool awaitingConstruction = false;                     // in a Construction that has not finished
    bool startQueued = false;                              // waits in the engine's list of Starts to run
    bool registered = false;                               // known to the engine's frame lists
    mutable const ComponentType* componentType = nullptr;  // set when added, or on first use
    std::uint64_t serial = 0;                              // creation order
    std::int32_t hookIndex[3] = {-1, -1, -1};              // position in each per-frame list, by hook bit

    template <class T>
    friend T* ComponentAs(Component* c);
};

// One address per type, the key of its answers in ComponentType.
template <class T>
struct ComponentKindKey {
    static constexpr char key = 0;
};

// `c` as a T (a component class or an interface it implements), or null: what dynamic_cast
// answers, asked once per pair of the component's type and T and then looked up.
template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
        return c;
    } else {
        const ComponentType& type = c->componentType ? *c->componentType : c->Type();
        const void* key = &ComponentKindKey<std::remove_cv_t<T>>::key;
        const int known = type.KnownKind(key);
        if (known == 0) return nullptr;
        if constexpr (requires(Component * p) { static_cast<T*>(p); }) {
            if (known == 1) return static_cast<T*>(c);
        }
        T* t = dynamic_cast<T*>(c);
        if (known < 0) type.RememberKind(key, t != nullptr);
        return t;
    }
}
template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<const T>(const_cast<Component*>(c));
}

}  // namespace sg
