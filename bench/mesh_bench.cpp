// Mesh cutting, breaking and the wave fields: a plane cut with its cap against the cost of
// copying the mesh's buffers once (its floor), a whole-object break, the longest frame of a
// deferred break, a sand window move and a sea frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/register_components.h"
#include "engine/physics/register_components.h"
#include "foundation/core/register_components.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/mesh/break_ob_manager.h"
#include "foundation/mesh/fun_mesh.h"
#include "foundation/mesh/register_components.h"
#include "foundation/waves/register_components.h"
#include "foundation/waves/wave_trackers.h"

namespace {

using namespace Foundation;
using sg::Vector2;
using sg::Vector3;

// A cube of side 2 with n x n quads per face: 12 n^2 triangles.
sg::Mesh CubeMesh(int n) {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<int> t;
    // Each row holds an outward normal and two in-plane axes whose cross product is that normal (y
    // x z = x in the first). Keeping that order lets one index pattern wind all six faces outward.
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& f : faces) {
        // Faces share no vertices, so edges and corners are duplicated: n = 1 gives 24 vertices
        // for 12 triangles.
        const int base = static_cast<int>(v.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float a = 2.0f * i / n - 1, b = 2.0f * j / n - 1;
                v.push_back(f[0] + f[1] * a + f[2] * b);
                uv.emplace_back(float(i) / n, float(j) / n);
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // A step in i skips a row of n + 1 vertices, a step in j moves by one. With n = 2
                // the first quad is split into 0-3-4 and 0-4-1.
                const int p = base + i * (n + 1) + j;
                t.insert(t.end(), {p, p + n + 1, p + n + 2, p, p + n + 2, p + 1});
            }
    }
    sg::Mesh m;
    m.SetVertices(std::move(v));
    m.SetUVs(std::move(uv));
    m.SetTriangles(t);
    m.RecalculateBounds();
    return m;
}

// Inverts the 12 n^2 of CubeMesh with rounding, so the size is approximate: 10000 gives n = 29 and
// 10092 triangles, 100000 gives n = 91 and 99372. The minimum of 1 still yields a whole cube.
int SideFor(std::int64_t triangles) {
    return std::max(1, int(std::lround(std::sqrt(triangles / 12.0))));
}

// Each iteration starts again from the untouched source. One info passes through the steps in
// order: filled, cut, capped, then moved into the target, after which it must not be read.
void BM_PlaneCut(benchmark::State& state) {
    const sg::Mesh source = CubeMesh(SideFor(state.range(0)));
    sg::Mesh target;
    for (auto _ : state) {
        SplitMeshInfo info = Fun_Mesh::Write_SplitMeshInfo(source);
        // No row of grid vertices lies at 0.013 for any of the three sizes; with n = 29 the
        // nearest rows are at -1/29 and 1/29.
        Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 0.013f, false);
        Fun_Mesh::Fill_hole(info, KordinataSplit::YYY);
        Fun_Mesh::Creat_mesh(std::move(info), target);
        benchmark::DoNotOptimize(target.triangles().data());
    }
    // The index list has three entries per triangle, so the rate reads as source triangles per
    // second.
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.triangles().size() / 3));
    state.counters["triangles"] = double(source.triangles().size() / 3);
}
BENCHMARK(BM_PlaneCut)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The floor of a cut: copying the mesh's vertex, UV and index buffers once.
void BM_PlaneCutFloor_CopyBuffers(benchmark::State& state) {
    const sg::Mesh source = CubeMesh(SideFor(state.range(0)));
    for (auto _ : state) {
        // The copies are made and freed inside the loop, so the floor includes their allocations.
        // DoNotOptimize keeps the compiler from dropping buffers that are never read.
        std::vector<Vector3> v = source.vertices();
        std::vector<Vector2> uv = source.uv();
        std::vector<int> t = source.triangles();
        benchmark::DoNotOptimize(v.data());
        benchmark::DoNotOptimize(uv.data());
        benchmark::DoNotOptimize(t.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.triangles().size() / 3));
}
BENCHMARK(BM_PlaneCutFloor_CopyBuffers)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A complete small scene for one break: an inactive piece as the template, the services that use
// it and a wall to break. The engine must stay declared before the scene reference, which is
// initialised from it.
struct BreakBench {
    sg::Engine engine;
    sg::Scene& scene;
    BreakObManager* manager = nullptr;
    sg::GameObject* wall = nullptr;
    BreakObTarget* target = nullptr;

    explicit BreakBench(TypeBreakOb type) : scene(engine.CreateScene("break")) {
        sg::RegisterGraphicsComponents();
        sg::RegisterPhysicsComponents();
        RegisterFoundationMeshComponents();
        // The batch stays open until Finish because fields such as pref_breakOb and poolSize are
        // set only after AddComponent has returned.
        sg::Engine::Construction batch(engine);
        sg::GameObject* piece = scene.CreateGameObject("Piece");
        piece->SetActive(false);
        piece->AddComponent<BreakOb_std>();
        sg::GameObject* body = scene.CreateGameObject("Body", piece->transform());
        body->AddComponent<sg::Rigidbody>()->isKinematic = true;
        body->AddComponent<sg::MeshFilter>();
        body->AddComponent<sg::MeshRenderer>();
        body->AddComponent<sg::MeshCollider>();
        sg::GameObject* services = scene.CreateGameObject("Services");
        auto* factory = services->AddComponent<BreakObFactory>();
        factory->pref_breakOb = piece;
        factory->poolSize = 200;
        manager = services->AddComponent<BreakObManager>();
        wall = scene.CreateGameObject("Wall");
        wall->transform()->SetLocalScale({3, 3, 3});
        wall->AddComponent<sg::MeshFilter>()->SetMesh(std::make_shared<sg::Mesh>(CubeMesh(SideFor(100000))));
        wall->AddComponent<sg::MeshRenderer>();
        target = wall->AddComponent<BreakObTarget>();
        target->typeBreakOb = type;
        target->isNeedDelOb = false;
        batch.Finish();
    }
};

void BM_BreakWhole100k(benchmark::State& state) {
    // Every iteration breaks a wall in a new engine, so nothing carries over from the last one.
    // Building and destroying that fixture happens with the timer paused.
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BreakBench>(TypeBreakOb::all);
        state.ResumeTiming();
        b->manager->BreakObject(*b->wall, {});
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BreakWhole100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The longest frame while a deferred point break of a 100 k-triangle mesh is prepared.
void BM_DeferredBreakLongestFrame100k(benchmark::State& state) {
    // Declared outside the loop, so the counter is the maximum over all iterations, not an
    // average.
    double longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<BreakBench>(TypeBreakOb::part);
        state.ResumeTiming();
        auto handle = b->manager->BreakObject_LazyStart(*b->wall, b->wall->transform()->position());
        int frames = 0;
        // Stops when there is no handle, when the meshes are ready or after 1000 frames, so a
        // break that never gets ready cannot hang the run. The start and finish calls count in the
        // benchmark's time but not in the longest frame.
        while (handle && !handle->isAllMeshRedy && frames < 1000) {
            const auto t0 = std::chrono::steady_clock::now();
            b->engine.Tick(1.0f / 60);
            longest = std::max(
                longest,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
        }
        b->manager->BreakObject_LazyFinish(handle);
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
}
BENCHMARK(BM_DeferredBreakLongestFrame100k)->Unit(benchmark::kMillisecond)->Iterations(2);

struct WaveBench {
    sg::Engine engine;
    sg::Scene& scene;
    SandManager* sand = nullptr;
    SeaManager* sea = nullptr;
    WaveBench() : scene(engine.CreateScene("waves")) {
        sg::RegisterGraphicsComponents();
        RegisterFoundationCoreComponents();
        RegisterFoundationWavesComponents();
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("Services");
        auto* states = services->AddComponent<SceneStateManager>();
        states->InitialStates = {scene.CreateGameObject("Play")->AddComponent<SceneState>()};
        sg::GameObject* sandMain = scene.CreateGameObject("SandMain");
        sandMain->AddComponent<sg::MeshFilter>();
        sg::GameObject* seaMain = scene.CreateGameObject("SeaMain");
        seaMain->AddComponent<sg::MeshFilter>();
        sand = services->AddComponent<SandManager>();
        sand->GOB_sandMain = sandMain;
        sea = services->AddComponent<SeaManager>();
        sea->GOB_seaMain = seaMain;
        batch.Finish();
        // One tick before any timing, so the work of the first frame stays out of the results.
        engine.Tick(1.0f / 60);
    }
};

void BM_SandWindowMove(benchmark::State& state) {
    WaveBench w;
    float x = 0;
    for (auto _ : state) {
        // Walks x through 20, 40, ... 420, then back to 0, so each call gets a different centre
        // from the one before; one move in 22 is the long jump back.
        x = x > 400 ? 0 : x + 20;
        w.sand->NewCenter(x, 0);
    }
}
BENCHMARK(BM_SandWindowMove);

// Times the whole engine tick, so the sand and state managers in the same scene are part of the
// figure.
void BM_SeaFrame(benchmark::State& state) {
    WaveBench w;
    for (auto _ : state) w.engine.Tick(1.0f / 60);
}
BENCHMARK(BM_SeaFrame);

}  // namespace
