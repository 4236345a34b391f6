// Tweens: the cost of starting and running tweens and sequences once the manager's capacity is
// set, and of one frame with a level's worth of tweens running. Each reports the heap
// allocations it made per tween (or per frame) once warm; they must be 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace {

using namespace sg;

constexpr float kFrame = 1.0f / 60.0f;

struct Mover : Component {
    int done = 0;
    float value = 0;
    void Done() { ++done; }
};

struct Rig {
    explicit Rig(int count) {
        Scene& scene = engine.CreateScene("bench");
        for (int i = 0; i < count; ++i) {
            GameObject* go = scene.CreateGameObject("mover");
            movers.push_back(go->AddComponent<Mover>());
        }
        TweenManager::Of(engine).SetCapacity(500, 200);
    }
    Engine engine;
    std::vector<Mover*> movers;
};

// Starts one tween per object (a move with an ease and two callbacks, one of them a lambda that
// captures `this`-like pointers and values) and runs frames until all have completed.
void StartAndRunTweens(Rig& rig) {
    int i = 0;
    for (Mover* m : rig.movers) {
        const float offset = static_cast<float>(i++);
        Tweens::Move(m->transform(), {offset, 10, 0}, 0.25f)
            .SetEase(Ease::OutElastic)
            .OnUpdate([m, offset] { m->value = offset; })
            .OnComplete<&Mover::Done>(m);
    }
    while (TweenManager::Of(rig.engine).TweenCount() > 0) rig.engine.Tick(kFrame);
}

void BM_TweenStartAndRun(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    StartAndRunTweens(rig);  // warm: the engine's and the manager's buffers reach their size
    std::uint64_t allocations = 0, tweens = 0;
    for (auto _ : state) {
        const std::uint64_t before = sg::test::AllocationCount();
        StartAndRunTweens(rig);
        allocations += sg::test::AllocationCount() - before;
        tweens += rig.movers.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(tweens));
    state.counters["allocs_per_tween"] = static_cast<double>(allocations) / static_cast<double>(tweens);
}
BENCHMARK(BM_TweenStartAndRun)->Arg(100)->Arg(500);

// The star pulse of a result screen, per object: two scale tweens, a pause and a callback.
void StartAndRunSequences(Rig& rig) {
    for (Mover* m : rig.movers) {
        Sequence s = Tweens::CreateSequence(m);
        s.Append(Tweens::Scale(m->transform(), 1.3f, 0.1f))
            .Append(Tweens::Scale(m->transform(), 1.0f, 0.1f))
            .AppendInterval(0.05f)
            .AppendCallback(TweenCallback::Member<&Mover::Done>(m))
            .SetLoops(2);
    }
    while (TweenManager::Of(rig.engine).SequenceCount() > 0) rig.engine.Tick(kFrame);
}

void BM_SequenceStartAndRun(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    StartAndRunSequences(rig);
    std::uint64_t allocations = 0, sequences = 0;
    for (auto _ : state) {
        const std::uint64_t before = sg::test::AllocationCount();
        StartAndRunSequences(rig);
        allocations += sg::test::AllocationCount() - before;
        sequences += rig.movers.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(sequences));
    state.counters["allocs_per_sequence"] = static_cast<double>(allocations) / static_cast<double>(sequences);
}
BENCHMARK(BM_SequenceStartAndRun)->Arg(100);

// One frame with `n` endless tweens running (the sea's vertex shakes are of this kind).
void BM_TweenFrame(benchmark::State& state) {
    Rig rig(static_cast<int>(state.range(0)));
    for (Mover* m : rig.movers) Tweens::ShakePosition(m->transform(), 1000.0f, {0, 0.1f, 0}, 1, 90, false);
    rig.engine.Tick(kFrame);
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = sg::test::AllocationCount();
        rig.engine.Tick(kFrame);
        allocations += sg::test::AllocationCount() - before;
        ++frames;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames * rig.movers.size()));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TweenFrame)->Arg(500);

}  // namespace
