// Handing pooled copies out and taking them back, as the game does with webs and flies during
// play: time per spawn and despawn, and heap allocations (they must be 0 once the pool is made).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/di/pool.h"

namespace {

// Cycles sixteen copies of a small object tree through a memory pool, a fly with four winged
// children. The template is built in the scene and switched off before the pool gets it. One round
// spawns all the copies and then despawns them; the same round serves for warming up, for counting
// allocations and for timing, in that order.
class PooledFly : public sg::Component {
public:
    int value = 0;
    void Fields(sg::FieldVisitor& v) override { v.Field("value", value); }
    void OnSpawned(int v, sg::IDespawner&) { value = v; }
    void OnDespawned() {}
};

class Wing : public sg::Component {
public:
    int flaps = 0;
    void Fields(sg::FieldVisitor& v) override { v.Field("flaps", flaps); }
    // Gives the children some work of their own on being enabled, besides the root's OnSpawned.
    void OnEnable() override { ++flaps; }
};

void BM_PoolSpawnDespawn(benchmark::State& state) {
    sg::ComponentRegistry::Register<PooledFly>("BenchPooledFly");
    sg::ComponentRegistry::Register<Wing>("BenchWing");
    sg::Engine engine;
    auto& scene = engine.CreateScene("pool");
    auto* tmpl = scene.CreateGameObject("fly");
    tmpl->AddComponent<PooledFly>();
    for (int i = 0; i < 4; ++i) scene.CreateGameObject("wing", tmpl->transform())->AddComponent<Wing>();
    tmpl->SetActive(false);
    // Declared after the engine, so it is destroyed first, while the scene and the template still
    // exist.
    sg::MemoryPool<PooledFly, int> pool(scene.Container(), *tmpl, 16, nullptr);
    std::vector<PooledFly*> out;
    // Room for a full round; clear() keeps it, so push_back adds no allocations to the count.
    out.reserve(16);
    auto round = [&] {
        // All sixteen are out at once before the first goes back, so a round needs the pool's full
        // size.
        for (int i = 0; i < 16; ++i) out.push_back(pool.Spawn(i));
        for (PooledFly* f : out) pool.Despawn(f);
        out.clear();
    };
    round();
    const std::uint64_t allocs = bench::AllocationCount();
    constexpr int kCounted = 100;
    for (int i = 0; i < kCounted; ++i) round();
    // Worked out before the counters map is touched, as a new entry there may allocate. With 100
    // rounds of 16, 8 allocations would give 0.005.
    const double perSpawn = static_cast<double>(bench::AllocationCount() - allocs) / (kCounted * 16);
    state.counters["allocs_per_spawn_and_despawn"] = perSpawn;
    for (auto _ : state) round();
    // One item is a spawn together with its despawn.
    state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_PoolSpawnDespawn);

}  // namespace
