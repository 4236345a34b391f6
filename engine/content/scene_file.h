#pragma once
// Scene files: content/scenes/<name>.json. A scene document is read and checked completely
// before a single object is made; a wrong file throws ContentError (every problem with its file,
// JSON pointer and what was expected) and the scenes that are open stay as they were. Building
// happens in one Engine::Construction into a new scene: objects and components are created with
// their construction defaults, the authored fields are applied, roots marked keepAcrossScenes
// move to the persistent scene, the other scenes are unloaded (single mode), and only then do
// contexts bind, injection run, and every Awake and OnEnable follow.
//
//   {"objects": [
//     {"name": "Spider", "tag": "Player", "layer": "PL", "active": true,
//      "components": [{"type": "Transform", "fields": {"localPosition": [0, 1, 0]}},
//                     {"type": "PL_Main", "enabled": true, "fields": {"speed": 2, "body":
//                     "Spider/Body#Rigidbody"}}],
//      "children": [{"name": "Body"}]},
//     {"template": "fly", "name": "Fly 1", "overrides": {"#Fly": {"speed": 3}, "Wing#Transform":
//     {"localScale": [2, 2, 2]}}},
//     {"name": "Services", "keepAcrossScenes": true, "components": [{"type": "SceneManager"}]}
//   ]}
//
// Keys beginning with "//" are comments and are ignored everywhere. content/README.md describes
// the format for level designers.
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"

namespace sg {

class Scene;
class TemplateStore;
struct DescriptionSet;

// A scene file that was read and checked, ready to be built once.
class SceneDocument {
public:
    // Reads and checks `file` (named `displayName` in messages, e.g. "scenes/Level1.json").
    // Returns nullptr, with the problems added, when the file is wrong.
    static std::unique_ptr<SceneDocument> Read(TemplateStore& store, const std::filesystem::path& file,
                                               const std::string& displayName, ContentProblems& problems);
    static std::unique_ptr<SceneDocument> Parse(TemplateStore& store, const nlohmann::json& doc,
                                                const std::string& displayName, ContentProblems& problems);
    ~SceneDocument();

    // Builds the scene into a new Scene named `sceneName` with `buildIndex` and makes it the
    // active scene. With `replaceOthers` every open scene except the persistent one is unloaded
    // first (the new scene's objects exist by then but have not woken). A root marked
    // keepAcrossScenes moves to the persistent scene, unless the persistent scene already holds
    // a root of that name (loading the start scene again does not make a second copy);
    // references to such a root then reach the one that is kept.
    // Not to be called from a component of a scene it replaces (the loader's asynchronous load
    // is for that).
    Scene& Build(const std::string& sceneName, int buildIndex, bool replaceOthers);

    const std::string& file() const { return displayName; }
    // The scene as read: every object and component, checked (for the validator's scene checks).
    const DescriptionSet& description() const { return *set; }

private:
    SceneDocument(TemplateStore& s, std::unique_ptr<DescriptionSet> d, std::string name);
    TemplateStore& store;
    std::unique_ptr<DescriptionSet> set;
    std::string displayName;
    bool built = false;
};

// Reads, checks and builds in one go; a wrong file throws ContentError.
Scene& LoadSceneFile(TemplateStore& store, const std::filesystem::path& file, const std::string& sceneName,
                     int buildIndex = -1, bool replaceOthers = false);
Scene& LoadSceneJson(TemplateStore& store, const nlohmann::json& doc, const std::string& displayName,
                     const std::string& sceneName, int buildIndex = -1, bool replaceOthers = false);

// Writes the scene's objects as a scene document: every object, every registered component and
// every authored field (template instances are written out in full). A reference that a file
// cannot express (to another scene, through a path that names two objects, to an unregistered
// component type) throws EngineError naming the field.
nlohmann::json SaveScene(const Scene& scene, const TemplateStore& store);

}  // namespace sg
