/*
 * Checks how templates are read from files, held asleep by the store and copied into scenes. One
 * template nests the other, so the tests can follow a value through three layers: the template's
 * own, the override of the template around it and the override of the scene. The store resolves
 * references inside a template when it is first asked for, and copying points them at the copy's
 * own objects. Components that need a service get it from the scene the copy lands in, so that
 * scene must have its Services object first.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"
#include "engine/di/pool.h"

using namespace sg;
using namespace sg::test;

namespace {

// Paths start at the template's root object, and the part after # names a component on the object
// reached. The layer name comes out as 11 in the first test.
const char* kFly = R"({"object": {"name": "Fly", "layer": "FlyingObject",
  "components": [{"type": "Everything", "fields": {"count": 3, "object": "Fly/Wing", "target": "Fly/Wing#Target"}},
                 {"type": "Needy"}],
  "children": [{"name": "Wing", "components": [{"type": "Target", "fields": {"id": 5}}]}]}})";

// The override's path is relative to the placed instance, so Wing#Target here is the wing of Lead.
// Its id becomes 9 while fly itself keeps 5.
const char* kSwarm = R"({"object": {"name": "Swarm",
  "children": [{"template": "fly", "name": "Lead", "overrides": {"Wing#Target": {"id": 9}}}]}})";

class TemplateStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        Calls().clear();
        dir.Write("templates/fly.json", std::string(kFly));
        dir.Write("templates/swarm.json", std::string(kSwarm));
    }
    ContentDir dir;
    Engine engine;
    // Members are built in order, so the store can use engine and dir. It exists before SetUp
    // writes the template files, which works because a file is read only when its template is
    // asked for.
    TemplateStore store{engine, dir.root, dir.Project()};
};

TEST_F(TemplateStoreTest, HeldTemplateSleepsOutOfSightAndItsCopiesLive) {
    GameObject* fly = store.Get("fly");
    ASSERT_NE(fly, nullptr);
    EXPECT_EQ(store.Get("fly"), fly);  // held once
    EXPECT_EQ(fly->layer, 11);
    EXPECT_TRUE(fly->activeSelf());
    // The object is switched on by itself but not active where it is held. That keeps its
    // components from waking, and a copy placed in an active scene is live at once.
    EXPECT_FALSE(fly->activeInHierarchy());
    EXPECT_TRUE(store.Holds(*fly));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(engine.FindObjectOfType<Everything>(true), nullptr);
    auto* held = fly->GetComponent<Everything>();
    EXPECT_EQ(held->target->id, 5);

    Scene& level = engine.CreateScene("Level");
    GameObject* services = level.CreateGameObject("Services");
    // Needy in the template requires this service, so it has to be in the scene before the copy is
    // made.
    services->AddComponent<Settled>();
    Calls().clear();
    GameObject* copy = engine.Instantiate(*fly, nullptr, &level);
    EXPECT_EQ(copy->scene(), &level);
    EXPECT_TRUE(copy->activeInHierarchy());
    auto* e = copy->GetComponent<Everything>();
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->object.get(), copy->transform()->Find("Wing")->gameObject());  // points into the copy
    // The copy's references and the fields of its children are filled in before Awake runs, so
    // Awake already sees id 5.
    EXPECT_EQ(e->seenTargetAtAwake, 5);
    EXPECT_TRUE(copy->GetComponent<Needy>()->settled);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"awake Fly", "awake needy Fly", "enable Fly"}));
}

TEST_F(TemplateStoreTest, ScenesPlaceInstancesWithOverridesAndReferToTemplates) {
    nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
      {"name": "Services", "components": [{"type": "Settled"}]},
      {"template": "swarm", "name": "Swarm 1", "layer": "Tree",
       "overrides": {"Lead#Everything": {"count": 8, "object": "Services"}}},
      {"name": "Pool", "components": [{"type": "Everything", "fields": {
         "object": "template:fly", "target": "template:fly/Wing#Target", "points": ["template:swarm/Lead/Wing"]}}]}
    ]})");
    Scene& s = LoadSceneJson(store, scene, "scenes/T.json", "T");
    GameObject* lead = s.Find("Swarm 1/Lead");
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(s.Find("Swarm 1")->layer, 8);
    auto* e = lead->GetComponent<Everything>();
    // The template says 3 and swarm leaves it alone, so the scene's 8 is the only change.
    EXPECT_EQ(e->count, 8);                          // the scene's override
    EXPECT_EQ(e->object.get(), s.Find("Services"));  // resolved in the scene
    EXPECT_EQ(e->target->id, 9);                     // the swarm's override, resolved in the instance
    EXPECT_EQ(e->target.get(), s.Find("Swarm 1/Lead/Wing")->GetComponent<Target>());

    auto* pool = s.Find("Pool")->GetComponent<Everything>();
    // A template reference gives the held object itself, not a copy of it.
    EXPECT_EQ(pool->object.get(), store.Get("fly"));
    // Still 5, because swarm's 9 applies to the fly inside swarm and not to the fly template.
    EXPECT_EQ(pool->target->id, 5);
    ASSERT_EQ(pool->points.size(), 1u);
    EXPECT_TRUE(store.Holds(*pool->points[0]));

    // saving writes template references back as such; instances are written out in full
    nlohmann::json saved = SaveScene(s, store);
    // The scene text gave Pool a single component, yet it is saved at index 1: the written list
    // has another entry ahead of it.
    const auto& f = saved["objects"][2]["components"][1]["fields"];
    EXPECT_EQ(f["object"], "template:fly");
    EXPECT_EQ(f["target"], "template:fly/Wing#Target");
    EXPECT_EQ(f["points"][0], "template:swarm/Lead/Wing");
    EXPECT_EQ(saved["objects"][1]["children"][0]["name"], "Lead");
}

TEST_F(TemplateStoreTest, APoolCopiesAHeldTemplate) {
    Scene& level = engine.CreateScene("Level");
    level.CreateGameObject("Services")->AddComponent<Settled>();
    GameObject* parent = level.CreateGameObject("Flies");
    MemoryPool<Everything> pool;
    pool.Init(level.Container(), *store.Get("fly"), 3, parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 3);
    std::vector<Everything*> found;
    // Inactive objects are counted too. The result is 3 and not 4 because the held template is not
    // part of the level.
    level.FindObjectsOfType<Everything>(found, true);
    EXPECT_EQ(found.size(), 3u);
}

TEST_F(TemplateStoreTest, AWrongTemplateIsNotHeld) {
    dir.Write("templates/bad.json",
              std::string(R"({"object": {"name": "B", "components": [{"type": "Nope"}]}})"));
    // A wrong file, a name without a file and a name that steps out of the folder each give a
    // ContentError, not a null pointer.
    EXPECT_THROW(store.Get("bad"), ContentError);
    EXPECT_THROW(store.Get("none"), ContentError);
    EXPECT_THROW(store.Get("../fly"), ContentError);
}

}  // namespace
