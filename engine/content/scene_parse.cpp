// Reading scene and template documents into descriptions: objects, components, template
// instances expanded with their overrides, the limits on size and depth.
#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/content/content_reference.h"
#include "engine/content/json_keys.h"
#include "engine/content/scene_description.h"
#include "engine/content/template_store.h"
#include "engine/content/transform_types.h"
#include "engine/core/field_checks.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace sg {

using nlohmann::json;

namespace {

// Puts the separator before every name except the first. An empty registry yields a placeholder,
// so the message that ends with this list still reads as a sentence.
std::string RegisteredNames() {
    std::string s;
    for (const auto& e : ComponentRegistry::All()) s += (s.empty() ? "" : ", ") + e.name;
    return s.empty() ? std::string("(none registered)") : s;
}

// Reads scene and template documents into descriptions.
class Parser {
public:
    // Keeps references only, so the store, the problem list and the set must outlive the parser.
    // The counters below are never reset: use one parser for one document, and its limits cover
    // that document together with the templates it places.
    Parser(TemplateStore& s, ContentProblems& p, DescriptionSet& o) : store(s), problems(p), out(o) {}

    // Returns null when nothing usable can be described, and callers then leave the object out.
    // Smaller mistakes, such as a bad name or tag, are reported but the object is still returned,
    // so one reading finds as many problems as possible. The caller owns the result; the set does
    // not hold it yet.
    std::unique_ptr<ObjectDescription> Object(const json& j, const std::string& file, const std::string& ptr,
                                              const DescriptionScope* scope, bool isRoot) {
        // Templates that place each other many times over multiply: a few small files could
        // describe billions of objects.
        if (++objectCount > kMaxObjects) {
            // Only the call that first passes the limit reports it. With the limit at 100000, call
            // 100001 adds the problem and call 100002 returns null silently. The count never goes
            // down, so all later objects are refused too.
            if (objectCount == kMaxObjects + 1)
                problems.Add(out.file, "",
                             "its objects and those of its templates number more than " +
                                 std::to_string(kMaxObjects) + "; expected at most that many");
            return nullptr;
        }
        // Templates that place each other in a chain nest deeper than any one file may; reading
        // (and every later walk over the tree) recurses once per level, so the depth is bounded
        // with the templates counted in.
        struct DepthGuard {
            // Refers to the parser's own counter. The destructor lowers it on every way out of
            // Object, including the early returns, so siblings start from the same level.
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(depth);
        // Level 200 is still read and level 201 is refused. An instance takes one level for itself
        // and another for its template's root, because TemplateRoot calls Object again while this
        // guard is alive.
        if (depth > kMaxDepth) {
            // Many branches may pass the limit in one document; only the first is told.
            if (!reportedDepth) {
                reportedDepth = true;
                problems.Add(file, ptr,
                             "objects are nested deeper than " + std::to_string(kMaxDepth) +
                                 " levels, counting those of the templates placed on the way" +
                                 (templateStack.empty()
                                      ? std::string()
                                      : " (starting with template \"" + templateStack.front() + "\")") +
                                 "; expected at most " + std::to_string(kMaxDepth));
            }
            return nullptr;
        }
        if (!j.is_object()) {
            problems.Add(file, ptr,
                         "expected an object: {\"name\": ..., \"components\": [...], \"children\": [...]}");
            return nullptr;
        }
        // The mere presence of the key decides, whatever its value, so a "template" that is not a
        // string is reported by Instance and not taken for a plain object. Everything below
        // handles objects written out in full.
        if (j.contains("template")) return Instance(j, file, ptr, scope, isRoot);
        // "overrides" is not in this list because only an instance has template components to
        // override.
        CheckKeys(j, {"name", "tag", "layer", "active", "keepAcrossScenes", "components", "children"}, file,
                  ptr, problems);
        auto d = std::make_unique<ObjectDescription>();
        d->where = {file, ptr};
        auto name = j.find("name");
        // The order of the tests matters: get<std::string>() throws on a value that is not a
        // string, so the type is tested before the text is read.
        if (name == j.end() || !name->is_string() || !IsObjectName(name->get<std::string>()))
            problems.Add(file, JsonPointerAppend(ptr, "name"),
                         "expected a non-empty object name without '/', '#' or control characters");
        else
            d->name = name->get<std::string>();
        Common(j, *d, file, ptr, isRoot);
        if (auto c = j.find("components"); c != j.end())
            Components(*c, *d, file, JsonPointerAppend(ptr, "components"), scope);
        if (auto c = j.find("children"); c != j.end())
            Children(*c, *d, file, JsonPointerAppend(ptr, "children"), scope);
        return d;
    }

    // The templates being read, outermost first, and where each was placed (nothing for the one
    // whose own file is read).
    std::vector<std::string> templateStack;
    // Runs parallel to templateStack and must always have the same length. placedAt[i] tells where
    // templateStack[i] was placed, which for i > 0 lies in the file of templateStack[i - 1].
    std::vector<FieldOrigin> placedAt;
    // Counts calls of Object, not finished objects. An instance counts once for itself and once
    // for its template's root, so placing a template whose root has three children adds five.
    static constexpr long kMaxObjects = 100000;
    // Levels of objects, the templates' included; a real scene nests a few dozen at most.
    static constexpr int kMaxDepth = 200;

private:
    long objectCount = 0;
    int depth = 0;
    bool reportedDepth = false;
    // Number of cycles reported so far. Instance compares it before and after reading a template
    // to learn whether a failure was already explained by a cycle.
    int cycles = 0;

    // templateStack[from] is placed again at `closing`. The cycle is told once, the same way
    // whichever of its templates the reading started from: at the placement made by the
    // template of the smallest name.
    void ReportCycle(std::size_t from, FieldOrigin closing) {
        // Raised before the early return below, so that a template containing itself also counts
        // for the comparison in Instance.
        ++cycles;
        // Length of the cycle. With the stack holding a, b, c and b placed again, from is 1 and n
        // is 2: a only leads to the cycle and is not named.
        const std::size_t n = templateStack.size() - from;
        if (n == 1) {
            problems.Add(closing.file, closing.pointer,
                         "template \"" + templateStack[from] +
                             "\" contains itself; expected templates that do not nest in a cycle");
            return;
        }
        // the placement made by the i-th template of the cycle
        auto placement = [&](std::size_t i) { return i + 1 < n ? placedAt[from + i + 1] : closing; };
        // A placement is stored with the template it placed, one entry above the template that
        // made it; the last template of the cycle made the closing one, which is not on the stack.
        // This loop finds the smallest name, the fixed starting point for the message.
        std::size_t first = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (templateStack[from + i] < templateStack[from + first]) first = i;
        // k runs up to n inclusive, so the first name also ends the chain. For the stack c, a, b
        // with c placed again, first is 1, the chain reads "a -> b -> c -> a", and the problem is
        // put at placedAt[2], where a places b.
        std::string chain;
        for (std::size_t k = 0; k <= n; ++k)
            chain += (k ? " -> " : "") + templateStack[from + (first + k) % n];
        const FieldOrigin at = placement(first);
        problems.Add(
            at.file, at.pointer,
            "templates " + chain + " contain each other; expected templates that do not nest in a cycle");
    }
    // tag, layer, active, keepAcrossScenes
    void Common(const json& j, ObjectDescription& d, const std::string& file, const std::string& ptr,
                bool isRoot) {
        // Plain objects and instances both come through here. For an instance, d already carries
        // the values of the template's root, and a key that is absent or wrong leaves them as they
        // are.
        const ProjectSettings& project = store.project();
        if (auto t = j.find("tag"); t != j.end()) {
            if (!t->is_string() || !project.HasTag(t->get<std::string>())) {
                std::string list = "Untagged";
                for (const auto& tag : project.tags) list += ", " + tag;
                problems.Add(file, JsonPointerAppend(ptr, "tag"),
                             "expected one of the project's tags: " + list);
            } else {
                d.tag = t->get<std::string>();
            }
        }
        if (auto l = j.find("layer"); l != j.end()) {
            // -1 means that nothing valid was found. An unknown name, a number out of range, a
            // fraction such as 3.0 and a value of another type all end in the one message below.
            int layer = -1;
            if (l->is_string()) layer = project.LayerIndex(l->get<std::string>());
            // The range is tested on the wide type before narrowing to int. Otherwise 4294967297
            // could be cut down to 1 and pass for a valid layer.
            if (l->is_number_integer() && l->get<long long>() >= 0 && l->get<long long>() <= 31)
                layer = l->get<int>();
            if (layer < 0)
                problems.Add(
                    file, JsonPointerAppend(ptr, "layer"),
                    "expected the name of one of the project's layers or a layer number from 0 to 31");
            else
                d.layer = layer;
        }
        if (auto a = j.find("active"); a != j.end()) {
            if (!a->is_boolean())
                problems.Add(file, JsonPointerAppend(ptr, "active"), "expected true or false");
            else
                d.active = a->get<bool>();
        }
        // Below a root only true is refused; false is harmless there and accepted. TemplateRoot
        // reads its object as no root, so a template cannot ask for this itself, but an instance
        // placed as a root of a scene can.
        if (auto k = j.find("keepAcrossScenes"); k != j.end()) {
            if (!k->is_boolean())
                problems.Add(file, JsonPointerAppend(ptr, "keepAcrossScenes"), "expected true or false");
            else if (!isRoot && k->get<bool>())
                problems.Add(file, JsonPointerAppend(ptr, "keepAcrossScenes"),
                             "expected keepAcrossScenes only on a root object of a scene");
            else
                d.keepAcrossScenes = k->get<bool>();
        }
    }

    // Appends to what d already has, so on an instance the template's components come first and
    // keep their order. A faulty entry is reported and skipped, and the others are still read.
    void Components(const json& list, ObjectDescription& d, const std::string& file, const std::string& ptr,
                    const DescriptionScope* scope) {
        if (!list.is_array()) {
            problems.Add(file, ptr,
                         "expected an array of components: [{\"type\": \"TypeName\", \"fields\": {...}}]");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            // Uses the position in the file, not in d.components, so the pointer stays right after
            // entries were skipped or when the template brought components of its own.
            std::string cp = JsonPointerAppend(ptr, i);
            if (!c.is_object()) {
                problems.Add(
                    file, cp,
                    "expected a component: {\"type\": \"TypeName\", \"enabled\": true, \"fields\": {...}}");
                continue;
            }
            CheckKeys(c, {"type", "enabled", "fields"}, file, cp, problems);
            ComponentDescription cd;
            cd.where = {file, cp};
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) {
                problems.Add(file, JsonPointerAppend(cp, "type"),
                             "expected the registered name of a component type");
                continue;
            }
            cd.typeName = type->get<std::string>();
            // The lookup is by exact name. Without an entry there is no way to create a prototype,
            // so the component is dropped here.
            cd.entry = ComponentRegistry::Find(cd.typeName);
            if (!cd.entry) {
                problems.Add(
                    file, JsonPointerAppend(cp, "type"),
                    "unknown component type \"" + cd.typeName + "\"; expected one of: " + RegisteredNames());
                continue;
            }
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean())
                    problems.Add(file, JsonPointerAppend(cp, "enabled"), "expected true or false");
                else
                    cd.enabled = e->get<bool>();
            }
            // The component's own fields form its first layer, and Overrides adds further ones
            // behind it. The layer is pushed even when "fields" is missing; its fields are then a
            // null value, and the origin still names the place where they would stand.
            FieldLayer layer;
            layer.scope = scope;
            layer.origin = {file, JsonPointerAppend(cp, "fields")};
            if (auto f = c.find("fields"); f != c.end()) {
                if (!f->is_object()) {
                    problems.Add(file, layer.origin.pointer, "expected an object of field names and values");
                    continue;
                }
                layer.fields = *f;
            }
            cd.layers.push_back(std::move(layer));
            // The prototype serves twice: right below to see whether the type is a transform, and
            // later in CheckDescription, where the fields are applied to it and references are
            // tried against it.
            cd.proto = cd.entry->create();
            // The cast also catches types derived from Transform, so the rule of one transform per
            // object holds across all of them.
            if (auto* t = dynamic_cast<Transform*>(cd.proto.get())) {
                (void)t;
                cd.isTransform = true;
                // cd is not in d.components yet, so a hit is always an earlier transform. On an
                // instance that may be the template's: an instance can override its template's
                // transform but not add another.
                if (d.TransformEntry() >= 0) {
                    problems.Add(file, cp, "an object has one transform; expected no second " + cd.typeName);
                    continue;
                }
                // Transform itself needs no registration. A derived type must have been registered
                // as a content transform, since being in the component registry alone is not
                // enough.
                if (cd.entry->type != std::type_index(typeid(Transform)) &&
                    !FindContentTransformType(cd.entry->type)) {
                    problems.Add(file, JsonPointerAppend(cp, "type"),
                                 "transform type \"" + cd.typeName +
                                     "\" cannot be built from files (it is not registered "
                                     "with RegisterContentTransform); expected Transform or a registered "
                                     "transform type");
                    continue;
                }
            }
            // Reached only when the type is known and the transform rules hold, so each described
            // component has its registry entry. Mistakes in "enabled" are reported above but do
            // not keep the component out.
            d.components.push_back(std::move(cd));
        }
    }

    // Children share the scope of the object that lists them, so references in one file are read
    // alike at every level. On an instance they are added behind the template's children. Null
    // results are skipped, never stored.
    void Children(const json& list, ObjectDescription& d, const std::string& file, const std::string& ptr,
                  const DescriptionScope* scope) {
        if (!list.is_array()) {
            problems.Add(file, ptr, "expected an array of child objects");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto c = Object(list[i], file, JsonPointerAppend(ptr, i), scope, false))
                d.children.push_back(std::move(c));
    }

    // Describes one placement of a template: reads the template's document into a fresh tree, then
    // lays the instance's own keys over its root. Nothing is shared between placements, so two
    // instances of one template can be changed independently.
    std::unique_ptr<ObjectDescription> Instance(const json& j, const std::string& file,
                                                const std::string& ptr, const DescriptionScope* scope,
                                                bool isRoot) {
        CheckKeys(j,
                  {"template", "name", "tag", "layer", "active", "keepAcrossScenes", "overrides",
                   "components", "children"},
                  file, ptr, problems);
        // The const operator[] of nlohmann::json requires the key to exist. Object calls this
        // method only after finding "template"; another caller would have to do the same.
        const json& t = j["template"];
        std::string tp = JsonPointerAppend(ptr, "template");
        // The name becomes part of a file path below, so its form is checked before the store is
        // asked for it.
        if (!t.is_string() || !IsTemplateName(t.get<std::string>())) {
            problems.Add(file, tp,
                         "expected the name of a template (the file templates/<name>.json), without '/', "
                         "'\\', ':', '#' or control characters");
            return nullptr;
        }
        std::string name = t.get<std::string>();
        // Must come before the document is read: otherwise templates that contain each other would
        // be expanded again and again until a limit stopped them. Placing a template twice side by
        // side is no cycle, because its name has left the stack by then.
        if (auto in = std::find(templateStack.begin(), templateStack.end(), name);
            in != templateStack.end()) {
            ReportCycle(static_cast<std::size_t>(in - templateStack.begin()), {file, tp});
            return nullptr;
        }
        if (!store.Exists(name)) {
            problems.Add(
                file, tp,
                "no template \"" + name + "\"; expected the name of a file templates/" + name + ".json");
            return nullptr;
        }
        ContentProblems fileProblems;
        // The document is borrowed, not copied. Nested instances ask the store for further
        // documents while this one is being read, so the pointer has to stay valid across those
        // calls.
        const json* doc = store.Document(name, fileProblems);
        problems.Append(fileProblems);
        if (!doc) {
            problems.Add(file, tp,
                         "template \"" + name + "\" cannot be read; expected a well-formed template file");
            return nullptr;
        }
        std::string tfile = "templates/" + name + ".json";
        // The two stacks are pushed and popped together around the reading. ReportCycle matches
        // them by index, and a missing pop would make the next placement of the same template look
        // like a cycle.
        templateStack.push_back(name);
        placedAt.push_back({file, tp});
        const int cyclesBefore = cycles;
        auto d = TemplateRoot(*doc, tfile);
        templateStack.pop_back();
        placedAt.pop_back();
        // Other mistakes are passed outwards. If the scene places a, a places b and b has a wrong
        // tag, the tag is reported in b, then b is called wrong where a places it, then a where
        // the scene places it.
        if (!d) {
            // a cycle or too many objects is said once, where it is, not again at every instance on the way
            if (objectCount <= kMaxObjects && cycles == cyclesBefore)
                problems.Add(file, tp,
                             "template \"" + name + "\" is wrong; expected a template file without problems");
            return nullptr;
        }
        // Later messages about this object point to the placement. Its components keep their own
        // origins in the template's file.
        d->where = {file, ptr};
        // Optional here, unlike in a plain object: without it the name of the template's root
        // stays.
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string() || !IsObjectName(n->get<std::string>()))
                problems.Add(file, JsonPointerAppend(ptr, "name"),
                             "expected a non-empty object name without '/', '#' or control characters");
            else
                d->name = n->get<std::string>();
        }
        Common(j, *d, file, ptr, isRoot);
        if (auto c = j.find("components"); c != j.end())
            Components(*c, *d, file, JsonPointerAppend(ptr, "components"), scope);
        if (auto c = j.find("children"); c != j.end())
            Children(*c, *d, file, JsonPointerAppend(ptr, "children"), scope);
        // Runs after the root's children have been completed, so override paths are followed over
        // the finished instance. The scope passed on is that of the placing file, not the
        // template's, so references inside overrides start from the objects of the file that
        // writes them.
        if (auto o = j.find("overrides"); o != j.end())
            Overrides(*o, *d, file, JsonPointerAppend(ptr, "overrides"), scope);
        return d;
    }

public:
    // The root object of a template document, in a scope of its own.
    std::unique_ptr<ObjectDescription> TemplateRoot(const json& doc, const std::string& tfile) {
        // The list is shared with everything read before, so only its growth during this call
        // tells whether this template, or one nested in it, has a problem.
        std::size_t before = problems.size();
        if (!doc.is_object()) {
            problems.Add(tfile, "", "expected a template document {\"object\": {...}}");
            return nullptr;
        }
        CheckKeys(doc, {"$schema", "object"}, tfile, "", problems);
        auto root = doc.find("object");
        if (root == doc.end()) {
            problems.Add(tfile, "/object", "expected the template's root object under \"object\"");
            return nullptr;
        }
        // The set owns the scope because field layers keep plain pointers to it long after
        // parsing. Each reading makes a new one, so references inside two instances of the same
        // template lead to each instance's own objects. The scope is added even if the object then
        // fails.
        auto scope = std::make_unique<DescriptionScope>();
        DescriptionScope* sp = scope.get();
        out.scopes.push_back(std::move(scope));
        auto d = Object(*root, tfile, "/object", sp, false);
        if (!d) return nullptr;
        // Filled in only after the tree is read, which works because parsing just stores scope
        // pointers and resolves nothing. The pointer survives the moves of the unique_ptr, since
        // the object itself stays in place.
        sp->root = d.get();
        // A copy taken before Instance may rename the root. Paths written in the template
        // therefore go on starting with the template's own root name, whatever the instance is
        // called.
        sp->rootName = d->name;
        // A tree was built, but a template with any problem counts as failed as a whole.
        if (problems.size() != before) return nullptr;
        return d;
    }

private:
    // Changes no values itself: each key adds one layer to the component it names. Layers are
    // applied in order, so for fields in template a, an override by template b that places a, and
    // one by the scene that places b, the scene's comes last.
    void Overrides(const json& o, ObjectDescription& root, const std::string& file, const std::string& ptr,
                   const DescriptionScope* scope) {
        if (!o.is_object()) {
            problems.Add(
                file, ptr,
                "expected an object {\"Child/Path#TypeName\": {fields...}} (\"#TypeName\" for the root)");
            return;
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (IsCommentKey(it.key())) continue;
            std::string kp = JsonPointerAppend(ptr, it.key());
            const std::string& key = it.key();
            ContentReference ref;
            // The fault is kept and looked at only after the path was followed, so a wrong path is
            // reported before a malformed index.
            const ReferenceFault fault = ParseContentReference(key, ref);
            if (!ref.hasType) {
                problems.Add(
                    file, kp,
                    "expected a key \"Child/Path#TypeName\" (\"#TypeName\" for the instance's root)");
                continue;
            }
            // (the path is read as written, "template:" included: no object of a template has that name)
            const std::string_view path = std::string_view(key).substr(0, key.find('#'));
            // The lambda looks at direct children only and returns the match with the number of
            // matches. The count is what separates a missing name from an ambiguous one in the
            // messages below.
            const auto [target, count] =
                FollowObjectPath(&root, path, [](ObjectDescription& at, std::string_view name) {
                    std::pair<ObjectDescription*, int> found{nullptr, 0};
                    for (auto& c : at.children)
                        if (c->name == name) {
                            found.first = c.get();
                            ++found.second;
                        }
                    return found;
                });
            if (!target) {
                const std::string p(path);
                problems.Add(file, kp,
                             count == 0 ? "nothing at \"" + p + "\" in the instance; expected a path of the template's objects"
                                        : "\"" + p + "\" names two objects of the instance; expected a path that names one");
                continue;
            }
            if (fault == ReferenceFault::BadIndex) {
                problems.Add(
                    file, kp,
                    "expected a key \"Child/Path#TypeName\" or \"Child/Path#TypeName[n]\", not \"" + key + "\"");
                continue;
            }
            const std::string& type = ref.type;
            const int nth = ref.index;
            ComponentDescription* comp = nullptr;
            int seen = 0;
            // seen grows only when the type matches, because of the short circuit. For "#Light[1]"
            // on Light, Mesh, Light the first Light compares 0 with 1, Mesh is not counted, and
            // the second Light compares 1 with 1 and is taken.
            for (auto& c : target->components)
                if (c.typeName == type && seen++ == nth) comp = &c;
            if (!comp) {
                problems.Add(file, kp,
                             "the instance's object has no " + type +
                                 " written in its template; expected a component of the template");
                continue;
            }
            if (!it->is_object()) {
                problems.Add(file, kp, "expected an object of field names and values");
                continue;
            }
            FieldLayer layer;
            layer.fields = *it;
            // Origin and scope both belong to the override, so a bad value is reported at the key
            // in the placing file and not in the template.
            layer.origin = {file, kp};
            layer.scope = scope;
            comp->layers.push_back(std::move(layer));
        }
    }

    TemplateStore& store;
    ContentProblems& problems;
    DescriptionSet& out;
};

}  // namespace

// Never returns null, so success shows in the problem list and not in the result. Roots that could
// not be described are missing from the set, while the sound ones are still there for further
// checks.
std::unique_ptr<DescriptionSet> ParseSceneDocument(const json& doc, const std::string& file,
                                                   TemplateStore& store, ContentProblems& problems) {
    auto set = std::make_unique<DescriptionSet>();
    set->file = file;
    // Stands in for the transform of objects that describe none, when references to them are
    // checked.
    set->transformProto = std::make_unique<Transform>();
    auto scope = std::make_unique<DescriptionScope>();
    // A scene's scope points to the list of roots, where a template's scope points to a single
    // root. The list lives inside the heap-allocated set, so its address holds when the set is
    // handed to the caller.
    scope->roots = &set->roots;
    set->fileScope = scope.get();
    set->scopes.push_back(std::move(scope));
    if (!doc.is_object()) {
        problems.Add(file, "", "expected a scene document {\"objects\": [...]}");
        return set;
    }
    CheckKeys(doc, {"$schema", "objects"}, file, "", problems);
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        problems.Add(file, "/objects", "expected an array of the scene's root objects");
        return set;
    }
    Parser parser(store, problems, *set);
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (auto d =
                parser.Object((*objects)[i], file, JsonPointerAppend("/objects", i), set->fileScope, true))
            set->roots.push_back(std::move(d));
    return set;
}

// Reads a template as a document of its own. The set has exactly one root on success and none when
// the template has a problem, so callers can tell by looking at roots.
std::unique_ptr<DescriptionSet> ParseTemplateDocument(const json& doc, const std::string& file,
                                                      const std::string& name, TemplateStore& store,
                                                      ContentProblems& problems) {
    auto set = std::make_unique<DescriptionSet>();
    set->file = file;
    set->transformProto = std::make_unique<Transform>();
    Parser parser(store, problems, *set);
    // Puts the template itself at the bottom of the stack, so that a placement leading back to it
    // is caught at once. The empty origin keeps both stacks equally long and is never shown:
    // ReportCycle reads only entries above the first template of a cycle.
    parser.templateStack.push_back(name);
    parser.placedAt.push_back({});
    if (auto d = parser.TemplateRoot(doc, file)) {
        // TemplateRoot adds its scope before it reads any object, so the first scope belongs to
        // this document and those of nested templates follow.
        set->fileScope = set->scopes.front().get();
        set->roots.push_back(std::move(d));
    }
    return set;
}

}  // namespace sg
