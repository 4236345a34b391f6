/*
 * Turns scene and template JSON into trees of object descriptions, checks those trees, and builds
 * or binds game objects from them. Parser makes the tree, and merges each placed template into it
 * as layers of field values. CheckDescription then reads the layers into prototype components, so
 * wrong fields and references show up before a scene is touched. CreateDescribedObjects makes the
 * objects, or BindDescription ties descriptions to existing ones, and ApplyDescribedFields comes
 * last because its references need the built pointers those two leave behind. Resolver serves both
 * passes, pointing references at prototypes in the first and at built components in the second.
 */
#include "engine/content/scene_description.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/content/json_keys.h"
#include "engine/content/template_store.h"
#include "engine/content/transform_types.h"
#include "engine/core/engine.h"
#include "engine/core/field_checks.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"

namespace sg {

using nlohmann::json;

namespace {

// The n of "TypeName[n]": decimal digits only, below a billion.
bool ParseComponentIndex(const std::string& digits, int& n) {
    // The limit of nine digits keeps the value at 999999999 or less, which fits an int, so stoi
    // cannot throw for range. The digit test also refuses "-1", "+1" and " 1", which stoi would
    // accept. On false, n keeps the value it had.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    n = std::stoi(digits);
    return true;
}

std::string RegisteredNames() {
    std::string s;
    for (const auto& e : ComponentRegistry::All()) s += (s.empty() ? "" : ", ") + e.name;
    return s.empty() ? std::string("(none registered)") : s;
}

// Reads scene and template documents into descriptions.
class Parser {
public:
    Parser(TemplateStore& s, ContentProblems& p, DescriptionSet& o) : store(s), problems(p), out(o) {}

    // Reads one object and, through Children and Instance, everything below it. Null means no
    // description could be made. A returned description may still have problems: a wrong tag, for
    // example, is reported and the default stays, so that one reading collects as many problems as
    // it can. Callers therefore have to look at the problems as well as at the pointer.
    std::unique_ptr<ObjectDescription> Object(const json& j, const std::string& file, const std::string& ptr,
                                              const DescriptionScope* scope, bool isRoot) {
        // Templates that place each other many times over multiply: a few small files could
        // describe billions of objects.
        if (++objectCount > kMaxObjects) {
            // The count keeps rising past the limit, so this equality holds once: object 100001
            // adds the problem and later ones return null in silence. The problem names the whole
            // file and no pointer, since the total is at fault and not the object that happened to
            // cross the limit.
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
            // Refers to the parser's own counter. The destructor gives the level back on each way
            // out of Object, the early returns included, so siblings start from the same depth.
            int& depth;
            explicit DepthGuard(int& d) : depth(d) { ++depth; }
            ~DepthGuard() { --depth; }
        } guard(depth);
        if (depth > kMaxDepth) {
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
        // The mere presence of the key decides: an object whose "template" is not a string also
        // goes to Instance, which reports it there instead of treating the object as a plain one.
        if (j.contains("template")) return Instance(j, file, ptr, scope, isRoot);
        CheckKeys(j, {"name", "tag", "layer", "active", "keepAcrossScenes", "components", "children"}, file,
                  ptr, problems);
        auto d = std::make_unique<ObjectDescription>();
        d->where = {file, ptr};
        auto name = j.find("name");
        // A wrong name is reported but does not end the reading, so problems in the components and
        // children of the same object are still found.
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
    // Runs parallel to templateStack: placedAt[i] is where templateStack[i] was placed. Both must
    // be pushed and popped together, because ReportCycle uses one index for the two.
    std::vector<FieldOrigin> placedAt;
    static constexpr long kMaxObjects = 100000;
    // Levels of objects, the templates' included; a real scene nests a few dozen at most.
    static constexpr int kMaxDepth = 200;

private:
    // Counts calls of Object, not finished descriptions. A placement counts twice, once for the
    // placing object and once for the template's root, although the two end up as one description.
    // The depth grows by two there in the same way.
    long objectCount = 0;
    int depth = 0;
    bool reportedDepth = false;
    // Number of cycles reported so far. Instance compares it before and after reading a template,
    // to tell whether a failure below it has already been explained by a cycle.
    int cycles = 0;

    // templateStack[from] is placed again at `closing`. The cycle is told once, the same way
    // whichever of its templates the reading started from: at the placement made by the
    // template of the smallest name.
    void ReportCycle(std::size_t from, FieldOrigin closing) {
        // Counted before either way of reporting, so that a template placing itself also keeps the
        // placements further out from adding their own message.
        ++cycles;
        const std::size_t n = templateStack.size() - from;
        if (n == 1) {
            problems.Add(closing.file, closing.pointer,
                         "template \"" + templateStack[from] +
                             "\" contains itself; expected templates that do not nest in a cycle");
            return;
        }
        // the placement made by the i-th template of the cycle
        auto placement = [&](std::size_t i) { return i + 1 < n ? placedAt[from + i + 1] : closing; };
        // Example: reading from A gives the stack A, C, B, and reading from B gives B, A, C. In
        // both cases the chain is turned to start at A and reads "A -> C -> B -> A", reported at
        // the place where A puts C. The index k runs to n inclusive, so the first name is repeated
        // at the end.
        std::size_t first = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (templateStack[from + i] < templateStack[from + first]) first = i;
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
        // Used for plain objects and again for placements. A key that is absent or wrong leaves
        // the description as it was, so a placement keeps the template's tag, layer and active
        // state unless it gives its own.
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
            int layer = -1;
            if (l->is_string()) layer = project.LayerIndex(l->get<std::string>());
            // The range is tested on the long long before narrowing to int, so a number such as
            // 4294967297 is refused instead of wrapping to 1. A number from 0 to 31 is accepted
            // even if the project gives that layer no name, while an unknown name stays at -1 and
            // is reported. A fractional number such as 3.0 is not an integer in JSON's type here
            // and is refused.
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

    void Components(const json& list, ObjectDescription& d, const std::string& file, const std::string& ptr,
                    const DescriptionScope* scope) {
        if (!list.is_array()) {
            problems.Add(file, ptr,
                         "expected an array of components: [{\"type\": \"TypeName\", \"fields\": {...}}]");
            return;
        }
        // Each entry stands alone: a wrong one is reported and left out, and the rest are still
        // read. For a placement the list is appended to the components that came from the
        // template.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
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
            // The first layer holds the component's own fields, and overrides add further layers
            // behind it. It is pushed even when there is no "fields" key, so a component has at
            // least one layer and its Fields method runs in both passes. The scope is that of the
            // file the text stands in, because references in it are meant relative to that file.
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
            // The prototype is a component outside a scene. It tells here whether the type is a
            // transform, and later it receives the field values in CheckDescription and stands in
            // as the target of references. Create makes a separate component for the real object.
            cd.proto = cd.entry->create();
            if (auto* t = dynamic_cast<Transform*>(cd.proto.get())) {
                (void)t;
                cd.isTransform = true;
                // The new entry is not in the list yet, so this finds an earlier transform only.
                // For a placement that includes the template's transform: a placement cannot
                // replace it with another component, but can change its fields through overrides.
                if (d.TransformEntry() >= 0) {
                    problems.Add(file, cp, "an object has one transform; expected no second " + cd.typeName);
                    continue;
                }
                // Plain Transform needs no registration, since Create uses the one the object
                // already has. Other transform types need a registered adder, and refusing them
                // here reports the file position instead of letting Create throw later.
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
            d.components.push_back(std::move(cd));
        }
    }

    void Children(const json& list, ObjectDescription& d, const std::string& file, const std::string& ptr,
                  const DescriptionScope* scope) {
        if (!list.is_array()) {
            problems.Add(file, ptr, "expected an array of child objects");
            return;
        }
        // A child that could not be read is dropped and its siblings are still read. Children of a
        // placement are added behind those of the template.
        for (std::size_t i = 0; i < list.size(); ++i)
            if (auto c = Object(list[i], file, JsonPointerAppend(ptr, i), scope, false))
                d.children.push_back(std::move(c));
    }

    // Reads the template afresh for each placement, so instances share no descriptions, then lays
    // the placing object's keys over the result. The template's own text keeps the template's
    // scope, while components, children and overrides written at the placement get the scope of
    // the placing file.
    std::unique_ptr<ObjectDescription> Instance(const json& j, const std::string& file,
                                                const std::string& ptr, const DescriptionScope* scope,
                                                bool isRoot) {
        CheckKeys(j,
                  {"template", "name", "tag", "layer", "active", "keepAcrossScenes", "overrides",
                   "components", "children"},
                  file, ptr, problems);
        const json& t = j["template"];
        std::string tp = JsonPointerAppend(ptr, "template");
        if (!t.is_string() || !IsTemplateName(t.get<std::string>())) {
            problems.Add(file, tp,
                         "expected the name of a template (the file templates/<name>.json), without '/', "
                         "'\\', ':', '#' or control characters");
            return nullptr;
        }
        std::string name = t.get<std::string>();
        // Has to come before the template is read: a name already on the stack means that the
        // template is still being read further out, and reading it again would not end before the
        // depth or object limit. The same template placed twice side by side is no cycle, since
        // the first is popped before the second starts.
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
        const json* doc = store.Document(name, fileProblems);
        problems.Append(fileProblems);
        if (!doc) {
            problems.Add(file, tp,
                         "template \"" + name + "\" cannot be read; expected a well-formed template file");
            return nullptr;
        }
        std::string tfile = "templates/" + name + ".json";
        templateStack.push_back(name);
        placedAt.push_back({file, tp});
        const int cyclesBefore = cycles;
        auto d = TemplateRoot(*doc, tfile);
        templateStack.pop_back();
        placedAt.pop_back();
        if (!d) {
            // a cycle or too many objects is said once, where it is, not again at every instance on the way
            if (objectCount <= kMaxObjects && cycles == cyclesBefore)
                problems.Add(file, tp,
                             "template \"" + name + "\" is wrong; expected a template file without problems");
            return nullptr;
        }
        // From here on the description belongs to the placement: its origin is the placing object
        // and its name may change. The scope keeps the template's root name, so references inside
        // the template are not affected by the renaming.
        d->where = {file, ptr};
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
        // Overrides come last and are matched against the merged tree. A child added by this
        // placement under the name of a template child therefore makes paths through that name
        // ambiguous, and such an override is refused.
        if (auto o = j.find("overrides"); o != j.end())
            Overrides(*o, *d, file, JsonPointerAppend(ptr, "overrides"), scope);
        return d;
    }

public:
    // The root object of a template document, in a scope of its own.
    std::unique_ptr<ObjectDescription> TemplateRoot(const json& doc, const std::string& tfile) {
        // The template counts as wrong if reading it, with the templates nested in it, added even
        // one problem. Comparing the count before and after finds that out for this template
        // alone, whatever was reported earlier in the file that places it.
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
        auto scope = std::make_unique<DescriptionScope>();
        DescriptionScope* sp = scope.get();
        // Pushed before the object is read, so nested templates append their scopes behind it.
        // ParseTemplateDocument relies on this when it takes the front scope as that of its own
        // file.
        out.scopes.push_back(std::move(scope));
        auto d = Object(*root, tfile, "/object", sp, false);
        if (!d) return nullptr;
        sp->root = d.get();
        // Copied before Instance can rename the root. If a template's root is "Enemy" and it is
        // placed as "Boss", a reference "Enemy/Gun" written in the template still resolves,
        // because Find compares with this name and not with the current one.
        sp->rootName = d->name;
        if (problems.size() != before) return nullptr;
        return d;
    }

private:
    // Adds a layer of fields to components of the instance. The key "Body/Gun#TypeName[1]" walks
    // to the child Body, then to its child Gun, and picks the second TypeName there, as the index
    // starts at 0. Without an index the first one is meant, and an empty path means the instance's
    // root. A wrong key is reported and skipped, and the others still apply.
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
            std::size_t hash = key.find('#');
            if (hash == std::string::npos) {
                problems.Add(
                    file, kp,
                    "expected a key \"Child/Path#TypeName\" (\"#TypeName\" for the instance's root)");
                continue;
            }
            ObjectDescription* target = &root;
            std::string path = key.substr(0, hash);
            bool ok = true;
            std::size_t start = 0;
            // For "Body/Gun" the first turn takes "Body" and moves start to 5, the second takes
            // "Gun" and ends for want of a slash. A trailing slash gives one more turn with an
            // empty segment. Each segment must match exactly one child, since picking one of two
            // would depend on their order.
            while (ok && !path.empty() && start <= path.size()) {
                std::size_t slash = path.find('/', start);
                std::string seg =
                    path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                ObjectDescription* next = nullptr;
                int count = 0;
                for (auto& c : target->children)
                    if (c->name == seg) {
                        next = c.get();
                        ++count;
                    }
                if (count != 1) {
                    problems.Add(
                        file, kp,
                        count == 0
                            ? "nothing at \"" + path +
                                  "\" in the instance; expected a path of the template's objects"
                            : "\"" + path +
                                  "\" names two objects of the instance; expected a path that names one");
                    ok = false;
                }
                // Null when nothing matched; ok is false then, and the key is dropped before the
                // pointer is used.
                target = next;
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            if (!ok) continue;
            std::string type = key.substr(hash + 1);
            int nth = 0;
            // For "TypeName[1]" b is 8 and the size is 11, so the digits are the one character
            // between the brackets. Empty brackets give an empty string, which ParseComponentIndex
            // refuses.
            if (auto b = type.find('['); b != std::string::npos) {
                if (type.back() != ']' ||
                    !ParseComponentIndex(type.substr(b + 1, type.size() - b - 2), nth)) {
                    problems.Add(
                        file, kp,
                        "expected a key \"Child/Path#TypeName\" or \"Child/Path#TypeName[n]\", not \"" + key +
                            "\"");
                    continue;
                }
                type = type.substr(0, b);
            }
            ComponentDescription* comp = nullptr;
            int seen = 0;
            // The count advances only for components of the wanted type, because && stops before
            // seen++ for the others. The index thus counts within one type and not over the whole
            // list.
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
            layer.origin = {file, kp};
            layer.scope = scope;
            // Layers are read in order, so this one wins over the fields written in the template.
            // When templates nest, the inner placement adds its layer first and the outermost one
            // has the last word. Fields that the override does not mention keep their earlier
            // values.
            comp->layers.push_back(std::move(layer));
        }
    }

    TemplateStore& store;
    ContentProblems& problems;
    DescriptionSet& out;
};

// Reference text resolved over descriptions: to prototypes while checking, to built objects after.
class Resolver : public ReferenceResolver {
public:
    Resolver(DescriptionSet& s, TemplateStore& st, ContentProblems& p, bool b)
        : set(s), store(st), problems(p), built(b) {}
    const DescriptionScope* scope = nullptr;
    // While checking: the object of this file each resolved reference field (by the address of
    // the Ref) points at.
    std::unordered_map<const void*, const ObjectDescription*> targets;

    // Returns an empty string on success, or the message to report. Text is "Path",
    // "Path#TypeName" or "Path#TypeName[n]", and the path starts either at a root of the current
    // scope or at "template:name". The field's type decides what is set: the object itself, or a
    // component that fits.
    std::string Resolve(const std::string& text, const RefField& ref) override {
        std::string path = text, type;
        int nth = 0;
        bool hasType = false;
        if (auto h = path.find('#'); h != std::string::npos) {
            type = path.substr(h + 1);
            path = path.substr(0, h);
            hasType = true;
            if (auto b = type.find('['); b != std::string::npos) {
                if (type.back() != ']' || !ParseComponentIndex(type.substr(b + 1, type.size() - b - 2), nth))
                    return "expected \"Path#TypeName\" or \"Path#TypeName[n]\", not \"" + text + "\"";
                type = type.substr(0, b);
            }
            if (type.empty()) return "expected a component type name after '#' in \"" + text + "\"";
        }
        const ObjectDescription* target = nullptr;
        DescriptionSet* owner = &set;
        if (path.rfind("template:", 0) == 0) {
            // The prefix is nine characters long. In "template:Enemy/Gun" the template is Enemy
            // and the walk starts below its root, so Gun is a child of the root and the root's own
            // name is not written. Without a slash, substr runs to the end and the root itself is
            // the target.
            std::string rest = path.substr(9);
            std::size_t slash = rest.find('/');
            std::string name = rest.substr(0, slash);
            if (!store.Exists(name))
                return "no template \"" + name + "\"; expected the name of a file templates/" + name +
                       ".json";
            ContentProblems p;
            DescriptionSet* t = built ? store.Held(name, p) : store.Checked(name, p);
            problems.Append(p);
            if (!t || t->roots.empty())
                return "template \"" + name + "\" is wrong; expected a template file without problems";
            // The target now lies in the template's own set. The owner supplies the default
            // transform prototype below, and because it differs from this set, such a target is
            // not recorded in targets.
            owner = t;
            target = t->roots.front().get();
            if (slash != std::string::npos) {
                std::string err;
                target = Walk(*target, rest.substr(slash + 1), text, err);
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
                // An object can be bound to nothing if the live scene lacks it. The field is then
                // left as it is and no problem is reported.
                if (target->built) ref.set(ref.ref, target->built);
                return {};
            }
            // Only recorded while checking, since prototypes have no game object that the field
            // could point at. CheckDescription's reference query reads it from here.
            if (owner == &set) targets[ref.ref] = target;
            return {};
        }
        // the transform first, then the components in order
        std::vector<std::pair<std::string, Component*>> candidates;
        // An object has a transform even if its file lists none. The candidate is then called
        // "Transform" and, while checking, is represented by the set's shared prototype.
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
        // The transform is skipped here because it already leads the list. An object listing A,
        // Transform, B gives the candidates Transform, A, B, so a reference without a type takes
        // the transform if it fits the field, and otherwise the first component in file order that
        // does.
        for (std::size_t i = 0; i < target->components.size(); ++i)
            if (static_cast<int>(i) != te)
                candidates.emplace_back(
                    target->components[i].typeName,
                    built ? target->components[i].built : target->components[i].proto.get());
        int seen = 0;
        for (auto& [name, c] : candidates) {
            // With a type given, seen advances only on equal names: for "Path#TypeName[1]" the
            // first TypeName is passed over and the second is used. Without a type, each candidate
            // is tried.
            if (hasType && (name != type || seen++ != nth)) continue;
            if (!c) {
                if (built) return {};  // bound to an existing object that lacks it: left empty
                continue;
            }
            // set tells whether the component fits the field's type. A misfit ends the search only
            // when the text named the type, because then exactly this component was meant.
            if (ref.set(ref.ref, c)) {
                if (!built && owner == &set) targets[ref.ref] = target;
                return {};
            }
            if (hasType)
                return "\"" + text + "\" is a " + type + ", which does not fit this field; expected a " +
                       TypeDisplayName(*ref.targetType);
        }
        if (hasType)
            return "\"" + path + "\" has no " + (nth ? type + "[" + std::to_string(nth) + "]" : type) +
                   "; expected a component of that object";
        return "\"" + path + "\" has no component that fits this field; expected an object with a " +
               TypeDisplayName(*ref.targetType);
    }

private:
    const ObjectDescription* Walk(const ObjectDescription& from, const std::string& path,
                                  const std::string& text, std::string& err) {
        // Follows the path below the given object, one segment per turn, and returns the last
        // object or null with err filled in. Messages quote the full reference text rather than
        // the rest of the path, so the reader can find it in the file.
        const ObjectDescription* at = &from;
        std::size_t start = 0;
        while (true) {
            std::size_t slash = path.find('/', start);
            std::string seg =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const auto [next, count] = Named(at->children, seg);
            if (count == 0) {
                err = "nothing at \"" + text + "\"; expected a reference to an existing object";
                return nullptr;
            }
            if (count > 1) {
                err = "\"" + text + "\" names two objects; expected a path that names one";
                return nullptr;
            }
            at = next;
            if (slash == std::string::npos) return at;
            start = slash + 1;
        }
    }

    const ObjectDescription* Find(const std::string& path, const std::string& text, std::string& err) {
        // Refusing empty segments up front gives a message about the form of the reference instead
        // of one about a missing object. Paths behind "template:" do not pass here and go to Walk
        // directly.
        if (path.empty() || path.front() == '/' || path.back() == '/' ||
            path.find("//") != std::string::npos) {
            err =
                "expected a reference \"Root/Child\", \"Root/Child#TypeName\" or \"template:name\", not \"" +
                text + "\"";
            return nullptr;
        }
        std::size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        const ObjectDescription* root = nullptr;
        int count = 0;
        // A scene scope has a list of roots, and the first segment picks one of them. A template
        // scope has a single root, known by the name its own file gives it, so text in a template
        // cannot reach objects of the scene it is placed in.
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
        // The index is keyed by the address of the list and by views into the objects' names.
        // Lists must stay in place, and names and children must not change, while the Resolver
        // lives. An empty list is also entered once and simply finds nothing.
        auto [it, fresh] = index.try_emplace(&list);
        if (fresh)
            for (const auto& o : list) {
                auto& slot = it->second[o->name];
                // With equal names the last object stays in the slot, but the count then exceeds 1
                // and the callers refuse the path without using the pointer.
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

template <class F>
void ForEachObject(ObjectDescription& d, F f) {
    // Visits the parent before its children. The callable is copied at each level, so results it
    // gathers must live outside it and be captured by reference, as the lambdas here do.
    f(d);
    for (auto& c : d.children) ForEachObject(*c, f);
}

// Builds the object and everything below it, without setting field values. A reference may name an
// object that is created later, so the fields wait for ApplyDescribedFields, when the built
// pointers of the whole set are filled in.
void Create(ObjectDescription& d, Scene& scene, Transform* parent) {
    GameObject* g = scene.CreateGameObject(d.name, parent);
    d.built = g;
    // Tells ApplyDescribedFields that this object was made from the description and should receive
    // its values. BindDescription does not set it, so objects that were only bound keep their
    // current state.
    d.created = true;
    g->tag = d.tag;
    g->layer = d.layer;
    for (auto& c : d.components) {
        if (c.isTransform) {
            // The object comes with a plain Transform, so a listed one is taken over and not added
            // a second time. Other transform types go through the adder registered for them.
            if (c.entry->type == std::type_index(typeid(Transform))) {
                c.built = g->transform();
            } else {
                TransformAdder add = FindContentTransformType(c.entry->type);
                if (!add)
                    throw EngineError("transform type " + c.typeName + " is not registered for content");
                c.built = add(*g);
            }
        } else {
            c.built = g->AddComponent(c.entry->create());
        }
        if (!c.enabled) c.built->SetEnabled(false);
    }
    // The transform is asked for after the components are in place, so if an adder has given the
    // object another one, the children hang from that and not from the earlier one.
    for (auto& child : d.children) Create(*child, scene, g->transform());
    if (!d.active) g->SetActive(false);
}

}  // namespace

int ObjectDescription::TransformEntry() const {
    // The first match is enough, because Parser refuses a second transform on the same object. The
    // result is an index into components, or -1 when the file lists no transform.
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].isTransform) return static_cast<int>(i);
    return -1;
}

// Returns a set in each case, even for a wrong document. Roots that could not be read are missing
// from it, so the problems tell whether the set can be used.
std::unique_ptr<DescriptionSet> ParseSceneDocument(const json& doc, const std::string& file,
                                                   TemplateStore& store, ContentProblems& problems) {
    auto set = std::make_unique<DescriptionSet>();
    set->file = file;
    set->transformProto = std::make_unique<Transform>();
    auto scope = std::make_unique<DescriptionScope>();
    // The scope points at the set's own list, which is still empty here and fills up below. The
    // set lives on the heap, so the address stays the same when the unique_ptr is handed to the
    // caller.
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

std::unique_ptr<DescriptionSet> ParseTemplateDocument(const json& doc, const std::string& file,
                                                      const std::string& name, TemplateStore& store,
                                                      ContentProblems& problems) {
    auto set = std::make_unique<DescriptionSet>();
    set->file = file;
    set->transformProto = std::make_unique<Transform>();
    Parser parser(store, problems, *set);
    // The template counts as being read from the start, so a placement of it at whatever depth is
    // found as a cycle. The blank origin keeps the two lists equally long.
    parser.templateStack.push_back(name);
    parser.placedAt.push_back({});
    // A template with problems leaves the set without roots. Resolver takes an empty list of roots
    // as the sign that the template is wrong.
    if (auto d = parser.TemplateRoot(doc, file)) {
        set->fileScope = set->scopes.front().get();
        set->roots.push_back(std::move(d));
    }
    return set;
}

namespace {
// What the reference query needs to know: the object being checked and the targets found so far.
// It travels through FieldChecks as a plain pointer, so it has to outlive the checks that use it.
struct ReferenceQueryContext {
    const ObjectDescription* self = nullptr;
    const std::unordered_map<const void*, const ObjectDescription*>* targets = nullptr;
};

// True for the object itself and for anything below it. Objects are compared by address, so equal
// names do not confuse it.
bool Holds(const ObjectDescription& d, const ObjectDescription* target) {
    if (&d == target) return true;
    for (const auto& c : d.children)
        if (Holds(*c, target)) return true;
    return false;
}

bool RefersToItselfOrBelow(const void* context, const void* ref) {
    const auto& q = *static_cast<const ReferenceQueryContext*>(context);
    // Fields are looked up by the address of the Ref. One that did not resolve, or that points
    // into a template by "template:name", has no entry and gives false.
    auto it = q.targets->find(ref);
    return it != q.targets->end() && Holds(*q.self, it->second);
}
}  // namespace

// Reads each layer into the prototypes and reports what does not fit. References to objects
// further down work already, since the prototypes were all made while parsing. The prototypes keep
// the values read here, so they hold the merged result of the layers afterwards.
void CheckDescription(DescriptionSet& set, TemplateStore& store, ContentProblems& problems) {
    Resolver resolver(set, store, problems, false);
    std::vector<const Component*> objectComponents;
    ReferenceQueryContext query;
    query.targets = &resolver.targets;
    for (auto& r : set.roots)
        ForEachObject(*r, [&](ObjectDescription& d) {
            query.self = &d;
            // Rebuilt for each object, as the checks of a component may ask about its siblings.
            // Only listed components are in it, so a transform that the file does not mention is
            // absent.
            objectComponents.clear();
            for (const auto& c : d.components)
                if (c.proto) objectComponents.push_back(c.proto.get());
            for (auto& c : d.components) {
                if (!c.proto) continue;
                for (auto& layer : c.layers) {
                    // Has to follow the layer and not the component: the template's own fields and
                    // an override from a scene sit in the same component but resolve their paths
                    // from different roots.
                    resolver.scope = layer.scope;
                    JsonFieldReader reader(layer.fields, layer.origin, nullptr, &resolver, &store.project(),
                                           problems);
                    reader.SetTypeName(c.typeName);
                    c.proto->Fields(reader);
                    reader.ReportUnknownFields(c.typeName);
                }
                // Runs after the component's last layer, so a value that is wrong in the template
                // but corrected by an override passes. Components later in the list have not had
                // their fields read yet, so a check can count on their presence but not on their
                // values.
                if (const auto* checked = dynamic_cast<const ICheckedFields*>(c.proto.get())) {
                    FieldChecks checks(store.project());
                    checks.SetObjectComponents(&objectComponents);
                    checks.SetReferenceQuery(&RefersToItselfOrBelow, &query);
                    checked->CheckFields(checks);
                    for (const auto& f : checks.Failures()) {
                        // at the last place that set the field, else at the component
                        FieldOrigin at = c.where;
                        // Later layers replace the place found earlier. If a template sets "speed"
                        // and a scene overrides it with a bad value, the problem points at the
                        // scene's override, where the value in force is written.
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

void CreateDescribedObjects(DescriptionSet& set, Scene& scene, Transform* parent) {
    // Roots that BindDescription has tied to an existing object are skipped as a whole. Children
    // that such an object lacks are not created either.
    for (auto& r : set.roots)
        if (!r->built) Create(*r, scene, parent);
}

// Ties a description to an object that already exists, without changing the object. Where the
// object lacks a described part, the built pointer is set to null, which Resolver understands as
// leaving the reference empty.
void BindDescription(ObjectDescription& d, GameObject& g) {
    d.built = &g;
    std::map<std::string, int> seen;
    for (auto& c : d.components) {
        c.built = nullptr;
        if (c.isTransform) {
            c.built = g.transform();
            continue;
        }
        // Components are matched by type and by their order within it: the second described
        // component of a type takes the second one of that type on the object. The transform is
        // left out of the count, as it was matched above.
        int nth = seen[c.typeName]++;
        int k = 0;
        for (const auto& gc : g.Components())
            if (gc.get() != g.transform() && gc->TypeName() == c.typeName && k++ == nth) {
                c.built = gc.get();
                break;
            }
    }
    for (auto& child : d.children) {
        child->built = nullptr;
        GameObject* match = nullptr;
        // The first live child with the name is taken. Two described children of equal name would
        // therefore both be bound to the same object.
        for (Transform* t : g.transform()->Children())
            if (t->gameObject()->name == child->name) {
                match = t->gameObject();
                break;
            }
        if (match) {
            BindDescription(*child, *match);
        } else {
            // Clears the whole missing branch, so that pointers from an earlier binding do not
            // survive in it and lead references to objects that are no longer meant.
            ForEachObject(*child, [](ObjectDescription& o) {
                o.built = nullptr;
                for (auto& c : o.components) c.built = nullptr;
            });
        }
    }
}

// Expects the objects to have been created or bound before. Bound objects get no values but can
// still be the target of a reference from a created one.
void ApplyDescribedFields(DescriptionSet& set, TemplateStore& store, ContentProblems& problems) {
    Resolver resolver(set, store, problems, true);
    for (auto& r : set.roots)
        ForEachObject(*r, [&](ObjectDescription& d) {
            if (!d.created) return;
            for (auto& c : d.components) {
                if (!c.built) continue;
                // The same order as in CheckDescription, so the last layer wins here too and the
                // built component ends up with the values that were checked. Unknown fields are
                // reported in that pass and not again here.
                for (auto& layer : c.layers) {
                    resolver.scope = layer.scope;
                    JsonFieldReader reader(layer.fields, layer.origin, nullptr, &resolver, &store.project(),
                                           problems);
                    c.built->Fields(reader);
                }
            }
        });
}

}  // namespace sg
