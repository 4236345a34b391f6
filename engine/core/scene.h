#pragma once
// A scene owns its root game objects and its dependency-injection container (the scene context).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/injection.h"

namespace sg {

class Engine;
class DiContainer;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return owner; }
    const std::string& name() const { return sceneName; }
    // Position in the build's scene list, or -1 for a scene made in code.
    int buildIndex() const { return index; }
    // Path of the file the scene came from, if any.
    std::string path;

    // Creates an object under `parent` (or as a root). Outside a Construction it is live at once.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots; }
    // The object at "Root/Child/Name", or nullptr.
    GameObject* Find(std::string_view path) const;

    DiContainer& Container() const { return *container; }

    // The components of type T (or implementing it) on the scene's objects, in hierarchy order
    // (roots in order, each object before its children, an object's components in order), the
    // objects inactive in the hierarchy left out unless `includeInactive`. They are taken from
    // the scene's lists by type, not by walking every object: the cost grows with what is found.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        Collect(typeid(T), &Matches<T>, includeInactive, true);
        return found.empty() ? nullptr : ComponentAs<T>(found.front().second);
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        Collect(typeid(T), &Matches<T>, includeInactive, false);
        for (const auto& f : found) out.push_back(ComponentAs<T>(f.second));
    }
    // Grows by one whenever a component is added to an object of any scene (or comes in with its
    // object); a system that keeps what it found on objects compares it to know when to look again.
    static std::uint64_t ComponentAdditions();

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;

    template <class T>
    static bool Matches(Component* c) {
        return ComponentAs<T>(c) != nullptr;
    }
    // Puts the matching components into `found` in hierarchy order (only the first when `first`).
    void Collect(std::type_index query, bool (*matches)(Component*), bool includeInactive, bool first) const;
    // A component added to one of the scene's objects (or moved in with its object).
    void Register(Component* c);
    // The hierarchy's order changed (an object made, moved or reordered): numbered again at the
    // next look-up.
    void HierarchyChanged() { ++hierarchyVersion; }
    void Number() const;

    // One list per concrete component type, in the order the types first appeared. Entries of
    // destroyed components, or of components whose object went to another scene, are dropped
    // by the next look-up that meets them.
    struct TypeList {
        std::type_index type;
        std::vector<Ref<Component>> items;
    };
    mutable std::vector<TypeList> typeLists;
    std::unordered_map<std::type_index, std::size_t> typeListIndex;
    // Per type looked up: its components in hierarchy order, as of the hierarchy and the
    // registrations it was sorted at; and for each type list, 0 not known yet, 1 its components
    // match, 2 they do not.
    struct Query {
        std::uint64_t hierarchy = 0;
        std::uint64_t registrations = 0;
        std::vector<Ref<Component>> sorted;
        std::vector<std::uint8_t> known;
    };
    void Sort(Query& q, bool (*matches)(Component*)) const;
    mutable std::unordered_map<std::type_index, Query> queries;
    // The last look-up's results (the key is scratch for sorting); grows once, then reused.
    mutable std::vector<std::pair<std::uint64_t, Component*>> found;
    std::uint64_t hierarchyVersion = 1;
    std::uint64_t registrations = 0;
    mutable std::uint64_t numberedVersion = 0;

    Engine& owner;
    std::string sceneName;
    int index;
    DiContainerPtr container;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace sg
