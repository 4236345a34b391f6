// The engine ends a component's subscriptions after every OnDisable and before OnDestroy, on
// every path, whether or not a subclass calls its base's OnDisable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"

using namespace sg;

namespace {

// Null unless a fixture test is running, so the handlers check it before writing. The plain TEST
// at the end leaves it null and relies on the counter alone.
std::vector<std::string>* gLog = nullptr;

class Counting : public Component {
public:
    int ended = 0;
    // Overrides OnDisable without calling the base: the hook must still run.
    void OnDisable() override {
        if (gLog) gLog->push_back("disable");
    }
    void OnDestroy() override {
        if (gLog) gLog->push_back("destroy");
    }

protected:
    void EndSubscriptions() override {
        // Counts even when no log is set, because OncePerDisableAcrossReenables reads only this
        // number.
        ++ended;
        if (gLog) gLog->push_back("end");
    }
};

struct Path {
    const char* name;
    bool startDisabled;  // component disabled before it wakes
    std::function<void(Engine&, GameObject&, Counting&)> act;
    // What act alone must add to the log, in order; the test clears the log just before calling
    // it.
    std::vector<std::string> expected;
};

class EndSubscriptionsTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_P(EndSubscriptionsTest, RunsAfterOnDisableAndBeforeOnDestroy) {
    const Path& p = GetParam();
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    GameObject* g = scene.CreateGameObject("g");
    Counting* c;
    {
        // The batch holds back waking until its scope closes, so SetEnabled(false) takes effect
        // before the component is ever enabled. Added live, the component would wake inside
        // AddComponent and be disabled only afterwards.
        Engine::Construction batch(engine);
        c = g->AddComponent<Counting>();
        c->SetEnabled(!p.startDisabled);
    }
    engine.Tick(0.016f);
    // Drops whatever waking and the first frame logged, so the comparison sees only the path under
    // test.
    log.clear();
    p.act(engine, *g, *c);
    EXPECT_EQ(log, p.expected) << p.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, EndSubscriptionsTest,
    ::testing::Values(Path{"deactivated",
                           false,
                           [](Engine&, GameObject& g, Counting&) { g.SetActive(false); },
                           {"disable", "end"}},
                      Path{"disabled",
                           false,
                           [](Engine&, GameObject&, Counting& c) { c.SetEnabled(false); },
                           {"disable", "end"}},
                      Path{"component destroyed",
                           false,
                           [](Engine& e, GameObject&, Counting& c) {
                               e.Destroy(&c);
                               // Destroy only marks the component; the frame's end carries it out.
                               // Without this tick the log would still be empty when compared.
                               e.Tick(0.016f);
                           },
                           {"disable", "end", "destroy"}},
                      Path{"object destroyed at once",
                           false,
                           [](Engine& e, GameObject& g, Counting&) { e.DestroyImmediate(&g); },
                           {"disable", "end", "destroy"}},
                      Path{"scene unloaded",
                           false,
                           [](Engine& e, GameObject& g, Counting&) { e.UnloadScene(*g.scene()); },
                           {"disable", "end", "destroy"}},
                      Path{"destroyed while disabled",
                           true,
                           [](Engine& e, GameObject& g, Counting&) { e.DestroyImmediate(&g); },
                           {"end", "destroy"}},
                      Path{"deactivated then destroyed",
                           false,
                           [](Engine& e, GameObject& g, Counting&) {
                               // The deactivation already logs "disable" and "end", so the
                               // destruction may add only "destroy". Compare "destroyed while
                               // disabled", where no OnDisable ran after waking and the
                               // destruction itself must still log "end".
                               g.SetActive(false);
                               e.DestroyImmediate(&g);
                           },
                           {"disable", "end", "destroy"}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "scene
        // unloaded" becomes "scene_unloaded". The names must also differ from one another.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST(EndSubscriptionsCount, OncePerDisableAcrossReenables) {
    Engine engine;
    GameObject* g = engine.CreateScene("s").CreateGameObject("g");
    auto* c = g->AddComponent<Counting>();
    for (int i = 0; i < 3; ++i) {
        g->SetActive(false);
        g->SetActive(true);
    }
    // Three passes with one deactivation each give 3. A hook that also ran on reactivation would
    // give 6.
    EXPECT_EQ(c->ended, 3);
}

}  // namespace
