/*
 * Takes a template through three stages, each done on demand: Document reads the JSON, Checked
 * parses and checks it, Held creates the objects under the inactive holder. An Entry per name
 * remembers how far the template got. Problems of the first two stages stay in the entry, so later
 * callers get them again without another read or check. Get adds the existence test and turns
 * collected problems into a ContentError. Holds and ReferenceTo go the other way, from an object
 * back to its template.
 */
#include "engine/content/template_store.h"

#include "engine/content/json_keys.h"
#include "engine/content/scene_description.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace sg {

TemplateStore::TemplateStore(Engine& engine, std::filesystem::path contentDir, ProjectSettings project)
    : owner(engine), dir(std::move(contentDir)), settings(std::move(project)) {}

TemplateStore::~TemplateStore() {
    // Held objects never woke, so they leave without lifecycle calls.
    holderScene.reset();
}

TemplateStore::Entry& TemplateStore::EntryFor(const std::string& name) {
    auto it = entries.find(name);
    // Map nodes do not move on insertion, so an Entry reference survives entries added by nested
    // lookups.
    if (it == entries.end()) it = entries.emplace(name, Entry{}).first;
    return it->second;
}

GameObject& TemplateStore::Holder() {
    if (!holder) {
        holderScene = std::make_unique<Scene>(owner, "[templates]", -1);
        holder = holderScene->CreateGameObject("[templates]");
        holder->SetActive(false);
    }
    return *holder;
}

bool TemplateStore::Exists(const std::string& name) const {
    // The name is tested before it becomes part of a path; the error_code overload below gives
    // false instead of throwing.
    if (!IsTemplateName(name)) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "templates" / (name + ".json"), ec);
}

const nlohmann::json* TemplateStore::Document(const std::string& name, ContentProblems& problems) {
    Entry& e = EntryFor(name);
    if (!e.read) {
        e.read = true;
        std::string display = "templates/" + name + ".json";
        if (!IsTemplateName(name)) {
            e.readProblems.Add(display, "", "expected a template name without '/', '\\', ':' or '#'");
        } else {
            nlohmann::json doc = ReadJsonFile(dir / "templates" / (name + ".json"), display, e.readProblems);
            if (e.readProblems.empty()) e.doc = std::make_unique<nlohmann::json>(std::move(doc));
        }
    }
    if (!e.doc) problems.Append(e.readProblems);
    return e.doc.get();
}

DescriptionSet* TemplateStore::Checked(const std::string& name, ContentProblems& problems) {
    Entry& e = EntryFor(name);
    // The flag goes up before parsing, so a template that reaches itself through nested templates
    // returns here instead of recursing without end.
    if (e.checkStarted) {
        problems.Append(e.checkProblems);
        return e.checkProblems.empty() ? e.checked.get() : nullptr;
    }
    const nlohmann::json* doc = Document(name, problems);
    if (!doc) return nullptr;
    e.checkStarted = true;
    ContentProblems p;
    e.checked = ParseTemplateDocument(*doc, "templates/" + name + ".json", name, *this, p);
    CheckDescription(*e.checked, *this, p);
    // a template that refers to itself found its own entry meanwhile
    Entry& again = EntryFor(name);
    again.checkProblems = p;
    problems.Append(p);
    return p.empty() ? again.checked.get() : nullptr;
}

DescriptionSet* TemplateStore::Held(const std::string& name, ContentProblems& problems) {
    DescriptionSet* set = Checked(name, problems);
    if (!set || set->roots.empty()) return nullptr;
    Entry& e = EntryFor(name);
    if (e.heldRoot) return set;
    // Must run before holderScene is used below, because Holder() creates that scene on first use.
    GameObject& h = Holder();
    Engine::Construction batch(owner);
    CreateDescribedObjects(*set, *holderScene, h.transform());
    e.heldRoot = set->roots.front()->built;
    ContentProblems p;
    ApplyDescribedFields(*set, *this, p);
    problems.Append(p);
    try {
        // Held objects are asleep; what they would need injected is bound only where copies go.
        batch.Finish();
    } catch (const std::exception&) {
    }
    return set;
}

GameObject* TemplateStore::Get(std::string_view name) {
    ContentProblems problems;
    std::string n(name);
    if (!Exists(n)) {
        problems.Add("templates/" + n + ".json", "",
                     "no template \"" + n + "\"; expected a file templates/" + n + ".json");
        throw ContentError(problems.All());
    }
    DescriptionSet* set = Held(n, problems);
    if (!set || !problems.empty()) {
        // Held gives nullptr without a problem when the description has no roots; this keeps the
        // error from being empty.
        if (problems.empty()) problems.Add("templates/" + n + ".json", "", "the template cannot be built");
        throw ContentError(problems.All());
    }
    return EntryFor(n).heldRoot;
}

// A component counts through its game object. The holder itself lies in the same scene but belongs
// to no template, so it is excluded.
bool TemplateStore::Holds(const Object& object) const {
    if (!holderScene) return false;
    const GameObject* g = dynamic_cast<const GameObject*>(&object);
    if (!g)
        if (const auto* c = dynamic_cast<const Component*>(&object)) g = c->gameObject();
    return g && g->scene() == holderScene.get() && g != holder;
}

std::string TemplateStore::ReferenceTo(const GameObject& object) const {
    if (!Holds(object)) return {};
    const GameObject* root = &object;
    std::string rel;
    // Climbs to the holder's direct child, prefixing names: for Tip under Wing in template fly,
    // rel grows from "/Tip" to "/Wing/Tip" and the result is "template:fly/Wing/Tip". The root's
    // own name is left out, so the root gives "template:fly".
    while (root->Parent() && root->Parent() != holder) {
        rel = "/" + root->name + rel;
        root = root->Parent();
    }
    for (const auto& [name, e] : entries)
        if (e.heldRoot == root) return "template:" + name + rel;
    return {};
}

}  // namespace sg
