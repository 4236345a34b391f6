// What game code calls during play and the engine does for it each frame: invokes by name,
// routine starts, destroys and their queues. Each benchmark reports the heap allocations of that
// work as a counter; they must be 0 once warmed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"

namespace {

// Names longer than any short-string buffer.
constexpr const char* kLongMethod = "SpawningFlyingObjectsAfterTheLongestWaitOfTheLevel";
constexpr const char* kLongRoutine = "WaitForSwipeAndThenForTheHandToReachTheBranch";

class Spawner : public sg::Component {
public:
    int spawned = 0;
    int waited = 0;
    static void RegisterNamed(sg::NamedCalls& calls) {
        calls.Method<&Spawner::Spawn>(kLongMethod);
        calls.Routine<&Spawner::Wait>(kLongRoutine);
    }
    void Spawn() { ++spawned; }
    sg::Routine Wait() {
        co_await sg::NextFrame{};
        ++waited;
    }
};

// Allocations per item of `work`, measured over rounds after one warming round.
template <class F>
double AllocsPer(int items, F&& work) {
    work();
    constexpr int kRounds = 50;
    const std::uint64_t before = sg::test::AllocationCount();
    for (int i = 0; i < kRounds; ++i) work();
    return static_cast<double>(sg::test::AllocationCount() - before) / (kRounds * items);
}

void BM_InvokeByLongName(benchmark::State& state) {
    sg::Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("spawner")->AddComponent<Spawner>();
    constexpr int kInvokes = 32;
    auto round = [&] {
        for (int i = 0; i < kInvokes; ++i) s->Invoke(kLongMethod, 0.0f);
        engine.Tick(1.0f / 60.0f);
    };
    state.counters["allocs_per_invoke"] = AllocsPer(kInvokes, round);
    for (auto _ : state) round();
    state.SetItemsProcessed(state.iterations() * kInvokes);
}
BENCHMARK(BM_InvokeByLongName);

void BM_InvokeRepeatingByLongName(benchmark::State& state) {
    sg::Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("spawner")->AddComponent<Spawner>();
    auto round = [&] {
        s->InvokeRepeating(kLongMethod, 0.0f, 1.0f / 60.0f);
        engine.Run(4);
        s->CancelInvoke(kLongMethod);
        engine.Tick(1.0f / 60.0f);
    };
    state.counters["allocs_per_invoke_repeating"] = AllocsPer(1, round);
    for (auto _ : state) round();
}
BENCHMARK(BM_InvokeRepeatingByLongName);

// A frame's cost with N invokes waiting far ahead (as webs asked to break long after) and one due
// each frame: the scheduler looks only at what is due, so the time per frame stays flat in N.
void BM_FrameWithPendingInvokes(benchmark::State& state) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("s");
    auto* due = scene.CreateGameObject("due")->AddComponent<Spawner>();
    const int pending = static_cast<int>(state.range(0));
    std::vector<Spawner*> waiting;
    for (int i = 0; i < 64; ++i) waiting.push_back(scene.CreateGameObject("web")->AddComponent<Spawner>());
    for (int i = 0; i < pending; ++i) waiting[i % waiting.size()]->Invoke(kLongMethod, 1.0e6f + static_cast<float>(i));
    auto frame = [&] {
        due->Invoke(kLongMethod, 0.0f);
        engine.Tick(1.0f / 60.0f);
    };
    state.counters["allocs_per_frame"] = AllocsPer(1, frame);
    for (auto _ : state) frame();
    state.counters["pending"] = static_cast<double>(engine.InvokeCount());
}
BENCHMARK(BM_FrameWithPendingInvokes)->Arg(0)->Arg(1000)->Arg(17000);

void BM_StartCoroutine(benchmark::State& state) {
    sg::Engine engine;
    auto* s = engine.CreateScene("s").CreateGameObject("spawner")->AddComponent<Spawner>();
    constexpr int kStarts = 32;
    auto round = [&] {
        for (int i = 0; i < kStarts; ++i) {
            if (i % 2)
                s->StartCoroutine(kLongRoutine);
            else
                s->StartCoroutine(s->Wait());
        }
        engine.Run(2);
    };
    state.counters["allocs_per_routine_start"] = AllocsPer(kStarts, round);
    for (auto _ : state) round();
    state.SetItemsProcessed(state.iterations() * kStarts);
}
BENCHMARK(BM_StartCoroutine);

// Destroy at the end of the frame, and DestroyImmediate of a tree (the walk over its subtree):
// making the objects is not counted, only destroying them.
void BM_Destroy(benchmark::State& state) {
    sg::Engine engine;
    sg::Scene& scene = engine.CreateScene("s");
    constexpr int kObjects = 32;
    std::vector<sg::GameObject*> made;
    made.reserve(kObjects);
    std::uint64_t counted = 0, rounds = 0;
    auto make = [&] {
        for (int i = 0; i < kObjects; ++i) {
            sg::GameObject* root = scene.CreateGameObject("root");
            for (int k = 0; k < 3; ++k)
                scene.CreateGameObject("leaf", root->transform())->AddComponent<Spawner>();
            made.push_back(root);
        }
    };
    auto destroy = [&] {
        const std::uint64_t before = sg::test::AllocationCount();
        for (int i = 0; i < kObjects; ++i) {
            if (i % 2)
                engine.Destroy(made[static_cast<std::size_t>(i)]);
            else
                engine.DestroyImmediate(made[static_cast<std::size_t>(i)]);
        }
        engine.Tick(1.0f / 60.0f);
        counted += sg::test::AllocationCount() - before;
        made.clear();
    };
    make();
    destroy();  // warms the queues and the subtree lists
    counted = 0;
    for (int i = 0; i < 50; ++i, ++rounds) {
        make();
        destroy();
    }
    state.counters["allocs_per_destroy"] =
        static_cast<double>(counted) / static_cast<double>(rounds * kObjects);
    for (auto _ : state) {
        state.PauseTiming();
        make();
        state.ResumeTiming();
        destroy();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_Destroy);

}  // namespace
