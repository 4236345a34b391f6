// The frame walks, for each per-frame hook, only the components whose class overrides it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"

using namespace sg;

namespace {

// While this is null, Note does nothing, so components can run their handlers in tests that record
// no calls.
std::vector<std::string>* gCalls = nullptr;
void Note(const char* s) {
    if (gCalls) gCalls->push_back(s);
}

class Plain : public Component {
public:
    // Start is not one of the per-frame hooks: this class has an empty hook mask, yet its Start
    // must still run.
    void Start() override { Note("start plain"); }
};
class LateOnly : public Component {
public:
    void LateUpdate() override { Note("late"); }
};
class Ticking : public Component {
public:
    void Update() override { Note("update"); }
    void FixedUpdate() override { Note("fixed"); }
};
// Inherits the override of its base: still walked.
class DerivedTicking : public Ticking {};
// An interface with a function of the same name makes the name ambiguous: walked, to be safe.
struct HasUpdate {
    virtual ~HasUpdate() = default;
    virtual void Update(int) {}
};
// Overrides nothing, but looking up Update finds both Component's and HasUpdate's. Only that name
// clashes, so only kUpdateHook is expected and the other two hooks stay unset.
class Ambiguous : public Component, public HasUpdate {};

TEST(FrameHooks, EachTypeRecordsWhatItOverrides) {
    struct Case {
        const char* name;
        std::uint8_t hooks;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {"plain", ComponentType::Of<Plain>().hooks, 0},
        {"late only", ComponentType::Of<LateOnly>().hooks, kLateUpdateHook},
        {"ticking", ComponentType::Of<Ticking>().hooks, kUpdateHook | kFixedUpdateHook},
        {"derived", ComponentType::Of<DerivedTicking>().hooks, kUpdateHook | kFixedUpdateHook},
        {"ambiguous name", ComponentType::Of<Ambiguous>().hooks, kUpdateHook},
    };
    // The whole mask is compared, so an extra hook fails the case just as a missing one does.
    for (const auto& c : cases) EXPECT_EQ(c.hooks, c.expected) << c.name;
}

TEST(FrameHooks, OnlyOverridersAreWalkedAndEveryComponentStillStarts) {
    std::vector<std::string> calls;
    gCalls = &calls;
    Engine engine;
    // Matches the 0.02 s frames ticked below, so that the second frame logs "fixed" exactly once.
    engine.mutableTime().fixedDeltaTime = 0.02;
    Scene& scene = engine.CreateScene("s");
    for (int i = 0; i < 50; ++i) scene.CreateGameObject("p")->AddComponent<Plain>();
    GameObject* g = scene.CreateGameObject("g");
    g->AddComponent<LateOnly>();
    g->AddComponent<DerivedTicking>();
    // The fifty Plain components add to none of the lists. DerivedTicking stands in two of them
    // and LateOnly in the third, so each size is 1.
    EXPECT_EQ(engine.FrameListSize(kUpdateHook), 1u);
    EXPECT_EQ(engine.FrameListSize(kFixedUpdateHook), 1u);
    EXPECT_EQ(engine.FrameListSize(kLateUpdateHook), 1u);

    engine.Tick(0.02f);
    // This first frame also runs the per-frame hooks, so only the starts are counted. The log is
    // then cleared to check a frame without starts as a whole.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "start plain"), 50);
    calls.clear();
    engine.Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed", "update", "late"}));

    // A component made from the registry (as scenes and copies are) is walked the same way.
    ComponentRegistry::Register<LateOnly>("FrameHooksLateOnly");
    const auto* entry = ComponentRegistry::Find("FrameHooksLateOnly");
    ASSERT_NE(entry, nullptr);
    // The component comes from the entry's create function, so AddComponent is not given its type
    // as a template argument. The late list must still grow from 1 to 2.
    scene.CreateGameObject("r")->AddComponent(entry->create());
    EXPECT_EQ(engine.FrameListSize(kLateUpdateHook), 2u);

    engine.DestroyImmediate(g);
    engine.Tick(0.02f);
    // Destroying g takes away its DerivedTicking and its LateOnly: the update list goes from 1 to
    // 0 and the late list from 2 to 1, which leaves the component made from the registry.
    EXPECT_EQ(engine.FrameListSize(kUpdateHook), 0u);
    EXPECT_EQ(engine.FrameListSize(kLateUpdateHook), 1u);
    gCalls = nullptr;
}

class Named : public Component {
public:
    // Read when Start runs, not when the component is added, so the test can set it after the
    // batch.
    const char* label = "";
    void Start() override { Note(label); }
};

TEST(FrameHooks, StartsRunInCreationOrderWhateverTheOrderOfEnabling) {
    std::vector<std::string> calls;
    gCalls = &calls;
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    GameObject* g = scene.CreateGameObject("g");
    Named* first;
    Named* second;
    {
        Engine::Construction batch(engine);
        first = g->AddComponent<Named>();
        second = g->AddComponent<Named>();
        first->SetEnabled(false);  // neither is enabled when the batch wakes
        second->SetEnabled(false);
    }
    first->label = "first";
    second->label = "second";
    // Enabled in the reverse of creation order. Neither Start runs inside SetEnabled; both wait
    // for the next Tick, which must log "first" before "second".
    second->SetEnabled(true);
    first->SetEnabled(true);
    engine.Tick(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    gCalls = nullptr;
}

}  // namespace
