// Breaking objects: the piece mesh (taken vertices, pulled outer vertices, back faces, recentring),
// whole and point breaks, the standing remainder, deferred breaks and the pieces' behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/register_components.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/register_components.h"
#include "foundation/core/rand.h"
#include "foundation/mesh/break_ob_manager.h"
#include "foundation/mesh/register_components.h"
#include "mesh_fixtures.h"

namespace sg::test {
namespace {

using namespace Foundation;

sg::Mesh Fan() {
    // A(0) and B(1) taken; C(2) and D(3) outside. (A, B, C) has two inner vertices, (A, C, D) one.
    sg::Mesh m;
    // The fifth vertex belongs only to the last triangle, (2, 3, 4), which has no taken vertex and
    // so must drop out of the piece.
    m.SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {9, 9, 0}});
    m.SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {5, 5}});
    m.SetTriangles({0, 1, 2, 0, 2, 3, 2, 3, 4});
    return m;
}

TEST(BreakMeshTest, OuterVerticesArePulledTowardTheirInnerPartners) {
    const sg::Mesh m = Fan();
    TakenVertices taken;
    // The two vectors are opposite corners of the box. B at (2, 0, 0) lies exactly on its limits
    // in x and y and is still taken, so the limits count as inside.
    TakeVerticesInBox(m.vertices(), {-0.5f, -0.5f, -1}, {2, 0, 1}, taken, nullptr);
    ASSERT_EQ(taken.Order(), (std::vector<int>{0, 1}));
    const ParamMeshBreakOb p = CreatMesh(m, taken, Razrezaem::rovno_5, TypeBackWall::not_, false, 0.2f);
    // the triangle with no inner vertex stays out; C pairs with B (they share u's edge), D with A
    EXPECT_EQ(p.newTriangles, (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(p.newVertices.size(), 4u);
    // C at (2, 2, 0) moves halfway to its partner B at (2, 0, 0), which gives (2, 1, 0). D at (0,
    // 2, 0) moves halfway to A in the same way and lands on (0, 1, 0).
    EXPECT_EQ(p.newVertices[2], Vector3(2, 1, 0));
    EXPECT_EQ(p.newVertices[3], Vector3(0, 1, 0));
    // Only the position is pulled: D keeps its own texture coordinate (0, 1), where a pulled one
    // would read (0, 0.5).
    EXPECT_EQ(p.newUV1[3], Vector2(0, 1));
    // Recentring is switched off by the false argument above, so the vertices stay in the wall's
    // own space and the offset is zero.
    EXPECT_EQ(p.offsetCenter, Vector3());
    ASSERT_EQ(p.newSubMesh.size(), 1u);
    EXPECT_EQ(p.newSubMesh[0].indexCount, 6);
}

// The breaks' random pull: C toward B and D toward A each by a fraction drawn from [0.3, 0.7],
// drawn afresh for each pair and each build.
TEST(BreakMeshTest, TheRandomPullTakesAFractionFromThreeToSevenTenths) {
    Rand::Seed(9);
    const sg::Mesh m = Fan();
    float least = 1, most = 0;
    for (int i = 0; i < 40; ++i) {
        TakenVertices taken;  // a build adds the outer vertices to the map
        TakeVerticesInBox(m.vertices(), {-0.5f, -0.5f, -1}, {2, 0, 1}, taken, nullptr);
        const ParamMeshBreakOb p = CreatMesh(m, taken, Razrezaem::random_3_7, TypeBackWall::not_, false, 0.2f);
        ASSERT_EQ(p.newVertices.size(), 4u);
        // C (2, 2) toward B (2, 0), D (0, 2) toward A (0, 0): the fraction is the distance gone / 2
        EXPECT_EQ(p.newVertices[2].x, 2.0f);
        EXPECT_EQ(p.newVertices[3].x, 0.0f);
        for (float f : {(2 - p.newVertices[2].y) / 2, (2 - p.newVertices[3].y) / 2}) {
            EXPECT_GE(f, 0.3f - 1e-6f);
            EXPECT_LE(f, 0.7f + 1e-6f);
            least = std::min(least, f);
            most = std::max(most, f);
        }
    }
    EXPECT_LT(least, 0.35f);
    EXPECT_GT(most, 0.65f);
}

TEST(BreakMeshTest, BackFacesThinAndFatAndRecentring) {
    const sg::Mesh m = Fan();
    TakenVertices taken;
    TakeVerticesInBox(m.vertices(), {-0.5f, -0.5f, -1}, {2, 0, 1}, taken, nullptr);
    const ParamMeshBreakOb thin = CreatMesh(m, taken, Razrezaem::rovno_5, TypeBackWall::thin, false, 0.2f);
    // the front list, then read backwards on the second set of vertices
    EXPECT_EQ(thin.newTriangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 7, 6, 4, 6, 5, 4}));
    ASSERT_EQ(thin.newVertices.size(), 8u);
    // The back vertices are separate entries at the same positions, so a thin piece has no depth.
    // The second layer starts at index 4, which is why the back triangles use 4 to 7.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(thin.newVertices[4 + i], thin.newVertices[i]);

    TakeVerticesInBox(m.vertices(), {-0.5f, -0.5f, -1}, {2, 0, 1}, taken, nullptr);
    const ParamMeshBreakOb fat = CreatMesh(m, taken, Razrezaem::rovno_5, TypeBackWall::fat, true, 0.2f);
    // the back copy of (2, 1, 0) lies at (1.8, 0.8, -0.2), of (0, 0, 0) at (-0.2, -0.2, -0.2); the
    // one-in triangle's outer edge C-D gets four side triangles
    ASSERT_EQ(fat.newVertices.size(), 8u);
    // Front and back have two triangles each, 12 indices in all; the four side triangles add
    // another 12.
    EXPECT_EQ(fat.newTriangles.size(), 12u + 12u);
    // extremes over all eight vertices: x from -0.2 to 2, y -0.2 to 1, z -0.2 to 0
    EXPECT_NEAR(Vector3::Distance(fat.offsetCenter, Vector3(0.9f, 0.4f, -0.1f)), 0, 1e-6f);
    // Index 6 is 4 + 2, the back copy of C. The stored vertices are relative to the centre, so the
    // offset is added to get the position before recentring.
    const Vector3 back = fat.newVertices[6] + fat.offsetCenter;
    EXPECT_NEAR(back.x, 1.8f, 1e-6f);
    EXPECT_NEAR(back.y, 0.8f, 1e-6f);
    EXPECT_NEAR(back.z, -0.2f, 1e-6f);
    // The collider points are relative to the centre too. The first has the lowest x, -0.2 - 0.9 =
    // -1.1, and the last the highest z, 0 - (-0.1) = 0.1.
    ASSERT_EQ(fat.verticesForCol.size(), 6u);
    EXPECT_NEAR(fat.verticesForCol[0].x, -1.1f, 1e-6f);
    EXPECT_NEAR(fat.verticesForCol[5].z, 0.1f, 1e-6f);
}

// A wall to break, a piece template and the services that do it, all in one engine. The engine is
// declared before the scene reference because the constructor's initializer creates the scene from
// it.
struct BreakScene {
    sg::Engine engine;
    sg::Scene& scene;
    BreakObManager* manager = nullptr;
    sg::GameObject* wall = nullptr;
    BreakObTarget* target = nullptr;

    // The wall: a cube of side 2 stretched by `stretch`, n x n quads per face.
    explicit BreakScene(bool zy = false, Vector3 stretch = {1, 1, 1}, int n = 8, bool goZ = false)
        : scene(engine.CreateScene("break")) {
        sg::RegisterGraphicsComponents();
        sg::RegisterPhysicsComponents();
        RegisterFoundationMeshComponents();
        sg::Engine::Construction batch(engine);
        sg::GameObject* piece = scene.CreateGameObject("Piece");
        // The template stays inactive and serves only as the factory's model; the body under it
        // carries what a piece needs to be drawn and to collide.
        piece->SetActive(false);
        if (goZ)
            piece->AddComponent<BreakOb_goZ>();
        else
            piece->AddComponent<BreakOb_std>();
        sg::GameObject* body = scene.CreateGameObject("Body", piece->transform());
        // Kinematic in the template, so a piece holds still until the break releases it. The tests
        // read this flag to tell a released piece from one still waiting.
        body->AddComponent<sg::Rigidbody>()->isKinematic = true;
        body->AddComponent<sg::MeshFilter>();
        body->AddComponent<sg::MeshRenderer>();
        body->AddComponent<sg::MeshCollider>();
        sg::GameObject* services = scene.CreateGameObject("Services");
        auto* factory = services->AddComponent<BreakObFactory>();
        factory->pref_breakOb = piece;
        factory->poolSize = 4;
        manager = zy ? services->AddComponent<BreakObManager_ZY>() : services->AddComponent<BreakObManager>();
        wall = scene.CreateGameObject("Wall");
        // Placed away from the origin so that world and mesh space differ: a hit at (10, 0, 0) is
        // the middle of the wall's mesh.
        wall->transform()->SetPosition({10, 0, 0});
        SplitMeshInfo cube = Cube(n, 1);
        // The stretch goes into the vertices and not into the transform's scale. A stretch of (4,
        // 4, 0.2) turns the cube of side 2 into a wall of 8 x 8 x 0.4.
        for (Vector3& v : cube.vertices) v = Vector3(v.x * stretch.x, v.y * stretch.y, v.z * stretch.z);
        auto mesh = std::make_shared<sg::Mesh>(ToMesh(cube));
        // The bounds have to follow the stretched vertices, so they are computed after the mesh is
        // made from them.
        mesh->RecalculateBounds();
        wall->AddComponent<sg::MeshFilter>()->SetMesh(mesh);
        wall->AddComponent<sg::MeshRenderer>()->SetSharedMaterials(
            {sg::AssetLibrary::RequireMaterial("color:#FF0000")});
        // Starts as a trigger so that a test can tell whether a break made the remainder solid or
        // left the collider alone.
        wall->AddComponent<sg::BoxCollider>()->isTrigger = true;
        target = wall->AddComponent<BreakObTarget>();
        batch.Finish();
    }
    sg::Mesh& WallMesh() { return *wall->GetComponent<sg::MeshFilter>()->mesh(); }
    std::vector<BreakOb_std*> Pieces() {
        std::vector<BreakOb_std*> out;
        for (const auto& r : manager->ListActivBreakOb) out.push_back(static_cast<BreakOb_std*>(r.get()));
        return out;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(1.0f / 60);
    }
};

// Whether every triangle of the mesh has a reversed twin on vertices at the same positions.
bool DoubleSided(const ParamMeshBreakOb& p) {
    std::set<std::array<float, 9>> faces;
    // Builds a key from the corner positions that does not depend on which corner comes first but
    // does depend on the winding. Of the three rotations the smallest is kept, so (a, b, c) and
    // (b, c, a) share a key while (a, c, b) gets another, unless corners coincide.
    auto key = [&](int a, int b, int c) {
        const Vector3 v[3] = {p.newVertices[static_cast<std::size_t>(a)],
                              p.newVertices[static_cast<std::size_t>(b)],
                              p.newVertices[static_cast<std::size_t>(c)]};
        std::array<float, 9> best{};
        for (int r = 0; r < 3; ++r) {
            std::array<float, 9> k{};
            for (int i = 0; i < 3; ++i) {
                const Vector3 q = v[(r + i) % 3];
                k[3 * i] = q.x, k[3 * i + 1] = q.y, k[3 * i + 2] = q.z;
            }
            // The first rotation is taken without comparing, because the array starts as zeros and
            // a triangle with only positive coordinates would never be smaller than that.
            if (r == 0 || k < best) best = k;
        }
        return best;
    };
    const auto& t = p.newTriangles;
    // All the keys go in first, as a triangle's twin may come later in the list. The second pass
    // swaps the last two corners and looks the result up.
    for (std::size_t i = 0; i < t.size(); i += 3) faces.insert(key(t[i], t[i + 1], t[i + 2]));
    for (std::size_t i = 0; i < t.size(); i += 3)
        if (!faces.count(key(t[i], t[i + 2], t[i + 1]))) return false;
    // An empty mesh counts as not double-sided, so a piece without triangles cannot pass the check
    // for back faces.
    return !t.empty();
}

TEST(BreakObManagerTest, WholeBreakMakesAGridOfFallingPiecesAndDestroysTheObject) {
    BreakScene s(false, {1.5f, 0.75f, 0.75f});
    s.target->typeBreakOb = TypeBreakOb::all;
    // A weak handle that turns false once the object is destroyed; the raw pointer in the scene
    // could not show that.
    sg::Ref<sg::GameObject> wall(s.wall);
    s.manager->BreakObject(*s.wall, {});
    s.Frames(1);
    EXPECT_FALSE(wall);
    const auto pieces = s.Pieces();
    // Fatal, because the loop over the pieces would pass on an empty list.
    ASSERT_GE(pieces.size(), 1u);
    EXPECT_LE(pieces.size(), 2u);
    for (BreakOb_std* p : pieces) {
        EXPECT_FALSE(p->rigidbody->isKinematic);
        EXPECT_TRUE(p->meshCollider->convex);
        EXPECT_EQ(p->meshCollider->vertices().size(), 6u);
        // 24 indices are 8 triangles over 6 points: the collider is a simple eight-sided hull and
        // not the piece's own mesh.
        EXPECT_EQ(p->meshCollider->indices().size(), 24u);
        EXPECT_FALSE(p->mesh->triangles().empty());
        EXPECT_EQ(p->paramBreakObFactory.paramMeshBreakOb.newVertices.size() % 2, 0u) << "fat: a back layer";
    }
}

TEST(BreakObManagerTest, PointBreakLeavesARemainderAndLaterBreaksMakeNoBackFaces) {
    BreakScene s(false, {4, 4, 0.2f}, 16);
    s.target->isNeedDelOb = false;
    s.target->countPowerBox = 2;
    s.target->lengthPowerBox = 1;
    s.target->typeBackWallOskol = TypeBackWall::thin;
    // Only the count is kept, since the break changes the wall's mesh and the old vertices are not
    // needed.
    const int before = s.WallMesh().vertexCount();
    s.manager->BreakObject(*s.wall, Vector3(10, 0, 0));
    const auto first = s.Pieces();
    ASSERT_FALSE(first.empty());
    for (BreakOb_std* p : first) {
        EXPECT_TRUE(DoubleSided(p->paramBreakObFactory.paramMeshBreakOb));
        EXPECT_LT(sg::Vector3::Distance(p->transform()->position(), {10, 0, 0}), 1e-5f);
    }
    // the remainder is the wall's own mesh now; it lost the taken vertices
    EXPECT_NE(s.WallMesh().vertexCount(), before);
    // The first break switches both back wall settings off on the target itself. That is what
    // makes the second round of pieces single-sided, so a target does not keep its original
    // settings after a point break.
    EXPECT_EQ(s.target->typeBackWallOskol, TypeBackWall::not_);
    EXPECT_EQ(s.target->typeBackWallStand, TypeBackWall::not_);
    EXPECT_TRUE(s.wall->GetComponent<sg::BoxCollider>()->isTrigger) << "only the slab variant touches it";

    // In the wall's space this hit is at (2.5, 2.5, 0): inside the half width of 4 but away from
    // the hole around the middle, so there are still vertices to take.
    s.manager->BreakObject(*s.wall, Vector3(12.5f, 2.5f, 0));
    const auto all = s.Pieces();
    ASSERT_GT(all.size(), first.size());
    // New pieces are appended to the manager's list, so those of the second break start at the old
    // size.
    for (std::size_t i = first.size(); i < all.size(); ++i)
        EXPECT_FALSE(DoubleSided(all[i]->paramBreakObFactory.paramMeshBreakOb));
}

// A point break of a wall turned about x, scaled (2, 2.5, 1.5) under a parent scaled 1.5: the box
// side of 1.5 world units is half a mesh unit (by the x scale, 3 in all), the spacing of the
// wall's front vertices, so the seven boxes of a count of 2 take exactly the vertex hit, its four
// neighbours on the front and the one behind it on the back. The remainder keeps every other
// vertex where it was, and the pieces hold each taken vertex at its own place in the world.
TEST(BreakObManagerTest, APointBreakOfAScaledTurnedObjectTakesWhatLiesAroundTheHitInWorldUnits) {
    BreakScene s(false, {4, 4, 0.2f}, 16);
    s.target->isNeedDelOb = false;
    s.target->countPowerBox = 2;
    s.target->lengthPowerBox = 1.5f;
    s.target->typeBackWallOskol = TypeBackWall::thin;
    sg::GameObject* parent = s.scene.CreateGameObject("Parent");
    parent->transform()->SetPosition({-3, 2, 5});
    parent->transform()->SetLocalScale({1.5f, 1.5f, 1.5f});
    s.wall->transform()->SetParent(parent->transform(), false);
    s.wall->transform()->SetLocalPosition({4, 1, 0});
    s.wall->transform()->SetLocalRotation(sg::Quaternion::Euler(30, 0, 0));
    s.wall->transform()->SetLocalScale({2, 2.5f, 1.5f});

    const std::vector<Vector3> original = s.WallMesh().vertices();
    const Vector3 at{1.0f, 1.5f, 0.2f};  // a vertex of the front face, in mesh units
    auto taken = [&](Vector3 v) {
        const Vector3 d = v - at;
        const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
        return (ax < 0.6f && ay < 1e-4f && az < 1e-4f) || (ay < 0.6f && ax < 1e-4f && az < 1e-4f) ||
               (ax < 1e-4f && ay < 1e-4f && std::fabs(d.z + 0.4f) < 1e-4f);
    };
    int expected = 0;
    for (const Vector3& v : original) expected += taken(v);
    ASSERT_EQ(expected, 6);
    std::vector<Vector3> takenWorld;
    for (const Vector3& v : original)
        if (taken(v)) takenWorld.push_back(s.wall->transform()->TransformPoint(v));

    s.manager->BreakObject(*s.wall, s.wall->transform()->TransformPoint(at));
    const auto pieces = s.Pieces();
    ASSERT_FALSE(pieces.empty());

    // the remainder: every vertex not taken is still there, unmoved; none of the taken ones is
    const std::vector<Vector3>& rest = s.WallMesh().vertices();
    auto holds = [&](Vector3 v) {
        for (const Vector3& r : rest)
            if (Vector3::Distance(r, v) < 1e-5f) return true;
        return false;
    };
    int kept = 0, lost = 0;
    for (const Vector3& v : original) {
        if (taken(v))
            lost += !holds(v);
        else
            kept += holds(v);
    }
    EXPECT_EQ(lost, 6) << "the taken vertices left the remainder";
    EXPECT_EQ(kept, static_cast<int>(original.size()) - 6);

    // the pieces together hold each taken vertex at its place in the world
    for (const Vector3& w : takenWorld) {
        bool found = false;
        for (BreakOb_std* p : pieces) {
            EXPECT_LT(Vector3::Distance(p->transform()->position(), s.wall->transform()->position()), 1e-4f);
            const sg::Transform* body = p->rigidbody->transform();
            for (const Vector3& v : p->mesh->vertices())
                found = found || Vector3::Distance(body->TransformPoint(v), w) < 1e-3f;
        }
        EXPECT_TRUE(found) << w.x << " " << w.y << " " << w.z;
    }
}

TEST(BreakObManagerTest, APointBreakThatMissesMakesNothingAndNoTargetMeansNoBreak) {
    BreakScene s;
    s.target->isNeedDelOb = false;
    // A copy and not a reference, so it still holds the old vertices when compared after the
    // break.
    const auto before = s.WallMesh().vertices();
    s.manager->BreakObject(*s.wall, Vector3(100, 0, 0));
    EXPECT_TRUE(s.Pieces().empty());
    EXPECT_EQ(s.WallMesh().vertices(), before);

    // An object without a BreakObTarget is left alone: the direct break does nothing and the
    // deferred one returns null, which a caller has to check for.
    sg::GameObject* plain = s.scene.CreateGameObject("Plain");
    s.manager->BreakObject(*plain, {});
    EXPECT_EQ(s.manager->BreakObject_LazyStart(*plain, {}), nullptr);

    // The same miss again, now with deletion on. Removing the wall depends on this flag alone and
    // not on whether pieces were made.
    s.target->isNeedDelOb = true;
    sg::Ref<sg::GameObject> wall(s.wall);
    s.manager->BreakObject(*s.wall, Vector3(100, 0, 0));
    s.Frames(1);
    EXPECT_FALSE(wall) << "destroyed even though no piece was made";
}

TEST(BreakObManagerTest, SlabVariantMakesTheRemainderSolidOnLayerTen) {
    BreakScene s(true, {4, 4, 0.2f}, 16);
    s.target->isNeedDelOb = false;
    // One box of 0.5 across in x, but a column that runs far beyond the wall's 8 units of height,
    // so the hit should cut a strip from top to bottom.
    s.target->countPowerBox = 1;
    s.target->lengthPowerBox = 0.5f;
    s.manager->BreakObject(*s.wall, Vector3(10, 0, 0));
    ASSERT_FALSE(s.Pieces().empty());
    EXPECT_FALSE(s.wall->GetComponent<sg::BoxCollider>()->isTrigger);
    EXPECT_EQ(s.wall->layer, 10);
    // the slab reaches 20 boxes up and down: the whole height of the wall's column x = 0 is taken
    // (outer vertices the remainder keeps are pulled at least 0.15 toward x = +-0.5)
    for (const Vector3& v : s.WallMesh().vertices()) EXPECT_FALSE(std::fabs(v.x) < 0.1f);
}

TEST(LazyBreakTest, PiecesStayHiddenUntilBothPreparationAndFinishHaveHappened) {
    // Both orders of the two events have to end in the same state, so each runs in a fresh scene
    // and the checks after the branch are shared.
    for (bool finishEarly : {true, false}) {
        SCOPED_TRACE(finishEarly ? "finish before preparation ends" : "finish after");
        BreakScene s(false, {4, 4, 0.2f}, 16);
        sg::Ref<sg::GameObject> wall(s.wall);
        auto handle = s.manager->BreakObject_LazyStart(*s.wall, Vector3(10, 0, 0));
        ASSERT_NE(handle, nullptr);
        EXPECT_FALSE(handle->isAllMeshRedy) << "a region of 129 boxes takes several frames";
        if (finishEarly) {
            // Finishing an unprepared handle is allowed: it is remembered, and the pieces are
            // shown once the rest of the work is done, here within one frame.
            s.manager->BreakObject_LazyFinish(handle);
            s.Frames(1);
            EXPECT_TRUE(handle->isAllMeshRedy) << "once finished, the rest runs without pauses";
        } else {
            int frames = 0;
            while (!handle->isAllMeshRedy && frames < 100) s.Frames(1), ++frames;
            EXPECT_GT(frames, 3);
            ASSERT_FALSE(handle->ListBreakOb.empty());
            for (const auto& p : handle->ListBreakOb) {
                // Prepared pieces wait far below the scene. They must stay kinematic there, or
                // they would fall while waiting.
                EXPECT_EQ(p->transform()->position(), Vector3(0, -1000, 0));
                EXPECT_TRUE(static_cast<BreakOb_std*>(p.get())->rigidbody->isKinematic);
            }
            EXPECT_TRUE(wall) << "nothing is revealed before the finish";
            s.manager->BreakObject_LazyFinish(handle);
        }
        for (const auto& p : handle->ListBreakOb) {
            EXPECT_LT(sg::Vector3::Distance(p->transform()->position(), {10, 0, 0}), 1e-5f);
            EXPECT_FALSE(static_cast<BreakOb_std*>(p.get())->rigidbody->isKinematic);
        }
        // A finished handle leaves the manager's list in both orders, so nothing goes on working
        // on it in later frames.
        EXPECT_TRUE(s.manager->handlesLazy.empty());
        s.Frames(1);
        EXPECT_FALSE(wall);
        s.manager->BreakObject_LazyFinish(handle);  // a closed handle: nothing happens
    }
}

// The object of a deferred break is destroyed while its pieces are prepared: the preparation
// stops there (it read the object's mesh and settings every step), its hidden pieces go back to
// their pool and its handle closes.
TEST(LazyBreakTest, AnObjectDestroyedWhileItsBreakIsPreparedEndsTheBreak) {
    BreakScene s(false, {4, 4, 0.2f}, 16);
    auto handle = s.manager->BreakObject_LazyStart(*s.wall, Vector3(10, 0, 0));
    ASSERT_NE(handle, nullptr);
    s.Frames(1);
    ASSERT_FALSE(handle->isAllMeshRedy);
    ASSERT_FALSE(handle->ListBreakOb.empty());
    s.engine.Destroy(s.wall);
    s.Frames(5);
    EXPECT_TRUE(s.manager->handlesLazy.empty()) << "the handle of a break of a destroyed object stays open";
    EXPECT_FALSE(handle->isAllMeshRedy);
    for (BreakOb_std* p : s.Pieces()) EXPECT_FALSE(p->gameObject()->activeSelf()) << "a prepared piece was left hidden";
    s.manager->BreakObject_LazyFinish(handle);  // closed: nothing happens
}

// A deferred break with nothing to prepare (the object has no mesh) closes its handle at once.
TEST(LazyBreakTest, APreparationThatEndsEarlyClosesItsHandle) {
    BreakScene s;
    sg::GameObject* bare = s.scene.CreateGameObject("Bare");
    bare->AddComponent<BreakObTarget>();
    auto handle = s.manager->BreakObject_LazyStart(*bare, {});
    ASSERT_NE(handle, nullptr);
    s.Frames(1);
    EXPECT_TRUE(s.manager->handlesLazy.empty()) << "the handle stays open for ever";
}

// A piece handed out again by the pool is listed once.
TEST(BreakObManagerTest, PiecesReusedFromThePoolAreListedOnce) {
    BreakScene s(false, {1.5f, 0.75f, 0.75f}, 4);
    s.target->typeBreakOb = TypeBreakOb::all;
    s.target->isNeedDelOb = false;
    s.manager->BreakObject(*s.wall, {});
    s.Frames(1);
    const std::size_t made = s.Pieces().size();
    ASSERT_GT(made, 0u);
    for (int round = 0; round < 3; ++round) {
        for (BreakOb_std* p : s.Pieces()) p->Dispose();
        s.manager->BreakObject(*s.wall, {});
        s.Frames(1);
    }
    EXPECT_EQ(s.manager->ListActivBreakOb.size(), made);
}

// A break type other than part or all is refused by name and breaks nothing.
TEST(BreakObManagerTest, AnUnknownBreakTypeIsRefusedAndBreaksNothing) {
    BreakScene s;
    s.target->typeBreakOb = static_cast<TypeBreakOb>(5);
    sg::LogCapture log;
    sg::Ref<sg::GameObject> wall(s.wall);
    s.manager->BreakObject(*s.wall, {10, 0, 0});
    EXPECT_EQ(s.manager->BreakObject_LazyStart(*s.wall, {10, 0, 0}), nullptr);
    s.Frames(2);
    EXPECT_TRUE(wall) << "the object was destroyed";
    EXPECT_TRUE(s.manager->ListActivBreakOb.empty());
    EXPECT_TRUE(log.Contains(sg::LogLevel::Error, "Wall has the break type 5, neither part (0) nor all (10)"));
}

// Two deferred breaks of two walls at once, the second finished first: each is revealed when its
// own preparation and finish have both happened, the other staying hidden meanwhile, and each
// ends as its target says (the first wall stands as a remainder, the second is destroyed).
TEST(LazyBreakTest, TwoDeferredBreaksAtOnceEndEachOnItsOwn) {
    BreakScene s(false, {4, 4, 0.2f}, 16);
    s.target->isNeedDelOb = false;
    sg::GameObject* second = s.engine.Instantiate(*s.wall);
    second->transform()->SetPosition({-10, 0, 0});
    second->GetComponent<BreakObTarget>()->isNeedDelOb = true;
    sg::Ref<sg::GameObject> first(s.wall), other(second);
    const int firstVertices = s.WallMesh().vertexCount();

    auto h1 = s.manager->BreakObject_LazyStart(*s.wall, Vector3(10, 0, 0));
    auto h2 = s.manager->BreakObject_LazyStart(*second, Vector3(-10, 0, 0));
    ASSERT_TRUE(h1 && h2);
    EXPECT_EQ(s.manager->handlesLazy.size(), 2u);
    s.Frames(1);
    s.manager->BreakObject_LazyFinish(h2);
    int frames = 0;
    while (!h2->isAllMeshRedy && frames < 100) s.Frames(1), ++frames;
    ASSERT_TRUE(h2->isAllMeshRedy);
    s.Frames(1);
    EXPECT_FALSE(other) << "the second is destroyed once revealed";
    ASSERT_FALSE(h2->ListBreakOb.empty());
    for (const auto& p : h2->ListBreakOb) {
        EXPECT_LT(Vector3::Distance(p->transform()->position(), {-10, 0, 0}), 1e-5f);
        EXPECT_FALSE(static_cast<BreakOb_std*>(p.get())->rigidbody->isKinematic);
    }
    EXPECT_TRUE(first);
    EXPECT_EQ(s.WallMesh().vertexCount(), firstVertices) << "the first is not revealed yet";
    for (const auto& p : h1->ListBreakOb) EXPECT_EQ(p->transform()->position(), Vector3(0, -1000, 0));
    ASSERT_EQ(s.manager->handlesLazy.size(), 1u);
    EXPECT_EQ(s.manager->handlesLazy[0], h1);

    while (!h1->isAllMeshRedy && frames < 200) s.Frames(1), ++frames;
    ASSERT_TRUE(h1->isAllMeshRedy);
    EXPECT_EQ(s.WallMesh().vertexCount(), firstVertices) << "prepared, but not finished";
    s.manager->BreakObject_LazyFinish(h1);
    EXPECT_TRUE(s.manager->handlesLazy.empty());
    ASSERT_FALSE(h1->ListBreakOb.empty());
    for (const auto& p : h1->ListBreakOb) {
        EXPECT_LT(Vector3::Distance(p->transform()->position(), {10, 0, 0}), 1e-5f);
        EXPECT_FALSE(static_cast<BreakOb_std*>(p.get())->rigidbody->isKinematic);
    }
    s.Frames(1);
    EXPECT_TRUE(first) << "the first stands as its remainder";
    EXPECT_NE(s.WallMesh().vertexCount(), firstVertices);
}

TEST(BreakPieceTest, GoZPiecesFlyForwardOnlyWhenShownAtOnceAndDisposeReturnsToThePool) {
    BreakScene s(false, {1.5f, 0.75f, 0.75f}, 4, true);
    s.target->typeBreakOb = TypeBreakOb::all;
    s.manager->BreakObject(*s.wall, {});
    s.Frames(1);
    ASSERT_FALSE(s.Pieces().empty());
    // Gravity does not act along z, so a forward speed above 1 can only come from the push a goZ
    // piece gives itself.
    for (BreakOb_std* p : s.Pieces()) EXPECT_GT(p->rigidbody->velocity().z, 1);
    // The pointer is taken once and kept, as the checks below look at this same piece after it has
    // been disposed of.
    BreakOb_std* p = s.Pieces()[0];
    p->Dispose();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // The mesh is emptied on return, so the next use of the piece does not start with old
    // geometry.
    EXPECT_EQ(p->mesh->vertexCount(), 0);
    EXPECT_EQ(p->pool, nullptr);

    BreakScene d(false, {1.5f, 0.75f, 0.75f}, 4, true);
    d.target->typeBreakOb = TypeBreakOb::all;
    // The same wall and the same kind of piece, but through the deferred path: the pieces are
    // released without the forward push, so their z speed stays near zero.
    auto handle = d.manager->BreakObject_LazyStart(*d.wall, {});
    d.Frames(3);
    d.manager->BreakObject_LazyFinish(handle);
    d.Frames(1);
    for (BreakOb_std* q : d.Pieces()) EXPECT_LT(std::fabs(q->rigidbody->velocity().z), 1e-3f);
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The region of a point break: a diamond of 129 boxes for a count of 5, each visited once; the
// slab variant reaches 20 boxes up, down and to either side.
class RegionProbe : public BreakObManager_ZY {
public:
    using BreakObManager::RegionOrder;
};
// The using declaration makes RegionOrder callable from the test; the probes add no behaviour of
// their own.
class DiamondProbe : public BreakObManager {
public:
    using BreakObManager::RegionOrder;
};

TEST(BreakRegionTest, DiamondAndSlabVisitEachBoxOnce) {
    DiamondProbe diamond;
    const auto d = diamond.RegionOrder(5);
    std::set<std::array<int, 3>> seen(d.begin(), d.end());
    // By layers of the first coordinate: the middle one has 41 boxes, and those at distance 1 to 4
    // have 25, 13, 5 and 1 on each side, so 41 + 2 x 44 = 129.
    EXPECT_EQ(d.size(), 129u);
    EXPECT_EQ(seen.size(), d.size());
    for (const auto& b : d) EXPECT_LE(std::abs(b[0]) + std::abs(b[1]) + std::abs(b[2]), 4);
    // The box that was hit comes first, so the work starts at the point of impact.
    EXPECT_EQ(d.front(), (std::array<int, 3>{0, 0, 0}));

    RegionProbe slab;
    const auto z = slab.RegionOrder(2);
    std::set<std::array<int, 3>> slabSeen(z.begin(), z.end());
    // A count of 2 gives 2 x 1 + 1 = 3 layers. Along the other two axes the reach is 20 counting
    // the hit box itself, so 2 x 19 + 1 = 39 each way.
    EXPECT_EQ(z.size(), 3u * 39u * 39u);
    EXPECT_EQ(slabSeen.size(), z.size());
}

}  // namespace
}  // namespace sg::test
