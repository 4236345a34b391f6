// One frame of the scene-state stack: three states, 1000 observers spread over their update,
// fixed and late lists, driven through the engine's Tick. Also counts heap allocations per
// steady frame (they must be 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state_manager.h"

namespace {

using namespace Foundation;

class Worker : public AbstractBehaviour, public IOnUpdate, public IOnFixedUpdate {
public:
    sg::Ref<ISceneState> state;
    float sum = 0;
    void Inject(sg::Injector& in) override { in.Require(state); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        Observe<IOnUpdate>(state->OnUpdate());
        Observe<IOnFixedUpdate>(state->OnFixedUpdate());
        Observe<&Worker::Late>(state->OnLateUpdate());
    }
    void Do(float dt) override { sum += dt; }
    void Do() override { sum += 1; }
    void Late(float dt) { sum -= dt; }
};

struct World {
    sg::Engine engine;
    SceneStateManager* manager = nullptr;
    std::vector<Worker*> workers;

    explicit World(int observers) {
        auto& scene = engine.CreateScene("bench");
        sg::Engine::Construction batch(engine);
        manager = scene.CreateGameObject("manager")->AddComponent<SceneStateManager>();
        std::vector<SceneState*> states;
        for (int s = 0; s < 3; ++s) {
            auto* go = scene.CreateGameObject("state" + std::to_string(s));
            go->AddComponent<sg::ObjectContext>();
            auto* st = go->AddComponent<SceneState>();
            st->updateParentState = s != 1;  // the middle one pauses the bottom one
            states.push_back(st);
            for (int i = s; i < observers; i += 3)
                workers.push_back(scene.CreateGameObject("w", go->transform())->AddComponent<Worker>());
        }
        for (auto* st : states) manager->InitialStates.emplace_back(st);
        batch.Finish();
        // The first frames start components, push the states and grow buffers to their size.
        for (int i = 0; i < 120; ++i) engine.Tick(0.02f);
    }
};

void BM_SceneStateFrame(benchmark::State& state) {
    World world(1000);
    // Heap use of 1000 steady frames, counted outside the benchmark's own loop (whose
    // bookkeeping may allocate now and then).
    constexpr int kCounted = 1000;
    const std::uint64_t allocs = sg::test::AllocationCount(), bytesBefore = sg::test::AllocatedBytes();
    for (int i = 0; i < kCounted; ++i) world.engine.Tick(0.02f);
    // Both read before the counters map allocates its entries.
    const double allocsPerFrame = static_cast<double>(sg::test::AllocationCount() - allocs) / kCounted;
    const double bytesPerFrame = static_cast<double>(sg::test::AllocatedBytes() - bytesBefore) / kCounted;
    state.counters["allocs_per_frame"] = allocsPerFrame;
    state.counters["bytes_per_frame"] = bytesPerFrame;
    for (auto _ : state) world.engine.Tick(0.02f);
    state.counters["observers"] = 1000;
    benchmark::DoNotOptimize(world.workers.front()->sum);
}
BENCHMARK(BM_SceneStateFrame);

}  // namespace
