#pragma once
// A scene owns its root game objects and its dependency-injection container (the scene context).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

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

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& r : roots)
            if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& r : roots) r->GetComponentsInChildren<T>(out, includeInactive);
    }

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    Engine& owner;
    std::string sceneName;
    int index;
    std::unique_ptr<DiContainer> container;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace sg
