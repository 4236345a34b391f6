#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace sg {

GameObject::GameObject(std::string n, Scene& s) : name(std::move(n)), owningScene(&s) {
    auto t = std::make_unique<Transform>();
    t->owner = this;
    transformComponent = t.get();
    components.push_back(std::move(t));
    owningScene->Register(transformComponent);
}

GameObject::~GameObject() {
    // Children first, then this object's components, last added first.
    childObjects.clear();
    while (!components.empty()) components.pop_back();
}

Engine& GameObject::engine() const {
    return owningScene->engine();
}

GameObject* GameObject::Parent() const {
    Transform* p = transformComponent->parent();
    return p ? p->gameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const GameObject* g = Parent(); g; g = g->Parent()) p = g->name + "/" + p;
    return p;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->Parent())
        if (!g->active) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (active == value) return;
    const bool was = activeInHierarchy();
    active = value;
    const bool now = activeInHierarchy();
    if (was != now) PropagateActive(now);
}

namespace {
// The components of the subtree whose active-in-hierarchy value follows the root's (children
// that are inactive themselves stay out, with their subtrees), transforms and components of an
// unfinished construction left out.
void CollectFollowing(GameObject* g, std::vector<Ref<Component>>& out) {
    for (const auto& c : g->Components())
        if (c.get() != g->transform() && !c->IsAwaitingConstruction() && !c->IsDestroyPending())
            out.emplace_back(c.get());
    for (Transform* c : g->transform()->Children())
        if (c->gameObject()->activeSelf()) CollectFollowing(c->gameObject(), out);
}
}  // namespace

void GameObject::PropagateActive(bool nowActive) {
    Engine& e = engine();
    // Pools switch objects on and off during play: the list is the engine's, reused.
    Engine::ScratchList scratch(e);
    std::vector<Ref<Component>>& list = scratch.list;
    CollectFollowing(this, list);
    if (nowActive) {
        for (auto& r : list)
            if (Component* c = r.get(); c && !c->awoken && c->gameObject()->activeInHierarchy()) {
                c->awoken = true;
                c->Awake();
            }
        for (auto& r : list)
            if (Component* c = r.get();
                c && c->awoken && c->isEnabled && c->gameObject()->activeInHierarchy())
                e.CallEnable(c);
    } else {
        // A disable handler may destroy components or switch the object on again: what is gone
        // is skipped, and what is active again keeps its enable state, routines and invokes.
        for (auto& r : list)
            if (Component* c = r.get(); c && !c->gameObject()->activeInHierarchy()) {
                e.CallDisable(c);
                if (!r.get() || c->gameObject()->activeInHierarchy()) continue;
                e.StopRoutines(*c);
                e.CancelInvokes(*c);
            }
    }
}

void GameObject::MoveToScene(Scene& target) {
    if (owningScene != &target) {
        owningScene->HierarchyChanged();
        target.HierarchyChanged();
        // The old scene's entries are dropped by its next look-up.
        for (const auto& c : components) target.Register(c.get());
    }
    owningScene = &target;
    for (auto& c : childObjects) c->MoveToScene(target);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner = this;
    components.push_back(std::move(component));
    owningScene->Register(c);
    Engine& e = engine();
    e.RegisterComponent(c);
    if (e.ConstructionDepth() > 0) {
        c->awaitingConstruction = true;
        e.pending.emplace_back(c);
    } else {
        e.BringToLife(c);
    }
    return c;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    Transform* old = transformComponent;
    t->owner = this;
    t->localPos = old->localPos;
    t->localRot = old->localRot;
    t->localScl = old->localScl;
    t->parentTransform = old->parentTransform;
    t->children = old->children;
    for (Transform* c : t->children) {
        c->parentTransform = t.get();
        c->Changed();  // their world values are now the new transform's to derive
    }
    if (Transform* p = old->parentTransform)
        for (auto& sib : p->children)
            if (sib == old) sib = t.get();
    transformComponent = t.get();
    owningScene->Register(transformComponent);
    components[0] = std::move(t);
}

}  // namespace sg
