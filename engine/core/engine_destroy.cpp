// Destroying objects and components: deferred to the end of the frame or at once, and unloading
// scenes.
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/log.h"

namespace sg {

void Engine::UnloadScene(Scene& scene) {
    for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnSceneUnloading(scene);
    // Every root, last first, with its subtree.
    // A root already being destroyed is one whose handler unloads the scene: it goes now too (the
    // walk under way stops once it is gone).
    while (!scene.roots.empty()) {
        GameObject* root = scene.roots.back().get();
        DestroyNow(root, root->destroyPending);
    }
    if (active == &scene) active = nullptr;
    if (persistent == &scene) persistent = nullptr;
    for (auto it = scenes.begin(); it != scenes.end(); ++it)
        if (it->get() == &scene) {
            scenes.erase(it);
            break;
        }
    if (!active)
        for (auto& s : scenes)
            if (s.get() != persistent) {
                active = s.get();
                break;
            }
    // The component list is compacted at the end of the frame only: a callback that unloads a
    // scene runs inside a walk over that list.
}

// --- destroying ---

void Engine::Destroy(GameObject* object) {
    if (!object || object->destroyPending) return;
    destroyObjects.emplace_back(object);
}

namespace {
void RefuseTransform(const Component* component) {
    if (component == component->gameObject()->transform())
        throw EngineError("a transform cannot be destroyed on its own: destroy " + component->Path() +
                          " instead");
}
}  // namespace

void Engine::Destroy(Component* component) {
    if (!component || component->destroyPending) return;
    RefuseTransform(component);
    destroyComponents.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(object);
}
void Engine::DestroyImmediate(Component* component) {
    if (!component) return;
    RefuseTransform(component);
    DestroyNow(component);
}

void Engine::FlushDestroys() {
    // What the destroy handlers destroy in turn goes in this same end of frame. The queues trade
    // places with two spare lists, so both keep their capacity from frame to frame.
    while (!destroyObjects.empty() || !destroyComponents.empty()) {
        flushObjects.swap(destroyObjects);
        flushComponents.swap(destroyComponents);
        for (auto& r : flushComponents)
            if (Component* c = r.get()) DestroyNow(c);
        for (auto& r : flushObjects)
            if (GameObject* g = r.get()) DestroyNow(g);
        flushObjects.clear();
        flushComponents.clear();
    }
}

namespace {
void CollectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform()->Children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// Handlers may destroy more at once, an ancestor included (which frees this object and its
// subtree): each destroy handler runs once, and a walk stops as soon as its object is gone.
void Engine::CallDestroy(Component* c) {
    if (!c->awoken || c->destroyCalled) return;
    c->destroyCalled = true;
    if (!c->subscriptionsEnded) {
        Ref<Component> alive(c);
        EndSubscriptionsOf(c);
        if (!alive) return;
    }
    c->OnDestroy();
}

void Engine::DestroyNow(Component* c) {
    if (c->destroyPending) return;
    c->destroyPending = true;
    Ref<Component> alive(c);
    CallDisable(c);
    if (!alive) return;
    StopRoutines(*c);
    CancelInvokes(*c);
    CallDestroy(c);
    if (!alive) return;
    GameObject* g = c->gameObject();
    auto& list = g->components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

void Engine::DestroyNow(GameObject* object, bool underWay) {
    if (object->destroyPending && !underWay) return;
    Ref<GameObject> alive(object);
    if (!underWay)
        for (std::size_t i = 0; i < systems.size(); ++i) systems[i]->OnObjectDestroying(*object);
    // Handlers may destroy other objects at once: each depth of DestroyNow has a list of its own.
    SubtreeList lent(*this);
    std::vector<GameObject*>& subtree = lent.list;
    CollectSubtree(object, subtree);
    for (GameObject* g : subtree) g->destroyPending = true;
    // By index: a handler may destroy a later component of the subtree at once.
    for (GameObject* g : subtree)
        for (std::size_t k = 0; k < g->components.size(); ++k) {
            Component* c = g->components[k].get();
            c->destroyPending = true;
            CallDisable(c);
            if (!alive) return;
            StopRoutines(*c);
            CancelInvokes(*c);
        }
    for (GameObject* g : subtree)
        for (std::size_t k = 0; k < g->components.size(); ++k) {
            CallDestroy(g->components[k].get());
            if (!alive) return;
        }
    // Release ownership from the parent or the scene, then free the subtree.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& vec) {
        for (auto it = vec.begin(); it != vec.end(); ++it)
            if (it->get() == object) {
                owned = std::move(*it);
                vec.erase(it);
                return;
            }
    };
    if (Transform* p = object->transform()->parent()) {
        auto& sib = p->children;
        sib.erase(std::remove(sib.begin(), sib.end(), object->transform()), sib.end());
        take(p->gameObject()->childObjects);
    } else {
        take(object->scene()->roots);
    }
    owned.reset();
}

}  // namespace sg
