// One frame of the scene-state stack: three states, 1000 observers spread over their update,
// fixed and late lists, driven through the engine's Tick. Also counts heap allocations per
// steady frame (they must be 0).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/observer_relay.h"
#include "foundation/core/scene_state_manager.h"

namespace {

using namespace Foundation;

// Times the dispatch of frame events to observers whose own work is one addition or subtraction.
// World builds the scene in one construction batch and runs a few frames, so that start-up work
// stays out of the measurement. A Worker is injected with a scene state and joins three of its
// lists when enabled; from then on Tick alone drives it.
class Worker : public AbstractBehaviour, public IOnUpdate, public IOnFixedUpdate {
public:
    sg::Ref<ISceneState> state;
    float sum = 0;
    void Inject(sg::Injector& in) override { in.Require(state); }
    void OnEnable() override {
        AbstractBehaviour::OnEnable();
        // Uses the injected state, so injection has to come before the component is enabled.
        Observe<IOnUpdate>(state->OnUpdate());
        Observe<IOnFixedUpdate>(state->OnFixedUpdate());
        Observe(state->OnLateUpdate(), &late);
    }
    void Do(float dt) override { sum += dt; }
    void Do() override { sum += 1; }
    // Takes back what Do(float) added, so over whole frames sum follows the number of Do() calls,
    // apart from rounding.
    void Late(float dt) { sum -= dt; }
    // Lets the late list call a named method without one more observer base class; it holds this
    // worker's address.
    Relay<IOnLateUpdate, &Worker::Late> late{this};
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
            // Deals the workers out in turn: with 1000 observers, state 0 gets 334 (0, 3, ... 999)
            // and states 1 and 2 get 333 each.
            for (int i = s; i < observers; i += 3)
                workers.push_back(scene.CreateGameObject("w", go->transform())->AddComponent<Worker>());
        }
        for (auto* st : states) manager->InitialStates.emplace_back(st);
        batch.Finish();
        for (int i = 0; i < 5; ++i) engine.Tick(0.02f);  // first frames: starts, pushes, rebuilds
    }
};

void BM_SceneStateFrame(benchmark::State& state) {
    World world(1000);
    // Read after World is built, so its objects and first frames are not counted.
    std::uint64_t allocs = bench::AllocationCount(), bytesBefore = bench::AllocatedBytes();
    for (auto _ : state) world.engine.Tick(0.02f);
    // A double, so that 5 allocations over 1000 frames show as 0.005 and not as 0.
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - allocs) / frames;
    state.counters["bytes_per_frame"] = static_cast<double>(bench::AllocatedBytes() - bytesBefore) / frames;
    state.counters["observers"] = 1000;
    benchmark::DoNotOptimize(world.workers.front()->sum);
}
BENCHMARK(BM_SceneStateFrame);

}  // namespace
