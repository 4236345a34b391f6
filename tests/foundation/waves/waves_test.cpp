// The sand and sea surfaces: the layout and its window, incremental moves that keep heights and
// slots, the clamped centre, height and normal lookups, the sea's shakes and the trackers.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "engine/core/engine.h"
#include "engine/graphics/register_components.h"
#include "engine/tween/tween_manager.h"
#include "foundation/core/register_components.h"
#include "foundation/core/scene_state_manager.h"
#include "foundation/core/small_components.h"
#include "foundation/waves/register_components.h"
#include "foundation/waves/wave_trackers.h"

namespace {

using namespace Foundation;
using sg::Vector3;

// A scene with both surfaces, their services and one tracked object, ready to tick. The engine is
// declared before the scene reference because the reference is initialised from it.
struct WaveScene {
    sg::Engine engine;
    sg::Scene& scene;
    SandManager* sand = nullptr;
    SeaManager* sea = nullptr;
    sg::GameObject* sandBG = nullptr;
    sg::GameObject* seaBG = nullptr;
    sg::GameObject* tracker = nullptr;

    WaveScene() : scene(engine.CreateScene("waves")) {
        sg::RegisterGraphicsComponents();
        RegisterFoundationCoreComponents();
        RegisterFoundationWavesComponents();
        // References are assigned between AddComponent and Finish, so the links between the
        // objects are in place when the batch ends.
        sg::Engine::Construction batch(engine);
        sg::GameObject* services = scene.CreateGameObject("Services");
        auto* states = services->AddComponent<SceneStateManager>();
        auto* play = scene.CreateGameObject("Play")->AddComponent<SceneState>();
        states->InitialStates = {play};
        sandBG = scene.CreateGameObject("SandBG");
        sg::GameObject* sandMain = scene.CreateGameObject("SandMain");
        // The sand's mesh filter sits on a child of its main object, while the sea's sits on the
        // main object itself, so both arrangements are covered.
        scene.CreateGameObject("Surface", sandMain->transform())->AddComponent<sg::MeshFilter>();
        sg::GameObject* seaMain = scene.CreateGameObject("SeaMain");
        seaMain->AddComponent<sg::MeshFilter>();
        sand = services->AddComponent<SandManager>();
        sand->GOB_sandBG = sandBG;
        sand->GOB_sandMain = sandMain;
        sea = services->AddComponent<SeaManager>();
        sea->GOB_seaMain = seaMain;
        // authored elsewhere: the service puts it in its place
        seaBG = scene.CreateGameObject("SeaBG");
        // A position away from the expected one, so the later check can only pass if the service
        // moves it.
        seaBG->transform()->SetPosition({4, 2, -3});
        sea->GOB_seaBG = seaBG;
        tracker = scene.CreateGameObject("Tracker");
        tracker->AddComponent<SandCenWave>();
        tracker->AddComponent<SeaCenWave>();
        batch.Finish();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
};

// The distinct points of the layout at a centre: the strips' corners and the window's grid.
std::set<std::pair<int, int>> LayoutPoints(const WaveField& f) {
    // A set, because the window's four corners belong both to the strips and to the grid. The 12
    // points listed and the 11 x 11 grid share those four, which leaves 8 + 121 = 129.
    std::set<std::pair<int, int>> points;
    const int W = static_cast<int>(f.WIDTH_POl_SEA);
    const int x1 = static_cast<int>(f.endWave_x1), x2 = static_cast<int>(f.endWave_x2);
    const int z1 = static_cast<int>(f.endWave_z1), z2 = static_cast<int>(f.endWave_z2);
    for (auto p : {std::pair{-W, -W},
                   {-W, z1},
                   {W, z1},
                   {W, -W},
                   {-W, z2},
                   {x1, z2},
                   {x1, z1},
                   {x2, z1},
                   {x2, z2},
                   {W, z2},
                   {-W, W},
                   {W, W}})
        points.insert(p);
    const int s = static_cast<int>(f.SIZE_WAVE);
    // Both ends are included: a window ten cells wide has eleven points along each side.
    for (int x = x1; x <= x2; x += s)
        for (int z = z1; z <= z2; z += s) points.insert({x, z});
    return points;
}

// Every vertex is a point of the layout and every point has exactly one vertex.
void ExpectLayout(const WaveField& f) {
    const auto expected = LayoutPoints(f);
    std::set<std::pair<int, int>> keys;
    // The insert fails on a repeated key, which would mean two vertices for one point.
    for (const auto& k : f.posVertices) EXPECT_TRUE(keys.insert({k.x, k.z}).second) << "key twice";
    EXPECT_EQ(keys, expected);
    for (std::size_t i = 0; i < f.newVertices.size(); ++i) {
        // Keys and vertices are parallel arrays, so slot i must describe the same point in both,
        // also after slots have been reused.
        EXPECT_EQ(static_cast<int>(f.newVertices[i].x), f.posVertices[i].x);
        EXPECT_EQ(static_cast<int>(f.newVertices[i].z), f.posVertices[i].z);
    }
    // Four strips around the window and 10 x 10 cells inside it, each a quad of two triangles with
    // six indices.
    EXPECT_EQ(f.newTriangles.size(), (4u + 100u) * 6u);
    for (int i : f.newTriangles) ASSERT_TRUE(i >= 0 && i < static_cast<int>(f.newVertices.size()));
}

TEST(SandTest, FirstBuildHasFlatStripsAndCornersAndARandomWindow) {
    WaveScene s;
    s.Frames(1);
    EXPECT_EQ(s.sandBG->transform()->position(), Vector3(0, -3, 0));
    ExpectLayout(*s.sand);
    EXPECT_EQ(s.sand->newVertices.size(), 129u);
    EXPECT_EQ(s.sand->mesh->vertexCount(), 129);
    bool varied = false;
    for (std::size_t i = 0; i < s.sand->newVertices.size(); ++i) {
        const Vector3 v = s.sand->newVertices[i];
        // At the first centre, the origin, the window reaches from -100 to 100 on both axes;
        // anything beyond that is a strip's outer corner.
        const bool strip = std::fabs(v.x) > 100 || std::fabs(v.z) > 100;
        const bool corner = std::fabs(v.x) == 100 && std::fabs(v.z) == 100;
        if (strip || corner) {
            EXPECT_EQ(v.y, -3) << v.x << " " << v.z;  // the strips come first and own the corners
        } else {
            EXPECT_TRUE(v.y >= -3 && v.y <= 3);
            // The random range includes -3 itself, so a single point may be flat; it is enough
            // that one of them differs.
            varied = varied || v.y != -3;
        }
        // Texture coordinates follow the surface position, not the slot or the window.
        EXPECT_EQ(s.sand->newUV[i], sg::Vector2(v.x / 1000, v.z / 1000));
    }
    EXPECT_TRUE(varied);
}

TEST(SandTest, WindowMovesKeepHeightsOfStayingPointsAndReuseFreedSlots) {
    WaveScene s;
    s.Frames(1);
    const auto version = s.sand->mesh->version();
    // 9.9 / 20 is 0.495, which rounds to 0, so nothing moves and the mesh must not be written
    // again.
    s.sand->NewCenter(9.9f, -9.9f);  // rounds to the current centre
    EXPECT_EQ(s.sand->mesh->version(), version);

    const auto before = s.sand->newVertices;
    const auto keysBefore = s.sand->posVertices;
    // 30 / 20 = 1.5 and 50 / 20 = 2.5 both round to 2, hence 40 on each axis.
    s.sand->NewCenter(30, 50);  // to (40, 40): halves go to the even
    EXPECT_EQ(s.sand->CenterWAVE_X, 40);
    EXPECT_EQ(s.sand->CenterWAVE_Z, 40);
    EXPECT_NE(s.sand->mesh->version(), version);
    ExpectLayout(*s.sand);
    ASSERT_EQ(s.sand->newVertices.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Looked up by key and not by index, because a slot whose point left the window may now
        // hold another point. A negative result means the point is gone.
        const int now = s.sand->FindKey(keysBefore[i]);
        if (now >= 0) {
            EXPECT_EQ(s.sand->newVertices[static_cast<std::size_t>(now)].y, before[i].y);
        }
    }
    // the old window corner (100, 100) is now an inner window point and still flat
    const int corner = s.sand->FindKey({100, 100});
    ASSERT_GE(corner, 0);
    // The window now spans -60 to 140. The point was in the layout before the move, so it keeps
    // its height and gets no new random one.
    EXPECT_EQ(s.sand->newVertices[static_cast<std::size_t>(corner)].y, -3);
}

TEST(SandTest, WindowCentreIsClampedInsideTheSurface) {
    WaveScene s;
    s.Frames(1);
    // Far outside, just beyond the limit on one axis, beyond it on both, and back to the origin.
    // 905 would round to 900 and is held at 880.
    for (auto [x, z] : {std::pair{5000.0f, -5000.0f}, {905.0f, 0.0f}, {-990.0f, 990.0f}, {0.0f, 0.0f}}) {
        s.sand->NewCenter(x, z);
        EXPECT_LE(std::abs(s.sand->CenterWAVE_X), 880);
        EXPECT_LE(std::abs(s.sand->CenterWAVE_Z), 880);
        // Even a jump that replaces the whole window reuses slots, so the vertex count does not
        // grow.
        EXPECT_EQ(s.sand->newVertices.size(), 129u);
        ExpectLayout(*s.sand);
    }
    s.Frames(1);
    // The sea has its own limit: its centre stops at 494 where the sand's stops at 880.
    s.sea->NewCenter(1000, -497.2f);
    EXPECT_EQ(s.sea->CenterWAVE_X, 494);
    EXPECT_EQ(s.sea->CenterWAVE_Z, -494);
    ExpectLayout(*s.sea);
}

TEST(SandTest, HeightAndNormalInterpolateOverTheCellsTriangles) {
    WaveScene s;
    s.Frames(1);
    // Writes straight into the vertex array without touching the mesh, so the lookups below must
    // read their heights from that array.
    auto setY = [&](int x, int z, float y) {
        s.sand->newVertices[static_cast<std::size_t>(s.sand->FindKey({x, z}))].y = y;
    };
    // the cell (0..20, 0..20): L = (0, 0), H = (20, 20), corners (0, 20) and (20, 0)
    setY(0, 0, 1);
    setY(20, 20, 3);
    setY(0, 20, -2);
    setY(20, 0, 0);
    // The height passed in, 7 here, has no influence on the result.
    EXPECT_NEAR(s.sand->Get_PosWave({0, 7, 0}).y, 1, 1e-5f);
    // A quarter of the way from height 1 to height 3: 1 + 2 * 0.25 = 1.5.
    EXPECT_NEAR(s.sand->Get_PosWave({5, 7, 5}).y, 1.5f, 1e-5f) << "on the diagonal: its ends only";
    // (5, 15) lies toward (0, 20): halfway along the diagonal's side, a quarter of the way to T
    const float d3 = std::sqrt(50.0f), d4 = std::sqrt(50.0f);
    // Both distances are equal, so the share is one half and the expected height is 2 - 4 * 0.5 =
    // 0.
    EXPECT_NEAR(s.sand->Get_PosWave({5, 0, 15}).y, 2 + (-2 - 2) * d4 / (d3 + d4), 1e-4f);
    const Vector3 n = s.sand->Get_Normal({5, 0, 15});
    // The order of the two edges matters: swapped, the cross product would point down into the
    // surface.
    const Vector3 expected =
        Vector3::Cross(Vector3(0, -2, 20) - Vector3(0, 1, 0), Vector3(20, 3, 20) - Vector3(0, 1, 0))
            .normalized();
    EXPECT_NEAR(Vector3::Distance(n, expected), 0, 1e-5f);
    EXPECT_GT(n.y, 0);
    // outside the window: height 0 and straight up
    EXPECT_EQ(s.sand->Get_PosWave({300, 5, 0}), Vector3(300, 0, 0));
    EXPECT_EQ(s.sand->Get_Normal({300, 5, 0}), Vector3(0, 1, 0));
    struct Case {
        Vector3 p;
        bool inside;
    };
    // Points exactly on the window's edge count as outside, at 100 as well as at -100, while 99.9
    // is still inside.
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{100, 0, 0}, false}, Case{{-99.9f, 0, 99.9f}, true},
                          Case{{0, 0, -100}, false}})
        EXPECT_EQ(s.sand->IS_CenterSand(c.p), c.inside) << c.p.x << " " << c.p.z;
}

// Both triangles of a cell off the origin, below z = 0 (so that flooring and truncating differ):
// L = (40, -20), H = (60, 0), T = (40, 0) above the diagonal, (60, -20) below it, each corner at
// its own height.
TEST(SandTest, HeightAndNormalOnBothTrianglesOfACell) {
    WaveScene s;
    s.Frames(1);
    auto setY = [&](int x, int z, float y) {
        s.sand->newVertices[static_cast<std::size_t>(s.sand->FindKey({x, z}))].y = y;
    };
    // Negative z is what makes this cell useful: -5 / 20 floors to -1 and gives the cell starting
    // at -20, whereas truncation gives 0 and the cell above.
    setY(40, -20, 1);
    setY(60, 0, 3);
    setY(40, 0, -2);
    setY(60, -20, 0.5f);
    const Vector3 L{40, 1, -20}, H{60, 3, 0}, upper{40, -2, 0}, lower{60, 0.5f, -20};
    // The edges are taken in opposite order for the two triangles, since the third corner lies on
    // opposite sides of the diagonal; that way both normals point up.
    const Vector3 upperNormal = Vector3::Cross(upper - L, H - L).normalized();
    const Vector3 lowerNormal = Vector3::Cross(H - L, lower - L).normalized();
    struct Case {
        float x, z, height;
        Vector3 normal;
    };
    // y on the diagonal is 2 at all four points; the share toward the third corner is d4 / (d3 + d4)
    const Case cases[] = {
        {45, -5, 2 + (-2 - 2) * 0.5f, upperNormal},   // halfway toward (40, 0)
        {41, -1, 2 + (-2 - 2) * 0.9f, upperNormal},   // near (40, 0)
        {55, -15, 2 + (0.5f - 2) * 0.5f, lowerNormal},  // halfway toward (60, -20)
        {59, -19, 2 + (0.5f - 2) * 0.9f, lowerNormal},  // near (60, -20)
    };
    // The expected heights work out to 0, -1.6, 1.25 and 0.65, so taking the wrong triangle or
    // swapping the two distances shows up in at least one case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        const Vector3 at = s.sand->Get_PosWave({c.x, 50, c.z});
        EXPECT_NEAR(at.y, c.height, 1e-4f);
        EXPECT_EQ(at.x, c.x);
        EXPECT_EQ(at.z, c.z);
        const Vector3 n = s.sand->Get_Normal({c.x, 50, c.z});
        EXPECT_NEAR(Vector3::Distance(n, c.normal), 0, 1e-5f);
        EXPECT_GT(n.y, 0) << "up out of the surface";
    }
    // If the four corners were coplanar, a lookup that picked the wrong triangle would still
    // return the right normal.
    EXPECT_GT(Vector3::Distance(upperNormal, lowerNormal), 0.1f) << "the corners make two planes";
}

TEST(SeaTest, VerticesShakeVerticallyAndTheMeshIsWrittenEveryUpdate) {
    WaveScene s;
    s.Frames(1);
    ASSERT_EQ(s.sea->newVertices.size(), 129u);
    // One shake per vertex slot, the flat outer corners included.
    ASSERT_EQ(s.sea->shakes.size(), 129u);
    // Room for one running tween per vertex, 129 in all.
    EXPECT_GE(sg::TweenManager::Of(s.engine).tweenCapacity(), 129);
    EXPECT_EQ(s.seaBG->transform()->position(), Vector3(0, -0.2f, 0)) << "the background just below";
    // A copy of the positions before any movement, as the reference for the loop below.
    const auto start = s.sea->newVertices;
    for (const Vector3& v : start) EXPECT_EQ(v.y, 0);
    auto version = s.sea->mesh->version();
    bool moved = false;
    for (int f = 0; f < 30; ++f) {
        s.Frames(1);
        // The version has to change in each frame, since the shakes alter heights even while the
        // window stands still.
        EXPECT_NE(s.sea->mesh->version(), version);
        version = s.sea->mesh->version();
        for (std::size_t i = 0; i < start.size(); ++i) {
            // Compared exactly: a shake may not drift sideways, because the lookup keys depend on
            // x and z.
            EXPECT_EQ(s.sea->newVertices[i].x, start[i].x);
            EXPECT_EQ(s.sea->newVertices[i].z, start[i].z);
            EXPECT_LE(std::fabs(s.sea->newVertices[i].y), 0.1f + 1e-5f);
            moved = moved || s.sea->newVertices[i].y != 0;
        }
    }
    EXPECT_TRUE(moved);
    // the point at a whole-numbered position takes the vertex's own height
    const int v = s.sea->FindKey({2, 3});
    // No frame runs between the loop and this line, so the lookup and the stored vertex show the
    // same moment of the shake.
    EXPECT_NEAR(s.sea->Get_PosWave({2, 0, 3}).y, s.sea->newVertices[static_cast<std::size_t>(v)].y, 1e-6f);
}

TEST(TrackerTest, TheWindowsFollowTheTrackedObject) {
    WaveScene s;
    s.Frames(1);
    s.tracker->transform()->SetPosition({65, 0, -33});
    // One frame is enough for both trackers to pass the new position on.
    s.Frames(1);
    // The sand rounds to its cells of 20: 65 / 20 = 3.25 gives 60 and -33 / 20 = -1.65 gives -40.
    // The sea's finer grid keeps 65 and -33 as they are.
    EXPECT_EQ(s.sand->CenterWAVE_X, 60);
    EXPECT_EQ(s.sand->CenterWAVE_Z, -40);
    EXPECT_EQ(s.sea->CenterWAVE_X, 65);
    EXPECT_EQ(s.sea->CenterWAVE_Z, -33);
    ExpectLayout(*s.sea);
    // a reused sea slot rides a shake of its own again
    s.Frames(20);
    bool moved = false;
    // The bounds pick vertices around the new centre and leave out the strips' far corners, whose
    // movement would say nothing about the reused slots.
    for (const Vector3& v : s.sea->newVertices) moved = moved || (v.x > 60 && v.x < 70 && v.y != 0);
    EXPECT_TRUE(moved);
}

}  // namespace
