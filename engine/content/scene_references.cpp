// References written in descriptions resolved to what they name: while checking, to the
// prototypes of the objects described; after building, to the built objects. Also the checks
// that apply every field to the prototypes, and the fields applied to what was built.
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/content/content_reference.h"
#include "engine/content/json_keys.h"
#include "engine/content/scene_description.h"
#include "engine/content/template_store.h"
#include "engine/core/field_checks.h"
#include "engine/core/transform.h"

namespace sg {

using nlohmann::json;

namespace {

// Reference text resolved over descriptions: to prototypes while checking, to built objects after.
class Resolver : public ReferenceResolver {
public:
    // The flag selects the whole mode: false resolves to prototypes, true to built objects. Names
    // are indexed on first use, so the described trees must not be renamed or rearranged while the
    // resolver lives.
    Resolver(DescriptionSet& s, TemplateStore& st, ContentProblems& p, bool b)
        : set(s), store(st), problems(p), built(b) {}
    // Has to be set before each layer is read, since the layers of one component may come from
    // different files and their paths start at different roots.
    const DescriptionScope* scope = nullptr;
    // While checking: the object of this file each resolved reference field (by the address of
    // the Ref) points at.
    std::unordered_map<const void*, const ObjectDescription*> targets;

    // Returns an empty string on success and otherwise the text of the problem. Finds the
    // described object first, then picks the component on it that fits the field, and stores the
    // result through ref.set.
    std::string Resolve(const std::string& text, const RefField& ref) override {
        ContentReference parsed;
        switch (ParseContentReference(text, parsed)) {
            case ReferenceFault::BadIndex:
                return "expected \"Path#TypeName\" or \"Path#TypeName[n]\", not \"" + text + "\"";
            case ReferenceFault::EmptyType:
                return "expected a component type name after '#' in \"" + text + "\"";
            case ReferenceFault::None:
                break;
        }
        const bool hasType = parsed.hasType;
        const std::string& type = parsed.type;
        const int nth = parsed.index;
        // "Root/Child#Light[1]" gives "Root/Child". Without a '#' find returns npos, and substr
        // takes the whole text.
        const std::string path = text.substr(0, text.find('#'));
        const ObjectDescription* target = nullptr;
        // The set that the target belongs to. It supplies the default transform, and it decides
        // whether the target is recorded in targets.
        DescriptionSet* owner = &set;
        if (parsed.toTemplate) {
            const std::string& name = parsed.templateName;
            if (!store.Exists(name))
                return "no template \"" + name + "\"; expected the name of a file templates/" + name +
                       ".json";
            // What the store finds is passed on before the result is tested, so the causes are
            // listed even when the reference fails. An empty set counts as failed too, because
            // that is how a template with problems comes out of parsing.
            ContentProblems p;
            DescriptionSet* t = built ? store.Held(name, p) : store.Checked(name, p);
            problems.Append(p);
            if (!t || t->roots.empty())
                return "template \"" + name + "\" is wrong; expected a template file without problems";
            owner = t;
            target = t->roots.front().get();
            // Without a path below it, the reference means the template's root itself.
            if (parsed.belowTemplateRoot) {
                std::string err;
                target = Walk(*target, parsed.path, text, err);
                if (!target) return err;
            }
        } else {
            std::string err;
            target = Find(path, text, err);
            if (!target) return err;
        }
        if (ref.targetIsGameObject) {
            if (hasType) return "field holds an object; expected \"" + path + "\" without \"#" + type + "\"";
            if (built) {
                // A described object that has nothing built leaves the field untouched, and this
                // is not a problem.
                if (target->built) ref.set(ref.ref, target->built);
                return {};
            }
            // Only targets in this file's own tree are recorded. They are compared later with
            // objects of that tree, where an object of a separately loaded template cannot occur.
            if (owner == &set) targets[ref.ref] = target;
            return {};
        }
        // the transform first, then the components in order
        std::vector<std::pair<std::string, Component*>> candidates;
        // Negative when the object describes no transform. It still takes part then under the name
        // "Transform", so "Root#Transform" works without such an entry in the file.
        int te = target->TransformEntry();
        Component* transform = nullptr;
        if (built) {
            transform = target->built ? target->built->transform() : nullptr;
        } else {
            transform = te >= 0 ? target->components[static_cast<std::size_t>(te)].proto.get()
                                : owner->transformProto.get();
        }
        candidates.emplace_back(
            te >= 0 ? target->components[static_cast<std::size_t>(te)].typeName : "Transform", transform);
        for (std::size_t i = 0; i < target->components.size(); ++i)
            if (static_cast<int>(i) != te)
                candidates.emplace_back(
                    target->components[i].typeName,
                    built ? target->components[i].built : target->components[i].proto.get());
        // As with override keys, seen advances only on a matching name. For "Root#Light[1]" the
        // candidates Transform, Light, Mesh, Light lead to the last one.
        int seen = 0;
        for (auto& [name, c] : candidates) {
            if (hasType && (name != type || seen++ != nth)) continue;
            if (!c) {
                if (built) return {};  // bound to an existing object that lacks it: left empty
                continue;
            }
            // set refuses a component of the wrong type. Without a type in the text the loop then
            // tries the next candidate, so the first that fits wins, the transform before all
            // others.
            if (ref.set(ref.ref, c)) {
                if (!built && owner == &set) targets[ref.ref] = target;
                return {};
            }
            // A named type means exactly one component, so a misfit ends the search with its own
            // message and no other candidate is tried.
            if (hasType)
                return "\"" + text + "\" is a " + type + ", which does not fit this field; expected a " +
                       TypeDisplayName(*ref.targetType);
        }
        // Reached when no candidate was taken. The index is printed only when it is not 0, so the
        // message for the first component stays plain.
        if (hasType)
            return "\"" + path + "\" has no " + (nth ? type + "[" + std::to_string(nth) + "]" : type) +
                   "; expected a component of that object";
        return "\"" + path + "\" has no component that fits this field; expected an object with a " +
               TypeDisplayName(*ref.targetType);
    }

private:
    // The path starts below from and does not name it. The full text is passed along only for the
    // messages, so that the user sees the reference as written.
    const ObjectDescription* Walk(const ObjectDescription& from, const std::string& path,
                                  const std::string& text, std::string& err) {
        // (an empty path, as in "template:name/", names no child)
        const auto [at, count] =
            path.empty() ? std::pair<const ObjectDescription*, int>{nullptr, 0}
                         : FollowObjectPath(&from, path, [this](const ObjectDescription& o, std::string_view name) {
                               return Named(o.children, name);
                           });
        if (count == 0) err = "nothing at \"" + text + "\"; expected a reference to an existing object";
        if (count > 1) err = "\"" + text + "\" names two objects; expected a path that names one";
        return at;
    }

    const ObjectDescription* Find(const std::string& path, const std::string& text, std::string& err) {
        // Refuses empty segments: "", "/Root", "Root/" and "Root//Child" are reported as malformed
        // and not as missing objects.
        if (path.empty() || path.front() == '/' || path.back() == '/' ||
            path.find("//") != std::string::npos) {
            err =
                "expected a reference \"Root/Child\", \"Root/Child#TypeName\" or \"template:name\", not \"" +
                text + "\"";
            return nullptr;
        }
        // "Root/Arm/Hand" is split into the head "Root", looked up in the scope, and "Arm/Hand",
        // which Walk follows from there.
        std::size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        const ObjectDescription* root = nullptr;
        int count = 0;
        // Scene scopes may hold several roots of one name, so matches are counted. A template
        // scope has one root, compared by the name kept in the scope, which an instance's new name
        // does not change. Without a scope nothing is found.
        if (scope && scope->roots) {
            std::tie(root, count) = Named(*scope->roots, head);
        } else if (scope && scope->root && scope->rootName == head) {
            root = scope->root;
            count = 1;
        }
        if (count == 0) {
            err =
                "nothing at \"" + text + "\"; expected a reference to an existing object" +
                (scope && scope->root ? " (paths in a template start at its root \"" + scope->rootName + "\")"
                                      : "");
            return nullptr;
        }
        if (count > 1) {
            err = "\"" + text + "\" names two objects; expected a path that names one";
            return nullptr;
        }
        if (slash == std::string::npos) return root;
        return Walk(*root, path.substr(slash + 1), text, err);
    }

    using Objects = std::vector<std::unique_ptr<ObjectDescription>>;
    // The object of `list` called `name` and how many are called so. Each list is indexed by
    // name the first time a path passes through it, so that a file whose objects all refer to
    // one another resolves in time proportional to its references, not to their square.
    std::pair<const ObjectDescription*, int> Named(const Objects& list, std::string_view name) {
        // fresh is true only on the first visit to a list. Two objects of one name share a slot
        // that ends up with the later object and a count of 2, which callers report as ambiguous.
        // The keys are views into the objects' names, so those strings must outlive the index.
        auto [it, fresh] = index.try_emplace(&list);
        if (fresh)
            for (const auto& o : list) {
                auto& slot = it->second[o->name];
                slot.first = o.get();
                ++slot.second;
            }
        auto found = it->second.find(name);
        return found == it->second.end() ? std::pair<const ObjectDescription*, int>{nullptr, 0}
                                         : found->second;
    }

    DescriptionSet& set;
    TemplateStore& store;
    ContentProblems& problems;
    bool built;
    std::unordered_map<const Objects*,
                       std::unordered_map<std::string_view, std::pair<const ObjectDescription*, int>>>
        index;
};

// What the reference query needs, handed through FieldChecks as an untyped pointer. self changes
// with every object checked, while targets stays the resolver's map throughout.
struct ReferenceQueryContext {
    const ObjectDescription* self = nullptr;
    const std::unordered_map<const void*, const ObjectDescription*>* targets = nullptr;
};

// Searches d and everything below it, so an object counts as holding itself. The recursion goes as
// deep as the tree, which parsing has limited.
bool Holds(const ObjectDescription& d, const ObjectDescription* target) {
    if (&d == target) return true;
    for (const auto& c : d.children)
        if (Holds(*c, target)) return true;
    return false;
}

// Called back with the address of a reference field. A field that was never resolved, or that
// points into another template's set, is not in the map and gives false.
bool RefersToItselfOrBelow(const void* context, const void* ref) {
    const auto& q = *static_cast<const ReferenceQueryContext*>(context);
    auto it = q.targets->find(ref);
    return it != q.targets->end() && Holds(*q.self, it->second);
}
}  // namespace

// Tries out every field on the prototypes before anything is built. For each component all layers
// are applied first and the component's own checks run after that, so they judge the final values.
// The prototypes are changed by this.
void CheckDescription(DescriptionSet& set, TemplateStore& store, ContentProblems& problems) {
    Resolver resolver(set, store, problems, false);
    std::vector<const Component*> objectComponents;
    ReferenceQueryContext query;
    query.targets = &resolver.targets;
    for (auto& r : set.roots)
        ForEachObject(*r, [&](ObjectDescription& d) {
            query.self = &d;
            objectComponents.clear();
            // Collected before any component of the object is checked, so a check can see the
            // components listed after its own as well.
            for (const auto& c : d.components)
                if (c.proto) objectComponents.push_back(c.proto.get());
            for (auto& c : d.components) {
                if (!c.proto) continue;
                for (auto& layer : c.layers) {
                    // An override's references start from the placing file, those in the template
                    // from the template's root.
                    resolver.scope = layer.scope;
                    JsonFieldReader reader(layer.fields, layer.origin, nullptr, &resolver, &store.project(),
                                           problems);
                    reader.SetTypeName(c.typeName);
                    c.proto->Fields(reader);
                    // Has to follow Fields, since only that call shows which names the component
                    // asks for. Reporting per layer puts an unknown name at the place that wrote
                    // it.
                    reader.ReportUnknownFields(c.typeName);
                }
                if (const auto* checked = dynamic_cast<const ICheckedFields*>(c.proto.get())) {
                    FieldChecks checks(store.project());
                    checks.SetObjectComponents(&objectComponents);
                    checks.SetReferenceQuery(&RefersToItselfOrBelow, &query);
                    checked->CheckFields(checks);
                    for (const auto& f : checks.Failures()) {
                        // at the last place that set the field, else at the component
                        FieldOrigin at = c.where;
                        for (const auto& layer : c.layers)
                            if (layer.fields.contains(f.field))
                                at = {layer.origin.file, JsonPointerAppend(layer.origin.pointer, f.field)};
                        problems.Add(at.file, at.pointer,
                                     f.field.empty()
                                         ? c.typeName + ": " + f.expected
                                         : "field \"" + f.field + "\" of " + c.typeName + ": " + f.expected);
                    }
                }
            }
        });
}

// The second pass, run once the objects exist: the same layers in the same order go into the built
// components, and references now lead to built objects. Unknown fields and component checks are
// not repeated here.
void ApplyDescribedFields(DescriptionSet& set, TemplateStore& store, ContentProblems& problems) {
    Resolver resolver(set, store, problems, true);
    for (auto& r : set.roots)
        ForEachObject(*r, [&](ObjectDescription& d) {
            // Leaves the fields of an object not marked as created alone. References to it can
            // still be resolved, since Resolve looks only at what is built.
            if (!d.created) return;
            for (auto& c : d.components) {
                if (!c.built) continue;
                for (auto& layer : c.layers) {
                    resolver.scope = layer.scope;
                    JsonFieldReader reader(layer.fields, layer.origin, nullptr, &resolver, &store.project(),
                                           problems);
                    // All layers are read into the same component one after another, so an
                    // override lands on top of the template's values.
                    c.built->Fields(reader);
                }
            }
        });
}

}  // namespace sg
