#pragma once
// Templates: object trees in content/templates/<name>.json ({"object": {...}}) that scenes
// place as instances and pools copy. The store reads each file once and, when a template is
// asked for, builds it under a hidden, inactive holder that belongs to no scene of the engine:
// the held tree is never awoken, never found by FindObjectOfType and never updated, and copies
// made from it (Engine::Instantiate, DiContainer::Instantiate, MemoryPool) start their lives as
// usual. Installers inside a held template bind into the holder's own container only.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/project_settings.h"

namespace sg {

class Engine;
class Scene;
class GameObject;
class Object;
struct DescriptionSet;

class TemplateStore {
public:
    // `contentDir` holds templates/; the settings give layers and tags.
    TemplateStore(Engine& engine, std::filesystem::path contentDir, ProjectSettings project);
    ~TemplateStore();
    TemplateStore(const TemplateStore&) = delete;
    TemplateStore& operator=(const TemplateStore&) = delete;

    Engine& engine() const { return owner; }
    const ProjectSettings& project() const { return settings; }
    const std::filesystem::path& contentDir() const { return dir; }

    // The held root of template `name`, built on first use. A missing or wrong file throws
    // ContentError (and nothing is held).
    GameObject* Get(std::string_view name);
    // True when `object` (a game object or component) belongs to a held template.
    bool Holds(const Object& object) const;
    // "template:name" or "template:name/Child/Sub" for an object of a held template, else "".
    std::string ReferenceTo(const GameObject& object) const;

    // --- used by scene files and the validator ---
    // The file's document, read once; nullptr (with problems) when it is missing or malformed.
    const nlohmann::json* Document(const std::string& name, ContentProblems& problems);
    // True when templates/<name>.json exists.
    bool Exists(const std::string& name) const;
    // The parsed and checked description; nullptr (with problems) when the file is wrong.
    DescriptionSet* Checked(const std::string& name, ContentProblems& problems);
    // The description whose objects are held (built on first use); nullptr when it is wrong.
    DescriptionSet* Held(const std::string& name, ContentProblems& problems);

private:
    struct Entry {
        bool read = false;
        std::unique_ptr<nlohmann::json> doc;
        ContentProblems readProblems;
        bool checkStarted = false;
        std::unique_ptr<DescriptionSet> checked;
        ContentProblems checkProblems;
        std::unique_ptr<DescriptionSet> held;
        GameObject* heldRoot = nullptr;
    };
    Entry& EntryFor(const std::string& name);
    GameObject& Holder();

    Engine& owner;
    std::filesystem::path dir;
    ProjectSettings settings;
    std::map<std::string, Entry, std::less<>> entries;
    std::unique_ptr<Scene> holderScene;
    GameObject* holder = nullptr;
};

}  // namespace sg
