// Scans by type come from the scenes' lists by type: after every kind of change to the hierarchy
// they must give what a walk of the whole hierarchy gives, in the same order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace sg {
namespace {

class IProbe {
public:
    virtual ~IProbe() = default;
};
class Red : public Component, public IProbe {};
class Blue : public Component, public IProbe {};
class Green : public Component {};

// What the walk over every object finds, roots in order, each object before its children.
template <class T>
std::vector<T*> Walked(const Engine& engine, bool includeInactive) {
    std::vector<T*> out;
    for (const auto& s : engine.Scenes())
        for (const auto& r : s->Roots()) r->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

template <class T>
void ExpectSameAsWalk(const Engine& engine, const std::string& step) {
    for (bool inactive : {false, true}) {
        SCOPED_TRACE(step + (inactive ? " (inactive too)" : ""));
        std::vector<T*> found;
        engine.FindObjectsOfType<T>(found, inactive);
        const std::vector<T*> walked = Walked<T>(engine, inactive);
        EXPECT_EQ(found, walked);
        EXPECT_EQ(engine.FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front());
    }
}

TEST(FindByType, EveryChangeOfTheHierarchyGivesWhatAWalkGivesInItsOrder) {
    Engine engine;
    Scene& scene = engine.CreateScene("main");
    Scene& other = engine.CreateScene("other");
    GameObject* a = scene.CreateGameObject("a");
    GameObject* b = scene.CreateGameObject("b");
    GameObject* a1 = scene.CreateGameObject("a1", a->transform());
    a->AddComponent<Red>();
    b->AddComponent<Blue>();
    a1->AddComponent<Blue>();
    a1->AddComponent<Red>();
    other.CreateGameObject("o")->AddComponent<Red>();

    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"as built", [] {}},
        // Made later, under the first root: before b in the hierarchy, after it in creation.
        {"a late child of the first root",
         [&] { scene.CreateGameObject("a0", a->transform())->AddComponent<Red>(); }},
        {"a component added to an early object", [&] { a->AddComponent<Blue>(); }},
        {"an object switched off", [&] { a1->SetActive(false); }},
        {"roots reordered", [&] { b->transform()->SetSiblingIndex(0); }},
        {"an object moved under another", [&] { a1->transform()->SetParent(b->transform()); }},
        {"a component destroyed", [&] { engine.DestroyImmediate(b->GetComponent<Blue>()); }},
        {"a component destroyed at the end of the frame",
         [&] {
             engine.Destroy(a->GetComponent<Red>());  // pending: left out already
         }},
        {"the frame ended", [&] { engine.Tick(1 / 60.f); }},
        {"an object kept across scenes", [&] { engine.DontDestroyOnLoad(*b); }},
        {"an object destroyed with its subtree", [&] { engine.DestroyImmediate(a); }},
        {"an object made under the kept one",
         [&] { scene.CreateGameObject("k", b->transform())->AddComponent<Blue>(); }},
        {"the kept object's child moved to another scene", [&] {
             GameObject* k = b->transform()->Find("k")->gameObject();
             k->transform()->SetParent(nullptr);
             k->transform()->SetParent(other.Roots().front()->transform());  // into the other scene
         }},
    };
    for (const auto& [name, apply] : steps) {
        apply();
        ExpectSameAsWalk<Red>(engine, name);
        ExpectSameAsWalk<IProbe>(engine, name);
        ExpectSameAsWalk<Component>(engine, name);
        ExpectSameAsWalk<Green>(engine, name);
    }
    // A scene's own scan sees its objects only.
    std::vector<Red*> inOther;
    other.FindObjectsOfType<Red>(inOther);
    ASSERT_EQ(inOther.size(), 1u);
    EXPECT_EQ(inOther[0]->gameObject()->name, "o");
    std::vector<Blue*> blueInOther;
    other.FindObjectsOfType<Blue>(blueInOther);
    ASSERT_EQ(blueInOther.size(), 1u);
    EXPECT_EQ(blueInOther[0]->gameObject()->name, "k");
}

}  // namespace
}  // namespace sg
