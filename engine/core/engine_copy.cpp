// Copies of object trees (Instantiate).
#include "engine/core/engine.h"

#include <algorithm>

#include "engine/core/field_copy.h"
#include "engine/core/registry.h"

namespace sg {

// --- copying ---

void Engine::CloneTree(const GameObject& src, Transform* parent, Scene& scene,
                       std::unordered_map<const Object*, Object*>& remap,
                       std::vector<std::pair<Component*, Component*>>& pairs) {
    // The children as they are before the copy is made: a copy placed under its own original
    // is not copied again.
    const std::vector<Transform*> children = src.transform()->Children();
    // The copy starts with a transform of its own, so every later step can rely on
    // dst->transform() being there.
    GameObject* dst = scene.CreateGameObject(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    dst->SetActive(src.activeSelf());
    // Entered before the rest can throw: Instantiate looks the root copy up here when it has to
    // clear away a failed clone.
    remap[&src] = dst;
    const Transform& st = *src.transform();
    // typeid on the reference gives the dynamic type, so a derived transform, which the new object
    // does not have yet, is made from the registry and swapped in.
    if (typeid(st) != typeid(Transform)) {
        const auto* entry = ComponentRegistry::Find(std::type_index(typeid(st)));
        if (!entry)
            throw EngineError("cannot copy " + src.Path() + ": its " + TypeDisplayName(typeid(st)) +
                              " is not a registered component type");
        auto made = entry->create();
        std::unique_ptr<Transform> owned(dynamic_cast<Transform*>(made.release()));
        dst->ReplaceTransform(std::move(owned));
    }
    // Must follow ReplaceTransform, or references to the original transform would be sent to the
    // one just replaced.
    remap[&st] = dst->transform();
    // The const_cast is needed because CopyFields visits its source through the non-const Fields;
    // the source is only read.
    pairs.emplace_back(const_cast<Transform*>(&st), dst->transform());
    for (const auto& c : src.Components()) {
        if (c.get() == &st || c->IsDestroyPending()) continue;
        const Component& component = *c;
        const auto* entry = ComponentRegistry::Find(std::type_index(typeid(component)));
        if (!entry)
            throw EngineError("cannot copy " + src.Path() + ": its " + TypeDisplayName(typeid(component)) +
                              " is not a registered component type");
        auto made = entry->create();
        // Set before attaching, because Finish reads this flag to decide whether the enable
        // handler runs.
        made->isEnabled = c->enabled();
        Component* raw = dst->AddComponent(std::move(made));
        remap[c.get()] = raw;
        pairs.emplace_back(c.get(), raw);
    }
    for (Transform* child : children) CloneTree(*child->gameObject(), dst->transform(), scene, remap, pairs);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Scene* scene) {
    return Instantiate(original, parent, scene, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent, Scene* scene,
                                DiContainer* context) {
    // A parent decides the scene even when another one is passed; the active scene is used only
    // when both are null.
    Scene* target = parent ? parent->gameObject()->scene() : (scene ? scene : active);
    if (!target)
        throw EngineError("Instantiate of " + original.Path() + ": there is no scene to put the copy in");
    Construction batch(*this);
    batch.InjectFrom(context);
    std::unordered_map<const Object*, Object*> remap;
    // Filled for the whole tree before the first field is copied: a field of the root may refer to
    // the last grandchild, whose counterpart must already be in remap.
    std::vector<std::pair<Component*, Component*>> pairs;
    try {
        CloneTree(original, parent, *target, remap, pairs);
        for (auto& [src, dst] : pairs) CopyFields(*src, *dst, remap);
    } catch (...) {
        // No half copy stays behind (its components have not been woken, so no handler runs).
        if (auto it = remap.find(&original); it != remap.end())
            DestroyNow(static_cast<GameObject*>(it->second));
        // The batch is still open here, so its destructor runs Finish; the components just
        // destroyed read as null there and are passed over.
        throw;
    }
    GameObject* root = static_cast<GameObject*>(remap[&original]);
    // A Ref rather than the bare pointer, because a creation or enable handler may destroy the
    // copy during Finish. The caller then gets null.
    Ref<GameObject> result(root);
    try {
        batch.Finish();
    } catch (...) {
        // A copy that could not be injected or woken is not handed out half alive.
        if (GameObject* g = result.get()) DestroyNow(g);
        throw;
    }
    return result.get();
}

}  // namespace sg
