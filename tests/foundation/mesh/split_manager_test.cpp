/*
 * Checks the splitting services on a cube that spans -1 to 1 on each axis in its own coordinates.
 * Each test builds a fresh scene, calls a cut or a bump, and reads the extents, sub-meshes,
 * materials and colliders of the objects it touched. Where a mesh should stay as it is, its
 * vertices are copied or counted before the call and compared afterwards. Bumps and key presses
 * take effect over frames, so those tests advance the engine before they look.
 */
#include "foundation/mesh/split_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine_error.h"
#include "engine/di/object_context.h"

#include "split_fixture.h"

namespace sg::test {
namespace {

using namespace Foundation;
using K = KordinataSplit;

// An empty list gives 1e9, which fails the range checks here instead of passing as a plausible
// height.
float MinOn(const std::vector<Vector3>& v, K axis) {
    float m = 1e9f;
    for (const Vector3& p : v) m = std::min(m, AxisOf(p, axis));
    return m;
}
float MaxOn(const std::vector<Vector3>& v, K axis) {
    float m = -1e9f;
    for (const Vector3& p : v) m = std::max(m, AxisOf(p, axis));
    return m;
}

TEST(SplitManagerTest, CatInTwoGivesThePieceTheTopAndTheTargetTheBottomBothCappedWithColliders) {
    SplitScene s;
    sg::GameObject* piece = s.split->Cat_2part(*s.target, K::YYY, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_TRUE(piece->activeSelf());
    EXPECT_EQ(piece->transform()->parent(), nullptr);
    // The piece stands at the block's position, so the two halves still fit together and only
    // their vertices tell them apart.
    EXPECT_LT(sg::Vector3::Distance(piece->transform()->position(), {3, 1, 0}), 1e-5f);
    const sg::Mesh& top = s.MeshOf(piece);
    const sg::Mesh& bottom = s.MeshOf(s.block);
    EXPECT_NEAR(MinOn(top.vertices(), K::YYY), 0, 1e-6f);
    EXPECT_NEAR(MaxOn(top.vertices(), K::YYY), 1, 1e-6f);
    EXPECT_NEAR(MinOn(bottom.vertices(), K::YYY), -1, 1e-6f);
    EXPECT_NEAR(MaxOn(bottom.vertices(), K::YYY), 0, 1e-6f);
    for (sg::GameObject* go : {piece, s.block}) {
        const sg::Mesh& m = s.MeshOf(go);
        // The cube has one sub-mesh, so the cut's cap is sub-mesh 1 and is drawn with material 1,
        // the target's cut material.
        ASSERT_EQ(m.subMeshCount(), 2);
        EXPECT_GT(m.GetSubMesh(1).indexCount, 0) << "the cap";
        const auto& mats = go->GetComponent<sg::MeshRenderer>()->sharedMaterials();
        ASSERT_EQ(mats.size(), 2u);
        EXPECT_EQ(mats[0], Mat("color:#FF0000"));
        EXPECT_EQ(mats[1], Mat("color:#00FF00"));
        EXPECT_EQ(s.ColliderOf(go)->indices().size(), m.triangles().size());
        EXPECT_EQ(s.ColliderOf(go)->vertices().size(), m.vertices().size());
    }
}

// A split target binds itself in its context: a second one in the same context is refused with a
// message, and the first still cuts. A second target with a context of its own, turned and off
// the origin, cuts alone: its piece stands where it stands, turned as it is, and takes its cut
// material; the first target's mesh is left as it was.
TEST(SplitManagerTest, ASecondTargetNeedsAContextOfItsOwnAndThenCutsAlone) {
    SplitScene s;
    // Counted before the second target is attempted, so the later comparison covers both the
    // refused target and the cut of the other object.
    const std::size_t firstVertices = s.MeshOf(s.block).vertices().size();
    try {
        sg::Engine::Construction batch(s.engine);
        MeshObject(s.scene, "SameContext", Cube(2, 1))->AddComponent<SplitTarget>();
        batch.Finish();
        // ADD_FAILURE records the failure without throwing an EngineError, so the catch below does
        // not swallow it.
        ADD_FAILURE() << "a second target in one context was accepted";
    } catch (const sg::EngineError& e) {
        EXPECT_NE(std::string(e.what()).find("bound twice in one context"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ISplitTarget"), std::string::npos) << e.what();
    }

    SplitTarget* second = nullptr;
    sg::GameObject* other = nullptr;
    {
        sg::Engine::Construction batch(s.engine);
        other = MeshObject(s.scene, "Other", Cube(3, 1));
        other->transform()->SetPosition({-4, 2, 1.5f});
        other->transform()->SetRotation(sg::Quaternion::Euler(0, 90, 30));
        // The context is added before the target, so the target has one of its own to bind in when
        // the batch finishes.
        other->AddComponent<sg::ObjectContext>();
        second = other->AddComponent<SplitTarget>();
        second->MaterialSplit = "color:#FFFF00";
        batch.Finish();
    }
    sg::GameObject* piece = s.split->Cat_2part(*second, K::YYY, 0.25f);
    ASSERT_NE(piece, nullptr);
    EXPECT_LT(sg::Vector3::Distance(piece->transform()->position(), {-4, 2, 1.5f}), 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value. 0.9999 allows
    // a difference of about 1.6 degrees.
    EXPECT_GT(std::fabs(sg::Quaternion::Dot(piece->transform()->rotation(), other->transform()->rotation())),
              0.9999f);
    EXPECT_NEAR(MinOn(s.MeshOf(piece).vertices(), K::YYY), 0.25f, 1e-5f) << "local heights";
    EXPECT_NEAR(MaxOn(s.MeshOf(other).vertices(), K::YYY), 0.25f, 1e-5f);
    EXPECT_EQ(piece->GetComponent<sg::MeshRenderer>()->sharedMaterials().back(), Mat("color:#FFFF00"));
    EXPECT_EQ(s.MeshOf(s.block).vertices().size(), firstVertices) << "the first target is not cut";

    // Cutting the first target last shows that neither the refusal nor the other cut disturbed its
    // binding or its material.
    sg::GameObject* firstPiece = s.split->Cat_2part(*s.target, K::YYY, 0);
    ASSERT_NE(firstPiece, nullptr);
    EXPECT_EQ(firstPiece->GetComponent<sg::MeshRenderer>()->sharedMaterials().back(), Mat("color:#00FF00"));
    EXPECT_NEAR(MaxOn(s.MeshOf(s.block).vertices(), K::YYY), 0, 1e-5f);
}

TEST(SplitManagerTest, CutMaterialByDistanceFromTheCentre) {
    SplitScene s;
    struct Case {
        bool center;
        float value;
        const char* expected;
    };
    // With the centre material on, 0.05 on either side of 0 takes it and 0.1 already does not.
    // With it off, even a cut at 0 takes the ordinary one.
    for (const Case& c : {Case{true, 0.05f, "color:#0000FF"}, Case{true, -0.05f, "color:#0000FF"},
                          Case{true, 0.1f, "color:#00FF00"}, Case{true, -0.1f, "color:#00FF00"},
                          Case{false, 0, "color:#00FF00"}}) {
        s.target->isCenter_otherMat = c.center;
        EXPECT_EQ(s.target->Get_MaterialSplit(c.value), Mat(c.expected)) << c.value;
    }
}

// A cut material name that is no material (a misspelling) is refused by name; no name means no
// cut material.
TEST(SplitManagerTest, AMisspeltCutMaterialIsRefusedByName) {
    SplitScene s;
    // With the centre material off, the lookup has to use MaterialSplit, the name under test.
    s.target->isCenter_otherMat = false;
    s.target->MaterialSplit = "colour:#00FF00";
    try {
        s.target->Get_MaterialSplit(0.5f);
        ADD_FAILURE() << "no error for an unknown cut material";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("no material named 'colour:#00FF00'"), std::string::npos) << e.what();
    }
    s.target->MaterialSplit.clear();
    EXPECT_EQ(s.target->Get_MaterialSplit(0.5f), nullptr);
}

TEST(SplitManagerTest, CrushOnePieceFlattensTheRimToHeightZeroAndLeavesTheTarget) {
    SplitScene s;
    const auto before = s.MeshOf(s.block).vertices();
    // The plane at 1.5 misses the cube, which ends at 1: the result is null and the target's mesh
    // is untouched.
    EXPECT_EQ(s.split->Crush_1piece(*s.target, K::XXX, 1.5f), nullptr);
    sg::GameObject* piece = s.split->Crush_1piece(*s.target, K::XXX, 0.3f);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(s.MeshOf(s.block).vertices(), before);
    const sg::Mesh& m = s.MeshOf(piece);
    ASSERT_EQ(m.subMeshCount(), 2);
    const auto rim = m.GetSubMesh(1);
    ASSERT_GT(rim.indexCount, 0);
    // Without this count the height check would also pass if no vertex lay on the cut. The block's
    // own vertices are at -1, -0.5, 0, 0.5 and 1, so those at 0.3 were made by the cut.
    int onCut = 0;
    for (const Vector3& p : m.vertices()) {
        EXPECT_GT(p.x, 0.3f - 1e-5f);
        if (std::fabs(p.x - 0.3f) < 1e-5f) {
            EXPECT_EQ(p.y, 0) << "a rim vertex keeps its height";
            ++onCut;
        }
    }
    EXPECT_GT(onCut, 0);
}

TEST(SplitManagerTest, CrushTwoPiecesCutsAnOpenSlabWithATallThinCollider) {
    SplitScene s;
    sg::GameObject* slab = s.split->Crush_2piece(*s.target, K::XXX, -0.4f, 0.2f);
    const sg::Mesh& m = s.MeshOf(slab);
    EXPECT_EQ(m.subMeshCount(), 1) << "no caps";
    EXPECT_NEAR(MinOn(m.vertices(), K::XXX), -0.4f, 1e-5f);
    EXPECT_NEAR(MaxOn(m.vertices(), K::XXX), 0.2f, 1e-5f);
    // The collider is shaped apart from the visible slab: where the cube reaches 1, it reaches 5
    // in height and 0.8 in depth.
    const auto& col = s.ColliderOf(slab)->vertices();
    EXPECT_NEAR(MaxOn(col, K::YYY), 5, 1e-5f);
    EXPECT_NEAR(MaxOn(col, K::ZZZ), 0.8f, 1e-5f);
    EXPECT_EQ(slab->GetComponent<sg::MeshRenderer>()->sharedMaterials().size(), 1u);

    // With the bounds the wrong way round nothing lies between them; an object still comes back,
    // with an empty mesh.
    sg::GameObject* empty = s.split->Crush_2piece(*s.target, K::XXX, 0.5f, -0.5f);
    EXPECT_TRUE(s.MeshOf(empty).triangles().empty());
}

TEST(SplitManagerTest, CrushMainTrimsTheTargetUnlessThePlaneIsAboveIt) {
    SplitScene s;
    const auto before = s.MeshOf(s.block).vertices();
    EXPECT_FALSE(s.split->Crush_3pieceMain(*s.target, K::ZZZ, 1.01f));
    EXPECT_EQ(s.MeshOf(s.block).vertices(), before);
    EXPECT_TRUE(s.split->Crush_3pieceMain(*s.target, K::ZZZ, 0.5f));
    const sg::Mesh& m = s.MeshOf(s.block);
    EXPECT_NEAR(MaxOn(m.vertices(), K::ZZZ), 0.5f, 1e-5f);
    EXPECT_EQ(m.subMeshCount(), 2);
    EXPECT_EQ(s.ColliderOf(s.block)->indices().size(), m.triangles().size());
}

// A plane exactly at the top of the mesh is not above it: the squash and the trim still cut; just
// above the top they do nothing.
TEST(SplitManagerTest, APlaneAtTheTopStillCutsOneJustAboveDoesNot) {
    for (float value : {1.0f, 1.001f}) {
        SCOPED_TRACE(value);
        // A new scene for each value, because the trim changes the target. The squash before it
        // leaves the target alone, so both calls see the full cube.
        SplitScene s;
        const bool cuts = value <= 1.0f;
        EXPECT_EQ(s.split->Crush_1piece(*s.target, K::XXX, value) != nullptr, cuts);
        EXPECT_EQ(s.split->Crush_3pieceMain(*s.target, K::ZZZ, value), cuts);
    }
}

TEST(EarthquakeTest, ColumnCopyTakesWholeTrianglesInsideTheSquare) {
    SplitScene s;
    sg::GameObject* copy = MeshObject(s.scene, "Copy", Cube(1, 1));
    // The point is in the block's own coordinates, although the block stands at (3, 1, 0). The
    // square runs from -0.1 to 1.1 on x and z; with vertices every 0.5, whole triangles between 0
    // and 1 fit inside.
    s.quake->NewMesh(*s.block, *copy, Vector3(0.5f, 0, 0.5f), 0.6f);
    const sg::Mesh& m = s.MeshOf(copy);
    ASSERT_FALSE(m.triangles().empty());
    for (const Vector3& p : m.vertices()) EXPECT_TRUE(p.x > -0.1f && p.x < 1.1f && p.z > -0.1f && p.z < 1.1f);
    EXPECT_EQ(s.ColliderOf(copy)->indices().size(), m.triangles().size());
}

TEST(EarthquakeTest, BumpRisesByTheCurveOfTheDistanceAndSettlesBack) {
    // 8 subdivisions put vertices every 0.25, including one exactly on the centre axis of the top
    // and of the bottom face.
    SplitScene s(8);
    const auto base = s.MeshOf(s.block).vertices();
    // weight 1 at the centre falling to 0 at the width
    s.quake->NewMesh_Anim(*s.block, Vector3(0, 0, 0), 1.0f, 2.0f, 1.0f, sg::Curve::Linear(0, 1));
    std::vector<float> rise(base.size(), 0);
    // 80 frames are about 1.33 s, long enough for the bump to rise and settle.
    for (int f = 0; f < 80; ++f) {
        s.Frames(1);
        const auto& now = s.MeshOf(s.block).vertices();
        ASSERT_EQ(now.size(), base.size());
        for (std::size_t i = 0; i < base.size(); ++i) {
            EXPECT_EQ(now[i].x, base[i].x);
            // Keeps each vertex's highest rise, since the bump is back at its start by the end of
            // the loop.
            rise[i] = std::max(rise[i], now[i].y - base[i].y);
        }
    }
    const auto& after = s.MeshOf(s.block).vertices();
    for (std::size_t i = 0; i < base.size(); ++i) {
        EXPECT_NEAR(after[i].y, base[i].y, 1e-6f) << i;
        // Distance is measured on x and z only, so a top and a bottom vertex on the same vertical
        // line have the same weight.
        const float d = std::sqrt(base[i].x * base[i].x + base[i].z * base[i].z);
        if (d >= 1) {
            EXPECT_EQ(rise[i], 0) << "a vertex of weight 0 moved";
        }
        if (d == 0) {
            // The tolerance is wide because the heights are sampled once a frame and the exact
            // peak may fall between two samples.
            EXPECT_NEAR(rise[i], 2, 0.05f) << "the centre rises by the height";
        }
    }
    EXPECT_EQ(s.ColliderOf(s.block)->vertices(), after) << "the collider follows";
}

TEST(EarthquakeTest, ANewBumpKillsTheRunningOneWhereItIs) {
    SplitScene s(4);
    sg::GameObject* other = MeshObject(s.scene, "Other", Cube(4, 1));
    // The width of 2 exceeds the farthest horizontal distance on the cube, about 1.41, and the
    // curve is constant, so the whole cube rises.
    s.quake->NewMesh_Anim(*s.block, Vector3(0, 0, 0), 2.0f, 1.0f, 1.0f, sg::Curve::Constant(1));
    s.Frames(10);
    // A copy, not a reference: it must keep the heights of this moment. The check below makes sure
    // the bump was caught while raised.
    const auto held = s.MeshOf(s.block).vertices();
    ASSERT_GT(MaxOn(held, K::YYY), 1.1f);
    const auto base = s.MeshOf(other).vertices();
    s.quake->NewMesh_Anim(*other, Vector3(0, 0, 0), 2.0f, 1.0f, 1.0f, sg::Curve::Constant(1));
    s.Frames(10);
    EXPECT_GT(MaxOn(s.MeshOf(other).vertices(), K::YYY), 1.1f) << "the second bump rises";
    EXPECT_EQ(s.MeshOf(s.block).vertices(), held);
    // Together with the 10 frames before, the second bump gets 80 and settles, while the first
    // block stays frozen at its raised height.
    s.Frames(70);
    EXPECT_EQ(s.MeshOf(s.block).vertices(), held);
    const auto& settled = s.MeshOf(other).vertices();
    ASSERT_EQ(settled.size(), base.size());
    for (std::size_t i = 0; i < base.size(); ++i)
        EXPECT_LT(Vector3::Distance(settled[i], base[i]), 1e-5f) << "the second settles back, vertex " << i;
}

TEST(SplitKeysTest, NCutsAtZeroAndMAtTwoTenths) {
    SplitScene s;
    s.block->AddComponent<TEST111>();
    s.Frames(2);
    // Frames without a key press leave the mesh whole, so the cuts below come from the keys.
    EXPECT_NEAR(MaxOn(s.MeshOf(s.block).vertices(), K::YYY), 1, 1e-6f);
    s.pointer->TapKey("M");
    s.Frames(3);
    EXPECT_NEAR(MaxOn(s.MeshOf(s.block).vertices(), K::YYY), 0.2f, 1e-6f);
    s.pointer->TapKey("N");
    s.Frames(3);
    EXPECT_NEAR(MaxOn(s.MeshOf(s.block).vertices(), K::YYY), 0, 1e-6f);
    // The second plane drops the first cap, which lies at 0.2, but its sub-mesh still counts: one
    // original and two caps.
    EXPECT_EQ(s.MeshOf(s.block).subMeshCount(), 3) << "one cap per cut";
}

}  // namespace
}  // namespace sg::test
