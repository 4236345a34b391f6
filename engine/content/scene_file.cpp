/*
 * Turns scene documents into live scenes, and live scenes back into documents. Loading runs in two
 * stages: reading and checking yield a SceneDocument or a list of problems without touching the
 * engine's scenes, then Build creates the objects, fills in their fields and swaps the scene in.
 * Build undoes its own scene if a step fails with a content error or a handler throws. Saving
 * walks the object tree recursively, while a Namer turns each object reference into a path string
 * that is unique in the scene.
 */
#include "engine/content/scene_file.h"

#include <map>

#include "engine/content/json_fields.h"
#include "engine/content/project_settings.h"
#include "engine/content/scene_description.h"
#include "engine/content/template_store.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/di/container.h"

namespace sg {

using nlohmann::json;

SceneDocument::SceneDocument(TemplateStore& s, std::unique_ptr<DescriptionSet> d, std::string name)
    : store(s), set(std::move(d)), displayName(std::move(name)) {}

// Defined here because deleting the description set needs its complete type.
SceneDocument::~SceneDocument() = default;

std::unique_ptr<SceneDocument> SceneDocument::Read(TemplateStore& store, const std::filesystem::path& file,
                                                   const std::string& displayName,
                                                   ContentProblems& problems) {
    // Collected apart from the caller's list, so that problems already in that list don't make
    // this file count as failed.
    ContentProblems p;
    json doc = ReadJsonFile(file, displayName, p);
    if (!p.empty()) {
        problems.Append(p);
        return nullptr;
    }
    return Parse(store, doc, displayName, problems);
}

std::unique_ptr<SceneDocument> SceneDocument::Parse(TemplateStore& store, const json& doc,
                                                    const std::string& displayName,
                                                    ContentProblems& problems) {
    ContentProblems p;
    auto set = ParseSceneDocument(doc, displayName, store, p);
    // Runs even when parsing has reported problems, so that one attempt lists both kinds.
    CheckDescription(*set, store, p);
    if (!p.empty()) {
        problems.Append(p);
        return nullptr;
    }
    return std::unique_ptr<SceneDocument>(new SceneDocument(store, std::move(set), displayName));
}

Scene& SceneDocument::Build(const std::string& sceneName, int buildIndex, bool replaceOthers) {
    if (built) throw EngineError(displayName + ": a scene document is built once");
    // Set before any work, so a build that throws can't be tried again either: the description
    // already holds pointers to built objects.
    built = true;
    Engine& e = store.engine();
    // A kept root that an earlier load left in the persistent scene is reused, not created twice.
    // If "Music" already lives there, the description's "Music" is bound to it, and
    // CreateDescribedObjects leaves it out. The first root of that name wins.
    for (auto& r : set->roots) {
        if (!r->keepAcrossScenes) continue;
        for (const auto& kept : e.PersistentScene().Roots())
            if (kept->name == r->name) {
                BindDescription(*r, *kept);
                break;
            }
    }
    Engine::Construction batch(e);
    Scene& scene = e.CreateScene(sceneName, buildIndex);
    scene.path = displayName;
    try {
        // All objects are created before any field is applied, so a field can refer to an object
        // described later in the file.
        CreateDescribedObjects(*set, scene, nullptr);
        ContentProblems p;
        ApplyDescribedFields(*set, store, p);
        if (!p.empty()) throw ContentError(p.All());
        // Bindings and injection before anything else changes: a scene that needs a service
        // nobody binds is refused here, and the open scenes stay as they were.
        batch.Prepare();
    } catch (const ContentError&) {
        e.UnloadScene(scene);
        throw;
    } catch (const std::exception& ex) {
        // Other exceptions become a ContentError that names the document, so callers see one type
        // for both.
        e.UnloadScene(scene);
        throw ContentError({ContentProblem{displayName, "", ex.what()}});
    }
    // Held as Ref because handlers run by Finish may destroy these objects; the cleanup below
    // tests each for null.
    std::vector<Ref<GameObject>> kept;
    for (auto& r : set->roots)
        if (r->keepAcrossScenes && r->created) {
            e.DontDestroyOnLoad(*r->built);
            kept.emplace_back(r->built);
        }
    if (replaceOthers) {
        // Gathered first, so that unloading doesn't change the scene list while it is being
        // walked.
        std::vector<Scene*> others;
        for (const auto& s : e.Scenes())
            if (s.get() != &scene && !e.IsPersistent(s.get())) others.push_back(s.get());
        for (Scene* s : others) e.UnloadScene(*s);
    }
    // Comes before Finish, so creation and enable handlers already see the new scene as the active
    // one.
    e.SetActiveScene(scene);
    try {
        batch.Finish();
    } catch (...) {
        // A creation or enable handler failed part way: the scene goes whole (with what it moved
        // to the persistent scene) rather than stay active half awake.
        for (auto& k : kept)
            if (GameObject* g = k.get()) e.DestroyImmediate(g);
        // Looked up by address, since a handler may already have unloaded the scene. The loop must
        // stop after unloading, as the list has changed. Scenes replaced above are not brought
        // back.
        for (const auto& s : e.Scenes())
            if (s.get() == &scene) {
                e.UnloadScene(scene);
                break;
            }
        throw;
    }
    return scene;
}

Scene& LoadSceneFile(TemplateStore& store, const std::filesystem::path& file, const std::string& sceneName,
                     int buildIndex, bool replaceOthers) {
    ContentProblems problems;
    auto doc = SceneDocument::Read(store, file, file.string(), problems);
    if (!doc) throw ContentError(problems.All());
    return doc->Build(sceneName, buildIndex, replaceOthers);
}

Scene& LoadSceneJson(TemplateStore& store, const json& j, const std::string& displayName,
                     const std::string& sceneName, int buildIndex, bool replaceOthers) {
    ContentProblems problems;
    auto doc = SceneDocument::Parse(store, j, displayName, problems);
    if (!doc) throw ContentError(problems.All());
    return doc->Build(sceneName, buildIndex, replaceOthers);
}

// --- saving ---

namespace {

// Builds the path from the root down by recursion, checking the name among its siblings at every
// level. The count includes the object itself, so 1 means unique. With two roots named "Door", a
// reference to "Door/Handle" throws even if there is only one Handle.
std::string UniquePath(const GameObject& g) {
    const GameObject* parent = g.Parent();
    int count = 0;
    if (parent) {
        for (Transform* t : parent->transform()->Children()) count += t->gameObject()->name == g.name;
    } else {
        for (const auto& r : g.scene()->Roots()) count += r->name == g.name;
    }
    if (count > 1)
        throw EngineError("cannot write a reference to " + g.Path() + ": its path names two objects");
    return parent ? UniquePath(*parent) + "/" + g.name : g.name;
}

class Namer : public ReferenceNamer {
public:
    Namer(const Scene& s, const TemplateStore& st) : scene(s), store(st) {}
    // Names the component being written, for error messages; ComponentJson sets it before visiting
    // the fields.
    std::string field;

    json Name(const Object& target, const RefField&) override {
        const auto* go = dynamic_cast<const GameObject*>(&target);
        const auto* comp = dynamic_cast<const Component*>(&target);
        const GameObject* object = go ? go : comp ? comp->gameObject() : nullptr;
        // A target that belongs to no game object is written as JSON null.
        if (!object) return nullptr;
        std::string path;
        // Template objects are asked for first, as the store supplies their reference text instead
        // of a scene path.
        if (store.Holds(*object)) {
            path = store.ReferenceTo(*object);
            if (path.empty())
                throw EngineError("cannot write a reference in field " + field +
                                  " to a held template object");
        } else if (object->scene() == &scene) {
            path = UniquePath(*object);
        } else {
            throw EngineError("cannot write field " + field + ": it refers to " + object->Path() +
                              " in another scene");
        }
        // An object and its transform share the same text, the bare path.
        if (go || comp == object->transform()) return path;
        std::string type(comp->TypeName());
        if (type.empty())
            throw EngineError("cannot write field " + field + ": " + TypeDisplayName(typeid(*comp)) +
                              " is not registered");
        // Counts earlier components of the same type. With Transform, Light, Collider, Light on
        // "Lamp", the first Light gives "Lamp#Light" and the second "Lamp#Light[1]".
        int nth = 0;
        for (const auto& c : object->Components()) {
            if (c.get() == comp) break;
            if (c.get() != object->transform() && c->TypeName() == type) ++nth;
        }
        return path + "#" + type + (nth ? "[" + std::to_string(nth) + "]" : "");
    }

private:
    const Scene& scene;
    const TemplateStore& store;
};

json ComponentJson(Component& c, Namer& namer, const ProjectSettings& project) {
    std::string type(c.TypeName());
    if (type.empty())
        throw EngineError("cannot save " + c.Path() + ": its " + TypeDisplayName(typeid(c)) +
                          " is not a registered component type");
    json out = {{"type", type}};
    if (!c.enabled()) out["enabled"] = false;
    json fields = json::object();
    namer.field = c.Path() + "#" + type;
    JsonFieldWriter w(fields, &namer, &project);
    c.Fields(w);
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
}

// Values equal to the defaults in ObjectDescription are left out, so reading the result restores
// them. Children are written recursively with keep false, so only roots carry keepAcrossScenes.
json ObjectJson(const GameObject& g, bool keep, Namer& namer, const ProjectSettings& project) {
    json out = {{"name", g.name}};
    if (g.tag != "Untagged") out["tag"] = g.tag;
    if (g.layer != 0) {
        const std::string& ln = project.LayerName(g.layer);
        // A layer without a name in the project is written as its number.
        out["layer"] = ln.empty() ? json(g.layer) : json(ln);
    }
    if (!g.activeSelf()) out["active"] = false;
    if (keep) out["keepAcrossScenes"] = true;
    json comps = json::array();
    // The transform is written first, whatever its place in the list, and skipped in the loop
    // below.
    comps.push_back(ComponentJson(*g.transform(), namer, project));
    for (const auto& c : g.Components())
        if (c.get() != g.transform() && !c->IsDestroyPending())
            comps.push_back(ComponentJson(*c, namer, project));
    out["components"] = std::move(comps);
    if (g.transform()->childCount() > 0) {
        json children = json::array();
        for (Transform* t : g.transform()->Children())
            if (!t->gameObject()->IsDestroyPending())
                children.push_back(ObjectJson(*t->gameObject(), false, namer, project));
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

// Roots awaiting destruction are left out. An unwritable reference or unregistered component
// throws, so no partial document is returned.
json SaveScene(const Scene& scene, const TemplateStore& store) {
    Namer namer(scene, store);
    json objects = json::array();
    const bool keep = scene.engine().IsPersistent(&scene);
    for (const auto& r : scene.Roots())
        if (!r->IsDestroyPending()) objects.push_back(ObjectJson(*r, keep, namer, store.project()));
    return {{"objects", std::move(objects)}};
}

}  // namespace sg
