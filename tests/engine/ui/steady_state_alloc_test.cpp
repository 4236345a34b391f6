// The per-frame work of the visibility pass, the event system and a mesh rewritten every frame
// allocates nothing once warm. This binary counts allocations with the shared counting operator new.
#include <gtest/gtest.h>

#include "engine/graphics/camera.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitives.h"
#include "engine/graphics/visibility_handler.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/alloc_counter.h"

using namespace sg;

namespace {

// Measures whether running frames allocate once the lists have grown, with components that force
// the costly work to happen in every frame. Boxes jump in and out of view, one mesh is refilled
// from arrays built once, and scripted clicks land on a button. The test sets up the scene and the
// input first, runs warm-up frames, then compares the allocation count before and after a longer
// run. Final checks on clicks and visibility changes prove that the measured frames were not idle.
class Blinker : public Component, public IVisibilityHandler {
public:
    int changes = 0;
    void OnBecameVisible() override { ++changes; }
    void OnBecameInvisible() override { ++changes; }
    // Steps in and out of the view every frame, so events flow in every pass.
    void Update() override {
        Vector3 p = transform()->position();
        transform()->SetPosition({p.x > 50 ? 0.0f : 100.0f, p.y, p.z});
    }
};

// Rewrites its own mesh every frame, as a moving surface does.
class Rewriter : public Component {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> indices;
    // Builds a flat grid of 9 by 9 vertices and 8 by 8 cells once, so that Update only changes
    // values in place.
    void Awake() override {
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                vertices.push_back({static_cast<float>(j), 0, static_cast<float>(i)});
                uvs.push_back({j / 8.0f, i / 8.0f});
            }
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                // Index of the cell's first corner in rows of nine: i = 1, j = 2 gives 11, and the
                // triangles 11, 20, 21 and 11, 21, 12.
                int a = i * 9 + j;
                indices.insert(indices.end(), {a, a + 9, a + 10, a, a + 10, a + 1});
            }
    }
    // Flips every height between 0 and 0.5, then refills the same mesh. Normals and bounds are
    // recalculated last because they derive from the new vertices and triangles. Needs a
    // MeshFilter on the same object.
    void Update() override {
        for (auto& v : vertices) v.y = v.y > 0 ? 0.0f : 0.5f;
        Mesh& m = *gameObject()->GetComponent<MeshFilter>()->mesh();
        m.Clear();
        m.SetVertices(vertices);
        m.SetUVs(uvs);
        m.SetTriangles(indices);
        m.RecalculateNormals();
        m.RecalculateBounds();
        m.Optimize();
    }
};

struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

class SteadyState : public sg::test::UiFixture {};

}  // namespace

TEST_F(SteadyState, VisibilityEventSystemAndMeshRewriteFramesAllocateNothing) {
    GameObject* cam = scene.CreateGameObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    std::vector<Blinker*> blinkers;
    for (int i = 0; i < 50; ++i) {
        GameObject* g = scene.CreateGameObject("Box");
        g->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Cube());
        g->AddComponent<MeshRenderer>();
        blinkers.push_back(g->AddComponent<Blinker>());
        // Even boxes start at x = 0 and odd ones at 100, so in each frame half of them move one
        // way and half the other.
        g->transform()->SetPosition({static_cast<float>(i % 2) * 100.0f, 0, 10});
    }
    GameObject* sea = scene.CreateGameObject("Sea");
    sea->AddComponent<MeshFilter>();
    sea->AddComponent<MeshRenderer>();
    sea->AddComponent<Rewriter>();
    Button* button = MakeButton("Button", canvas->transform(), {100, 100}, {200, 200});
    MakeButton("Other", canvas->transform(), {500, 500}, {200, 200});
    for (int i = 0; i < 20; ++i) MakeImage("Deco", canvas->transform(), {10.0f * i, 900}, {50, 50});
    ClickCounter counter;
    button->onClick.Add<&ClickCounter::OnClick>(&counter);
    // The input is scripted before the engine runs, and has to last beyond the warm-up for clicks
    // to fall in the measured frames.
    for (int cycle = 0; cycle < 40; ++cycle) {
        pointer.Press({150, 150});
        pointer.Hold({150, 150}, 2);
        pointer.Release({150, 150});
        pointer.Idle(2);
    }
    {
        // The counter sees allocations at all.
        const long b = static_cast<long>(sg::test::AllocationCount());
        // The volatile pointer keeps the compiler from removing the unused new and delete pair.
        int* volatile probe = new int(1);
        delete probe;
        ASSERT_EQ(static_cast<long>(sg::test::AllocationCount()) - b, 1);
    }
    engine.Run(60);  // warm up: lists and scratch space reach their size
    const int clicksBefore = counter.clicks;
    const long before = static_cast<long>(sg::test::AllocationCount());
    engine.Run(120);
    // Read before the checks below, so that nothing they allocate is counted.
    const long allocated = static_cast<long>(sg::test::AllocationCount()) - before;
    EXPECT_EQ(allocated, 0);
    EXPECT_GT(counter.clicks, clicksBefore);
    EXPECT_GT(blinkers[0]->changes, 100);
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
}
