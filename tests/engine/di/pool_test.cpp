/*
 * Runs a MemoryPool through its life: copies made in advance, handed out, taken back and handed
 * out again. The pooled components write to a shared journal from their hooks, so the tests can
 * check the order of hook and switch as well as the counts. Copying goes through the container and
 * needs a registered component type. The last test holds misuse to a single exception type.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/pool.h"

using namespace sg;

namespace {

// Shared by every test in the process, so a test that compares it has to clear it first.
std::vector<std::string> gJournal;

class Coin : public Component {
public:
    int value = 0;
    // Set from OnSpawned until OnDespawned, so it is null while the coin waits in the pool.
    IDespawner* pool = nullptr;
    void Fields(FieldVisitor& v) override { v.Field("value", value); }
    // The spawn arguments come first and the despawner last. The on or off suffix records whether
    // the object was already switched on when the hook ran.
    void OnSpawned(int v, IDespawner& p) {
        value = v;
        pool = &p;
        gJournal.push_back("spawned " + std::to_string(v) + (gameObject()->activeSelf() ? " on" : " off"));
    }
    void OnDespawned() {
        gJournal.push_back(std::string("despawned") + (gameObject()->activeSelf() ? " on" : " off"));
        pool = nullptr;
    }
};

class Plain : public Component {
public:
    void OnSpawned(IDespawner&) { gJournal.push_back("plain"); }
    void OnDespawned() {}
};

TEST(PoolTest, SpawnSwitchesOnAndCallsTheHookDespawnCallsItAndSwitchesOff) {
    ComponentRegistry::Register<Coin>("TestCoin");
    gJournal.clear();
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* tmpl = scene.CreateGameObject("coin");
    tmpl->AddComponent<Coin>();
    auto* parent = scene.CreateGameObject("coins")->transform();
    // The template is not a child of this parent, so childCount counts copies alone: 2 at first,
    // and 3 once a third coin is needed.
    MemoryPool<Coin, int> pool(scene.Container(), *tmpl, 2, parent);
    EXPECT_EQ(pool.NumInactive(), 2);
    EXPECT_EQ(parent->childCount(), 2);
    Coin* a = pool.Spawn(5);
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->value, 5);
    EXPECT_EQ(a->pool, &pool);
    Coin* b = pool.Spawn(6);
    Coin* c = pool.Spawn(7);  // the pool is dry: one more copy
    EXPECT_EQ(parent->childCount(), 3);
    EXPECT_EQ(pool.NumActive(), 3);
    pool.Despawn(b);
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(pool.Spawn(8), b) << "a taken-back copy is handed out again";
    // "despawned on" proves that the hook runs before the object is switched off. Making the two
    // copies in advance left no entry.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"spawned 5 on", "spawned 6 on", "spawned 7 on",
                                                  "despawned on", "spawned 8 on"}));
    pool.Despawn(c);
    EXPECT_THROW(pool.Despawn(c), EngineError) << "a copy given back twice would be handed out twice";
    // Three coins were out, a, b and c. The first Despawn made that 2 out and 1 waiting, and the
    // refused second one changed neither number.
    EXPECT_EQ(pool.NumActive(), 2);
    EXPECT_EQ(pool.NumInactive(), 1);
    EXPECT_EQ(pool.Spawn(9), c);
    EXPECT_NE(pool.Spawn(10), c);
}

TEST(PoolTest, PoolWithoutParameterAndUnregisteredTemplateIsAnError) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    auto* tmpl = scene.CreateGameObject("plain");
    tmpl->AddComponent<Plain>();
    MemoryPool<Plain> pool;
    EXPECT_THROW(pool.Init(scene.Container(), *tmpl, 1), EngineError)
        << "Plain is not registered, so it cannot be copied";
}

}  // namespace

namespace {

// Every fault of a pool is one type, so a caller catches one.
TEST(PoolTest, EveryFaultIsAnEngineError) {
    Engine engine;
    Scene& scene = engine.CreateScene("s");
    // With Plain registered, the second case can fail only for want of a Coin on the template, not
    // because Plain cannot be copied.
    ComponentRegistry::Register<Plain>("PoolFaultPlain");
    auto* plain = scene.CreateGameObject("plain");
    plain->AddComponent<Plain>();
    struct Case {
        const char* fault;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"no template",
         [] {
             MemoryPool<Plain> pool;
             pool.Spawn();
         }},
        {"template without the pooled type",
         [&] {
             MemoryPool<Coin, int> pool;
             pool.Init(scene.Container(), *plain, 1);
         }},
    };
    // The handlers are tried in order, so an EngineError passes silently, while another standard
    // exception is reported with its type and the loop goes on to the next case.
    for (const auto& c : cases) {
        try {
            c.act();
            ADD_FAILURE() << c.fault << ": nothing thrown";
        } catch (const EngineError&) {
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.fault << ": " << typeid(e).name() << " instead of EngineError: " << e.what();
        }
    }
}

}  // namespace
