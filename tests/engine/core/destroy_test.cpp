// Destroying, unloading and copying from inside callbacks: what the runtime's own walks must survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/di/container.h"

using namespace sg;

namespace {

struct Counter : Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(DestroyTest, UnloadingASceneFromUpdateKeepsTheFrameWalkIntact) {
    struct Unloader : Component {
        Scene* target = nullptr;
        void Update() override {
            if (Scene* s = std::exchange(target, nullptr)) engine().UnloadScene(*s);
        }
    };
    Engine engine;
    Scene& a = engine.CreateScene("a");
    Scene& b = engine.CreateScene("b");
    auto* unloader = a.CreateGameObject("unloader")->AddComponent<Unloader>();
    b.CreateGameObject("gone")->AddComponent<Counter>();
    auto* later = a.CreateGameObject("later")->AddComponent<Counter>();
    unloader->target = &b;
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 1) << "a component after the unloaded ones is called once";
    engine.Tick(0.01f);
    EXPECT_EQ(later->updates, 2);
}

}  // namespace
