/*
 * Takes one authored scene through its whole life: it is loaded into an engine, its objects,
 * fields and references are checked, and it is saved and loaded again into a second engine.
 * LoadSceneJson builds the scene with the help of a template store tied to that engine, and
 * SaveScene turns it back into JSON. The component types note what they see and when they are
 * called in a log shared by the tests, which is how the order of loading is observed. The last
 * tests cover rotations of odd length and a reference that cannot be written.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/scene_file.h"
#include "engine/content/template_store.h"

using namespace sg;
using namespace sg::test;

namespace {

// Root's fields name objects that appear only later in the text, so references can be resolved
// only once all objects exist. A reference is a path, optionally with "#" and a type, and an index
// from 0 among components of that type: "Root/B#Target[1]" is the second Target, with id 43. Enum
// values appear both as a name, "Jump", and as a number, 5.
const char* kScene = R"({"objects": [
  {"name": "Root", "tag": "Player", "layer": "Tree",
   "components": [
     {"type": "Transform", "fields": {"localPosition": [1, 2, 3], "localRotation": {"euler": [0, 90, 0]}}},
     {"type": "Everything", "fields": {
        "flag": true, "count": 7, "speed": 2.25, "label": "hello", "size": [3, 4], "offset": [1, 0, -1],
        "turn": [0, 0, 0.70710678, 0.70710678], "tint": "#FF800080", "mask": ["Tree", "Web"], "mode": "Jump",
        "steps": [0.5, 1.5], "points": ["Root/A", "Root/B"], "object": "Root/A", "target": "Root/B#Target",
        "face": "Root/B", "place": "Root/A"}}],
   "children": [
     {"name": "A", "active": false, "components": [{"type": "Other", "enabled": false}]},
     {"name": "B", "// note": "comments are ignored",
      "components": [{"type": "Other"}, {"type": "Target", "fields": {"id": 42}}, {"type": "Target", "fields": {"id": 43}}]}
   ]},
  {"name": "Wide", "layer": 3, "components": [
     {"type": "WideTransform", "fields": {"width": 320, "localScale": [2, 2, 2]}},
     {"type": "Everything", "fields": {"target": "Root/B#Target[1]", "mode": 5}}]}
]})";

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        // The call log is shared by all tests, and the exact comparison of its entries needs it to
        // start empty.
        Calls().clear();
    }
    ContentDir dir;
    Engine engine;
    TemplateStore store{engine, dir.root, dir.Project()};
};

TEST_F(SceneFileTest, BuildsObjectsComponentsAndAuthoredFields) {
    Scene& scene = LoadSceneJson(store, nlohmann::json::parse(kScene), "scenes/Test.json", "Test", 4);
    EXPECT_EQ(scene.name(), "Test");
    EXPECT_EQ(scene.buildIndex(), 4);
    EXPECT_EQ(engine.activeScene(), &scene);
    GameObject* root = scene.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag, "Player");
    // The name "Tree" is resolved through the project's layers to 8; Wide below gives its number
    // directly.
    EXPECT_EQ(root->layer, 8);
    EXPECT_EQ(root->transform()->localPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance because the angle is stored as a rotation and converted back.
    EXPECT_NEAR(root->transform()->localEulerAngles().y, 90, 1e-3);

    auto* e = root->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, 7);
    EXPECT_FLOAT_EQ(e->speed, 2.25f);
    EXPECT_EQ(e->label, "hello");
    EXPECT_EQ(e->size, Vector2(3, 4));
    EXPECT_EQ(e->offset, Vector3(1, 0, -1));
    EXPECT_NEAR(e->turn.z, 0.70710678f, 1e-6);
    // The digits are read in pairs as red, green, blue and alpha, so #FF800080 has 0x80 = 128 for
    // both green and alpha.
    EXPECT_FLOAT_EQ(e->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(e->tint.a, 128.0f / 255.0f);
    // One bit for each named layer: Tree is 8 and Web is 10, giving 256 + 1024 = 1280.
    EXPECT_EQ(e->mask.value, (1 << 8) | (1 << 10));
    EXPECT_EQ(e->mode, Mode::Jump);
    EXPECT_EQ(e->steps, (std::vector<float>{0.5f, 1.5f}));

    GameObject* a = scene.Find("Root/A");
    GameObject* b = scene.Find("Root/B");
    ASSERT_EQ(e->points.size(), 2u);
    EXPECT_EQ(e->points[0].get(), a);
    EXPECT_EQ(e->points[1].get(), b);
    EXPECT_EQ(e->object.get(), a);
    EXPECT_EQ(e->place.get(), a->transform());
    ASSERT_TRUE(e->target);
    // Without an index the first Target on the object is meant.
    EXPECT_EQ(e->target->id, 42);
    ASSERT_TRUE(e->face);
    EXPECT_EQ(e->face->Id(), 42);  // the first component that fits
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(a->GetComponent<Other>()->enabled());

    GameObject* wide = scene.Find("Wide");
    // Listing WideTransform as a component replaces the plain transform instead of adding a second
    // one, so the cast has to succeed on transform() itself.
    auto* wt = dynamic_cast<WideTransform*>(wide->transform());
    ASSERT_NE(wt, nullptr);
    EXPECT_FLOAT_EQ(wt->width, 320);
    EXPECT_EQ(wt->localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(wide->layer, 3);
    auto* e2 = wide->GetComponent<Everything>();
    EXPECT_EQ(e2->target->id, 43);
    // The number 5 in the file is the value of Walk.
    EXPECT_EQ(e2->mode, Mode::Walk);
}

TEST_F(SceneFileTest, FieldsAndReferencesAreInPlaceBeforeAnyAwakeAndAwakeComesBeforeEnable) {
    Scene& scene = LoadSceneJson(store, nlohmann::json::parse(kScene), "scenes/Test.json", "Test");
    auto* e = scene.Find("Root")->GetComponent<Everything>();
    // Both values were noted during Awake, so they show that the fields and the link to another
    // object were already set by then.
    EXPECT_EQ(e->seenCountAtAwake, 7);
    EXPECT_EQ(e->seenTargetAtAwake, 42);
    // Every awake comes before the first enable, across objects and not just within one, and both
    // rounds follow the order of the file.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"awake Root", "awake Wide", "enable Root", "enable Wide"}));
}

TEST_F(SceneFileTest, LoadSaveLoadGivesTheSameObjectsAndFields) {
    Scene& first = LoadSceneJson(store, nlohmann::json::parse(kScene), "scenes/Test.json", "Test");
    nlohmann::json saved = SaveScene(first, store);

    // The saved scene is loaded into a separate engine with its own store, so nothing in the
    // result can come from the first scene.
    Engine other;
    TemplateStore otherStore(other, dir.root, dir.Project());
    Scene& second = LoadSceneJson(otherStore, saved, "saved.json", "Test");
    nlohmann::json savedAgain = SaveScene(second, otherStore);
    // The two saved forms are compared with each other, not with the authored text, which may
    // differ in spelling: the mode 5 becomes "Walk".
    EXPECT_EQ(saved, savedAgain);

    // the written form is the authored one
    const auto& wide = saved["objects"][1];
    EXPECT_EQ(wide["components"][0]["type"], "WideTransform");
    EXPECT_EQ(wide["components"][1]["fields"]["target"], "Root/B#Target[1]");
    EXPECT_EQ(wide["components"][1]["fields"]["mode"], "Walk");
    const auto& fields = saved["objects"][0]["components"][1]["fields"];
    EXPECT_EQ(fields["mask"], nlohmann::json::parse(R"(["Tree", "Web"])"));
    EXPECT_EQ(fields["speed"], 2.25);
    EXPECT_EQ(fields["place"], "Root/A");
    // The file said only "Root/B"; the type of the component found is added on saving, so a reload
    // picks the same one.
    EXPECT_EQ(fields["face"], "Root/B#Target");

    auto* e = second.Find("Root")->GetComponent<Everything>();
    EXPECT_EQ(e->target->id, 42);
    EXPECT_EQ(e->points[1].get(), second.Find("Root/B"));
    EXPECT_FALSE(second.Find("Root/A")->activeSelf());
}

TEST_F(SceneFileTest, ARotationWrittenAtAnotherLengthIsTheRotationItStandsFor) {
    Scene& scene = LoadSceneJson(store, nlohmann::json::parse(R"({"objects": [
      {"name": "A", "components": [{"type": "Transform", "fields": {"localRotation": [0, 0, 2, 2]}}]},
      {"name": "B", "components": [{"type": "Transform", "fields": {"localRotation": [0, 0, 1e-20, 1e-20]}}]}]})"),
                                 "scenes/Test.json", "Test");
    // Both rotations stand for a quarter turn about the forward axis. [0, 0, 2, 2] shrinks to
    // about [0, 0, 0.7071, 0.7071]. For 1e-20 the squares are near 1e-40, below the smallest
    // normal float, so a length taken plainly in floats would be inexact or vanish.
    for (const char* name : {"A", "B"}) {
        Transform* t = scene.Find(name)->transform();
        EXPECT_EQ(t->localRotation(), Quaternion::AngleAxis(90, Vector3::forward())) << name;
        // a rotation, not a scale: a unit vector stays a unit vector
        EXPECT_NEAR(t->TransformPoint(Vector3(1, 0, 0)).magnitude(), 1.0f, 1e-5f) << name;
    }
}

TEST_F(SceneFileTest, SavingAReferenceThatNoFileCanExpressIsAnError) {
    Scene& scene = LoadSceneJson(store, nlohmann::json::parse(kScene), "scenes/Test.json", "Test");
    // two objects named B: "Root/B" no longer names one
    scene.CreateGameObject("B", scene.Find("Root")->transform());
    // Saving must fail here instead of writing "Root/B", which could lead to the wrong object when
    // the file is loaded.
    EXPECT_THROW(SaveScene(scene, store), EngineError);
}

}  // namespace
