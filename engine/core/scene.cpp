#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/injection.h"

namespace sg {

Scene::Scene(Engine& engine, std::string n, int buildIndex)
    : owner(engine),
      sceneName(std::move(n)),
      index(buildIndex),
      container(MakeDiContainer(engine, &engine.ProjectContainer())) {}

Scene::~Scene() {
    while (!roots.empty()) roots.pop_back();
}

GameObject* Scene::CreateGameObject(std::string n, Transform* parent) {
    auto g = std::make_unique<GameObject>(std::move(n), parent ? *parent->gameObject()->scene() : *this);
    GameObject* raw = g.get();
    raw->owningScene->HierarchyChanged();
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

namespace {
std::uint64_t componentAdditions = 0;
}

std::uint64_t Scene::ComponentAdditions() {
    return componentAdditions;
}

void Scene::Register(Component* c) {
    ++componentAdditions;
    ++registrations;
    const std::type_index type(typeid(*c));
    auto [it, added] = typeListIndex.try_emplace(type, typeLists.size());
    if (added) typeLists.push_back({type, {}});
    auto& items = typeLists[it->second].items;
    // Before the list grows, the entries that are gone or moved away make room: a list of a type
    // no look-up asks for stays within twice its live components.
    if (items.size() == items.capacity())
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [this](const Ref<Component>& r) {
                                       const Component* k = r.get();
                                       return !k || k->gameObject()->scene() != this;
                                   }),
                    items.end());
    items.emplace_back(c);
}

void Scene::Number() const {
    if (numberedVersion == hierarchyVersion) return;
    std::uint64_t next = 0;
    // Depth first: each object before its children, children in order.
    struct Walk {
        static void From(const GameObject* g, std::uint64_t& n) {
            g->hierarchyOrder = n++;
            for (const Transform* c : g->transform()->Children()) From(c->gameObject(), n);
        }
    };
    for (const auto& r : roots) Walk::From(r.get(), next);
    numberedVersion = hierarchyVersion;
}

void Scene::Collect(std::type_index query, bool (*matches)(Component*), bool includeInactive, bool first) const {
    Query& q = queries[query];
    if (q.hierarchy != hierarchyVersion || q.registrations != registrations) Sort(q, matches);
    // The sorted list holds every component of the type; what is destroyed, pending, gone to
    // another scene or switched off is left out here.
    found.clear();
    for (const Ref<Component>& r : q.sorted) {
        Component* c = r.get();
        if (!c || c->IsDestroyPending()) continue;
        const GameObject* g = c->gameObject();
        if (g->scene() != this || (!includeInactive && !g->activeInHierarchy())) continue;
        found.emplace_back(0, c);
        if (first) return;
    }
}

void Scene::Sort(Query& q, bool (*matches)(Component*)) const {
    std::vector<std::pair<std::uint64_t, Component*>>& keyed = found;  // scratch here
    keyed.clear();
    if (q.known.size() < typeLists.size()) q.known.resize(typeLists.size(), 0);
    Number();
    for (std::size_t i = 0; i < typeLists.size(); ++i) {
        if (q.known[i] == 2) continue;
        auto& items = typeLists[i].items;
        // Entries that are gone or moved away are dropped here (their order does not matter:
        // the results are sorted).
        for (std::size_t k = 0; k < items.size();) {
            Component* c = items[k].get();
            if (!c || c->gameObject()->scene() != this) {
                items[k] = items.back();
                items.pop_back();
                continue;
            }
            ++k;
            if (q.known[i] == 0) {
                q.known[i] = matches(c) ? 1 : 2;
                if (q.known[i] == 2) break;
            }
            // Within an object, components in their order there.
            const GameObject* g = c->gameObject();
            const auto& comps = g->Components();
            std::uint64_t index = 0;
            while (index < comps.size() && comps[index].get() != c) ++index;
            keyed.emplace_back((g->hierarchyOrder << 16) | std::min<std::uint64_t>(index, 0xFFFF), c);
        }
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A component whose object left the scene and came back has two entries.
    keyed.erase(std::unique(keyed.begin(), keyed.end(),
                            [](const auto& a, const auto& b) { return a.second == b.second; }),
                keyed.end());
    q.sorted.clear();
    for (const auto& k : keyed) q.sorted.emplace_back(k.second);
    q.hierarchy = hierarchyVersion;
    q.registrations = registrations;
}

}  // namespace sg
