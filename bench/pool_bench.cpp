// Handing pooled copies out and taking them back, as the game does with webs and flies during
// play: time per spawn and despawn, and heap allocations (they must be 0 once the pool is made).
// Each copy subscribes to two lists when it is switched on, as a fly does (the frame of its
// scene state, and an event taken with a member function), and the engine ends both when it is
// switched off.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/pool.h"
#include "foundation/core/abstract_service.h"

namespace {

class IOnBenchTick {
public:
    virtual ~IOnBenchTick() = default;
    virtual void Do(float deltaTime) = 0;
};
class IOnBenchShown {
public:
    virtual ~IOnBenchShown() = default;
    virtual void Do() = 0;
};

// The two lists every pooled fly subscribes to.
class BenchEvents : public Foundation::AbstractService<BenchEvents> {
public:
    Foundation::ObserverList<IOnBenchTick> tick;
    Foundation::ObserverList<IOnBenchShown> shown;
};

class PooledFly : public Foundation::AbstractBehaviour, public IOnBenchTick {
public:
    int value = 0;
    sg::Ref<BenchEvents> events;
    void Fields(sg::FieldVisitor& v) override { v.Field("value", value); }
    void Inject(sg::Injector& in) override { in.Require(events); }
    void OnEnable() override {
        Observe(events->tick);
        Observe<&PooledFly::Shown>(events->shown);
    }
    void Do(float) override { ++value; }
    void Shown() { --value; }
    void OnSpawned(int v, sg::IDespawner&) { value = v; }
    void OnDespawned() {}
};

class Wing : public sg::Component {
public:
    int flaps = 0;
    void Fields(sg::FieldVisitor& v) override { v.Field("flaps", flaps); }
    void OnEnable() override { ++flaps; }
};

void BM_PoolSpawnDespawn(benchmark::State& state) {
    sg::ComponentRegistry::Register<PooledFly>("BenchPooledFly");
    sg::ComponentRegistry::Register<Wing>("BenchWing");
    sg::ComponentRegistry::Register<BenchEvents>("BenchEvents");
    sg::Engine engine;
    auto& scene = engine.CreateScene("pool");
    BenchEvents* events = scene.CreateGameObject("events")->AddComponent<BenchEvents>();
    auto* tmpl = scene.CreateGameObject("fly");
    tmpl->AddComponent<PooledFly>();
    for (int i = 0; i < 4; ++i) scene.CreateGameObject("wing", tmpl->transform())->AddComponent<Wing>();
    tmpl->SetActive(false);
    sg::MemoryPool<PooledFly, int> pool(scene.Container(), *tmpl, 16, nullptr);
    std::vector<PooledFly*> out;
    out.reserve(16);
    auto round = [&] {
        for (int i = 0; i < 16; ++i) out.push_back(pool.Spawn(i));
        for (IOnBenchTick* o : events->tick.Enumerate()) o->Do(0.02f);
        for (IOnBenchShown* o : events->shown.Enumerate()) o->Do();
        for (PooledFly* f : out) pool.Despawn(f);
        out.clear();
    };
    round();
    if (events->tick.ObserverCount() != 0 || events->shown.ObserverCount() != 0)
        state.SkipWithError("a despawned fly is still subscribed");
    const std::uint64_t allocs = sg::test::AllocationCount();
    constexpr int kCounted = 100;
    for (int i = 0; i < kCounted; ++i) round();
    const double perSpawn = static_cast<double>(sg::test::AllocationCount() - allocs) / (kCounted * 16);
    state.counters["allocs_per_spawn_and_despawn"] = perSpawn;
    for (auto _ : state) round();
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_PoolSpawnDespawn);

}  // namespace
