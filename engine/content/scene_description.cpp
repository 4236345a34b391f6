// Building what a description holds: creating its objects and components, or binding it to an
// object tree that exists already.
#include "engine/content/scene_description.h"

#include <map>

#include "engine/content/transform_types.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace sg {

namespace {

// Builds in pre-order: the object, its components, its children, and only then its active flag.
// Parents therefore exist before their children need them as parent. It only records the new
// pointers in `built`; field values are applied later by ApplyDescribedFields, which needs those
// pointers.
void Create(ObjectDescription& d, Scene& scene, Transform* parent) {
    GameObject* g = scene.CreateGameObject(d.name, parent);
    d.built = g;
    d.created = true;
    g->tag = d.tag;
    g->layer = d.layer;
    for (auto& c : d.components) {
        if (c.isTransform) {
            if (c.entry->type == std::type_index(typeid(Transform))) {
                // A plain Transform comes with the new object, so the entry just points at it;
                // other transform types go through their registered adder.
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
    for (auto& child : d.children) Create(*child, scene, g->transform());
    if (!d.active) g->SetActive(false);
}

}  // namespace

int ObjectDescription::TransformEntry() const {
    for (std::size_t i = 0; i < components.size(); ++i)
        if (components[i].isTransform) return static_cast<int>(i);
    return -1;
}

void CreateDescribedObjects(DescriptionSet& set, Scene& scene, Transform* parent) {
    for (auto& r : set.roots)
        if (!r->built) Create(*r, scene, parent);
}

void BindDescription(ObjectDescription& d, GameObject& g) {
    d.built = &g;
    // Counts the entries per type met so far. With two "Fly" entries, the first gets nth 0 and the
    // second nth 1; k rises only on a component of the same type, so the second entry passes over
    // one match and takes the next.
    std::map<std::string, int> seen;
    for (auto& c : d.components) {
        c.built = nullptr;
        if (c.isTransform) {
            c.built = g.transform();
            continue;
        }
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
        for (Transform* t : g.transform()->Children())
            if (t->gameObject()->name == child->name) {
                match = t->gameObject();
                break;
            }
        if (match) {
            BindDescription(*child, *match);
        } else {
            // Clears the whole subtree, so no pointer from an earlier build or binding stays
            // behind where nothing matched.
            ForEachObject(*child, [](ObjectDescription& o) {
                o.built = nullptr;
                for (auto& c : o.components) c.built = nullptr;
            });
        }
    }
}

}  // namespace sg
