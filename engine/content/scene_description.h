#pragma once
// The parsed form of scene and template files, between reading and building: every object and
// component as the file describes it, with template instances expanded. Used by scene files,
// the template store and the validator; games use scene_file.h and template_store.h instead.
// Reading is scene_parse.cpp, references and checks scene_references.cpp (their grammar is
// content_reference.h), building scene_description.cpp.
//
// A description is checked by applying its fields to a prototype of each component (made by the
// registry, attached to nothing), so that wrong values, unknown fields and references that lead
// nowhere are all found before a single object of the scene exists.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/content_error.h"
#include "engine/content/json_fields.h"
#include "engine/core/registry.h"

namespace sg {

class TemplateStore;
class Scene;
class GameObject;
class Transform;
struct ObjectDescription;

// Where the references written in one file (or one template instance) are looked up.
struct DescriptionScope {
    // A scene: paths start at one of these roots.
    const std::vector<std::unique_ptr<ObjectDescription>>* roots = nullptr;
    // A template instance: paths start with the template root's name as written in its file.
    const ObjectDescription* root = nullptr;
    std::string rootName;
};

// Field values of a component from one file: the template's own values, then each override.
struct FieldLayer {
    nlohmann::json fields = nlohmann::json::object();
    FieldOrigin origin;
    const DescriptionScope* scope = nullptr;
};

struct ComponentDescription {
    std::string typeName;
    const ComponentRegistry::Entry* entry = nullptr;
    bool enabled = true;
    bool isTransform = false;
    FieldOrigin where;
    std::vector<FieldLayer> layers;
    std::unique_ptr<Component> proto;  // for checking
    Component* built = nullptr;
};

struct ObjectDescription {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool keepAcrossScenes = false;
    FieldOrigin where;
    std::vector<ComponentDescription> components;  // the transform's entry, if written, among them
    std::vector<std::unique_ptr<ObjectDescription>> children;
    GameObject* built = nullptr;
    bool created = false;  // built from this description (not bound to an existing object)

    // Index of the transform's entry in components, or -1.
    int TransformEntry() const;
};

// Calls `f` on `d` and then on every object below it, depth first.
template <class F>
void ForEachObject(ObjectDescription& d, F f) {
    f(d);
    for (auto& c : d.children) ForEachObject(*c, f);
}

// Everything read from one scene file, or one template file.
struct DescriptionSet {
    std::string file;
    std::vector<std::unique_ptr<ObjectDescription>> roots;
    std::vector<std::unique_ptr<DescriptionScope>> scopes;
    const DescriptionScope* fileScope = nullptr;
    std::unique_ptr<Component> transformProto;  // stands for transforms not written in the file
};

// Reads a scene document ({"objects": [...]}) into a description; problems are collected.
std::unique_ptr<DescriptionSet> ParseSceneDocument(const nlohmann::json& doc, const std::string& file,
                                                   TemplateStore& store, ContentProblems& problems);
// Reads a template document ({"object": {...}}).
std::unique_ptr<DescriptionSet> ParseTemplateDocument(const nlohmann::json& doc, const std::string& file,
                                                      const std::string& name, TemplateStore& store,
                                                      ContentProblems& problems);
// Applies every field to the prototypes: wrong values, unknown fields, references.
void CheckDescription(DescriptionSet& set, TemplateStore& store, ContentProblems& problems);

// Creates the objects and components of `set` (inside the caller's Construction) under `parent`
// or as roots of `scene`. Roots already bound to an object (BindDescription) are left out.
void CreateDescribedObjects(DescriptionSet& set, Scene& scene, Transform* parent);
// Points the description of `root` at an existing object tree instead (same names, the n-th
// component of a type to the n-th of that type); what does not match stays unbound.
void BindDescription(ObjectDescription& root, GameObject& existing);
// Applies the fields to the created objects.
void ApplyDescribedFields(DescriptionSet& set, TemplateStore& store, ContentProblems& problems);

}  // namespace sg
