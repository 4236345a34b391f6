// What a frame pays for world positions: the object at the top moves, then every renderer's world
// bounds are read (as the drawing and the visibility test read them). BM_TransformChain puts the
// N cube renderers in one chain, each the child of the one before; BM_TransformFlat puts them side
// by side under one parent. Each link is offset, turned and scaled a little, so that a world
// matrix is a real product. Reports the time per frame; allocs_per_frame must be 0.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/alloc_counter.h"
#include "engine/core/engine.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitives.h"

namespace {

using sg::Quaternion;
using sg::Vector3;

struct Hierarchy {
    sg::Engine engine;
    sg::Transform* top = nullptr;
    std::vector<sg::MeshRenderer*> renderers;

    Hierarchy(int count, bool chain) {
        sg::Scene& scene = engine.CreateScene("bench");
        top = scene.CreateGameObject("top")->transform();
        top->SetLocalPosition({1.5f, -2.0f, 0.25f});
        sg::Transform* parent = top;
        for (int i = 0; i < count; ++i) {
            sg::GameObject* g = scene.CreateGameObject("cube", parent);
            g->transform()->SetLocalPosition({0.05f, 0.1f, 0.0f});
            g->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 0.0f, 0.3f}));
            g->transform()->SetLocalScale({1.0005f, 0.9995f, 1.0f});
            g->AddComponent<sg::MeshFilter>()->SetSharedMesh(sg::Primitives::Cube());
            renderers.push_back(g->AddComponent<sg::MeshRenderer>());
            if (chain) parent = g->transform();
        }
    }
    // One frame: the top moves, every renderer's bounds are read.
    float Frame(int n) {
        top->SetLocalPosition({1.5f + 0.001f * static_cast<float>(n % 100), -2.0f, 0.25f});
        float sum = 0;
        for (const sg::MeshRenderer* r : renderers) sum += r->bounds().center.x;
        return sum;
    }
};

void Run(benchmark::State& state, bool chain) {
    Hierarchy h(static_cast<int>(state.range(0)), chain);
    int n = 0;
    for (int i = 0; i < 10; ++i) benchmark::DoNotOptimize(h.Frame(n++));
    const std::uint64_t before = sg::test::AllocationCount();
    constexpr int kCounted = 50;
    for (int i = 0; i < kCounted; ++i) benchmark::DoNotOptimize(h.Frame(n++));
    const std::uint64_t made = sg::test::AllocationCount() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(made) / kCounted;
    for (auto _ : state) benchmark::DoNotOptimize(h.Frame(n++));
}

void BM_TransformChain(benchmark::State& state) {
    Run(state, true);
}
void BM_TransformFlat(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_TransformChain)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformFlat)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

}  // namespace
