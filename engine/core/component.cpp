/*
 * Connects a component to its owner and engine. The component keeps only its own flags and cached
 * type; delayed calls and routines are handed to the engine with the component as their key, and
 * names are resolved through its type entry. Accessors answer null or a placeholder while there is
 * no owner, except engine().
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace sg {

Component::~Component() {
    if (owner && registered) owner->engine().UnregisterComponent(this);
}

Transform* Component::transform() const {
    return owner ? owner->transform() : nullptr;
}
Scene* Component::scene() const {
    return owner ? owner->scene() : nullptr;
}
// Needs an owner: unlike transform() and scene() it does not check. The Invoke and coroutine
// methods come through here, so they need one too.
Engine& Component::engine() const {
    return owner->engine();
}
std::string Component::Path() const {
    return owner ? owner->Path() : std::string("<detached>");
}

const ComponentType& Component::Type() const {
    if (!componentType) componentType = &ComponentType::Find(std::type_index(typeid(*this)));
    return *componentType;
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    // The flag is already stored, so a component that is not awoken, still under construction or
    // on an inactive object just changes state, without an enable or disable call.
    if (!owner || !awoken || awaitingConstruction || !owner->activeInHierarchy()) return;
    if (value) {
        owner->engine().CallEnable(this);
    } else {
        owner->engine().CallDisable(this);
    }
}

bool Component::isActiveAndEnabled() const {
    // Looks at the flags alone, so it can be true before Awake has run.
    return isEnabled && owner && owner->activeInHierarchy();
}

std::string_view Component::TypeName() const {
    const auto* e = ComponentRegistry::Find(std::type_index(typeid(*this)));
    return e ? std::string_view(e->name) : std::string_view();
}

void Component::Invoke(std::string_view name, float delay) {
    engine().AddInvoke(*this, name, delay, 0.0f);
}
void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate) {
    engine().AddInvoke(*this, name, delay, repeatRate);
}
void Component::CancelInvoke(std::string_view name) {
    engine().CancelInvokes(*this, name);
}
void Component::CancelInvoke() {
    engine().CancelInvokes(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return engine().IsInvoking(*this, name);
}

std::uint64_t Component::StartCoroutine(Routine routine) {
    return engine().StartRoutine(*this, std::move(routine), nullptr);
}

std::uint64_t Component::StartCoroutine(std::string_view name) {
    // The registered entry goes to the engine with the routine; the overload above passes null
    // instead. An unknown name is logged and gives 0, the same value as a routine that ended at
    // once.
    if (const auto* r = Type().FindRoutine(name)) return engine().StartRoutine(*this, r->make(this), r);
    Log::Error("StartCoroutine: " + TypeDisplayName(typeid(*this)) + " on " + Path() +
               " has no routine named \"" + std::string(name) + "\"");
    return 0;
}

void Component::StopCoroutine(std::uint64_t id) {
    engine().StopRoutine(id);
}
void Component::StopCoroutine(std::string_view name) {
    engine().StopRoutines(*this, name);
}
void Component::StopAllCoroutines() {
    engine().StopRoutines(*this);
}

}  // namespace sg
