/*
 * Builds and searches a scene's object tree. Ownership runs downwards: the scene holds the roots,
 * each game object holds its children, and the transforms mirror that tree with plain pointers.
 */
#include "engine/core/scene.h"

#include "engine/core/engine.h"
#include "engine/di/container.h"

namespace sg {

Scene::Scene(Engine& engine, std::string n, int buildIndex)
    : owner(engine),
      sceneName(std::move(n)),
      index(buildIndex),
      container(std::make_unique<DiContainer>(engine, &engine.ProjectContainer())) {}

Scene::~Scene() {
    while (!roots.empty()) roots.pop_back();
}

GameObject* Scene::CreateGameObject(std::string n, Transform* parent) {
    // The parent's scene wins over this one, so that a child starts in the same scene as its
    // parent.
    auto g = std::make_unique<GameObject>(std::move(n), parent ? *parent->gameObject()->scene() : *this);
    GameObject* raw = g.get();
    if (parent) {
        raw->transformComponent->parentTransform = parent;
        parent->children.push_back(raw->transformComponent);
        parent->gameObject()->childObjects.push_back(std::move(g));
    } else {
        roots.push_back(std::move(g));
    }
    return raw;
}

GameObject* Scene::Find(std::string_view path) const {
    std::size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name != head) continue;
        if (slash == std::string_view::npos) return r.get();
        // Roots may share a name: when the rest of the path fails here, the next match is tried.
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

}  // namespace sg
