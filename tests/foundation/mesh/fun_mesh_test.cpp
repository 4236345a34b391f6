#include "foundation/mesh/fun_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mesh_fixtures.h"

namespace sg::test {
namespace {

using namespace Foundation;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

Vector3 FaceNormal(const SplitMeshInfo& info, std::size_t first) {
    const Vector3 a = info.vertices[static_cast<std::size_t>(info.triangles[first])];
    const Vector3 b = info.vertices[static_cast<std::size_t>(info.triangles[first + 1])];
    const Vector3 c = info.vertices[static_cast<std::size_t>(info.triangles[first + 2])];
    return Vector3::Cross(b - a, c - a);
}

// Descriptors cover the index list one after another and every index names a vertex.
void ExpectConsistent(const SplitMeshInfo& info) {
    ASSERT_EQ(info.uv.size(), info.vertices.size());
    ASSERT_EQ(info.triangles.size() % 3, 0u);
    int start = 0;
    for (const auto& d : info.subMesh) {
        EXPECT_EQ(d.indexStart, start);
        EXPECT_EQ(d.indexCount % 3, 0);
        start += d.indexCount;
    }
    EXPECT_EQ(start, static_cast<int>(info.triangles.size()));
    for (int i : info.triangles) ASSERT_TRUE(i >= 0 && i < static_cast<int>(info.vertices.size())) << i;
    // the engine accepts the result as it stands
    EXPECT_NO_THROW(ToMesh(info));
}

// One triangle pointing down through y = 0 (A below, B and C above), and a second one sharing the
// edge A-B in another sub-mesh: the shared crossing gets one vertex.
SplitMeshInfo TwoTriangles() {
    SplitMeshInfo info;
    info.vertices = {{0, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {2, -1, 0}};
    info.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    info.triangles = {0, 1, 2, 0, 3, 1};
    info.subMesh = {sg::SubMeshDescriptor(0, 3), sg::SubMeshDescriptor(3, 3)};
    return info;
}

TEST(PlaneCutTest, KeepsTheLowerSideWithExactCrossingsAndTheDroppedEndsUV) {
    SplitMeshInfo info = TwoTriangles();
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 0, false);
    // kept vertices first (A, D), then one vertex per crossing edge in order: A-B, A-C, D-B
    ASSERT_EQ(info.vertices.size(), 5u);
    ExpectNear(info.vertices[0], {0, -1, 0});
    ExpectNear(info.vertices[1], {2, -1, 0});
    ExpectNear(info.vertices[2], {0.5f, 0, 0});
    ExpectNear(info.vertices[3], {-0.5f, 0, 0});
    ExpectNear(info.vertices[4], {1.5f, 0, 0});
    EXPECT_EQ(info.uv, (std::vector<Vector2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {1, 0}}));
    // sub-mesh 0: a 1-0-0 triangle; sub-mesh 1: the 1-1-0 triangle (0, 3, 1) becomes two
    EXPECT_EQ(info.triangles, (std::vector<int>{0, 2, 3, 0, 1, 2, 1, 4, 2}));
    EXPECT_EQ(info.subMesh[0].indexCount, 3);
    EXPECT_EQ(info.subMesh[1].indexStart, 3);
    EXPECT_EQ(info.subMesh[1].indexCount, 6);
    EXPECT_EQ(info.HOLE_trianglesOld_1_0_0, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(info.HOLE_trianglesOld_1_1_0, (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(info.HOLE_dic_granOld_newN.size(), 3u);
    EXPECT_EQ(info.HOLE_dic_granOld_newN.Find({0, 1}), 2);
    ExpectConsistent(info);
    for (std::size_t t = 0; t < info.triangles.size(); t += 3) EXPECT_GT(FaceNormal(info, t).z, 0) << t;
}

TEST(PlaneCutTest, CapIsAFanAboutTheCutsBoxCentreWithFlatUVs) {
    SplitMeshInfo info = TwoTriangles();
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 0, false);
    Fun_Mesh::Fill_hole(info, KordinataSplit::YYY);
    // centre of the box of the cut vertices (x from -0.5 to 1.5), then one copy per edge
    ASSERT_EQ(info.vertices.size(), 9u);
    ExpectNear(info.vertices[5], {0.5f, 0, 0});
    EXPECT_EQ(info.uv[5], Vector2(0.5f, 0.5f));
    ExpectNear(info.vertices[6], info.vertices[2]);
    // a Y cut maps x to u and z to v; z spans nothing, so v is 0
    EXPECT_EQ(info.uv[6], Vector2(0.5f, 0));
    EXPECT_EQ(info.uv[7], Vector2(0, 0));
    EXPECT_EQ(info.uv[8], Vector2(1, 0));
    ASSERT_EQ(info.subMesh.size(), 3u);
    EXPECT_EQ(info.subMesh[2].indexStart, 9);
    EXPECT_EQ(info.subMesh[2].indexCount, 6);
    // (c(A,B), centre, c(A,C)) for the 1-0-0 triangle; (c(B,C), centre, c(A,C)) for the 1-1-0 one
    EXPECT_EQ(std::vector<int>(info.triangles.begin() + 9, info.triangles.end()),
              (std::vector<int>{6, 5, 7, 8, 5, 6}));
    EXPECT_TRUE(info.HOLE_dic_granOld_newN.empty());
    EXPECT_TRUE(info.HOLE_trianglesOld_1_0_0.empty());
    ExpectConsistent(info);
}

TEST(PlaneCutTest, SquashedRimGoesIntoItsOwnSubMeshWithCopiedVertices) {
    SplitMeshInfo info = TwoTriangles();
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 0, false);
    Fun_Mesh::Crush_hole(info, KordinataSplit::YYY, -0.5f);
    ExpectNear(info.vertices[4], {1.5f, -0.5f, 0});
    ExpectNear(info.vertices[0], {0, -1, 0});  // old vertices stay
    Fun_Mesh::CreatNewSub_from_CrushHole(info, KordinataSplit::YYY);
    // no whole triangle was kept: both sub-meshes empty, the cut triangles in a third one
    ASSERT_EQ(info.subMesh.size(), 3u);
    EXPECT_EQ(info.subMesh[0].indexCount, 0);
    EXPECT_EQ(info.subMesh[1].indexCount, 0);
    EXPECT_EQ(info.subMesh[2].indexCount, 9);
    // R = 0 2 3 | 0 1 2 1 4 2: each vertex copied at its first use
    EXPECT_EQ(info.triangles, (std::vector<int>{5, 6, 7, 5, 8, 6, 8, 9, 6}));
    ExpectNear(info.vertices[9], {1.5f, -0.5f, 0});
    // box x -0.5..2, y -1..-0.5: a Y cut maps x to u and z to v
    EXPECT_EQ(info.uv[8], Vector2(1, 0));
    EXPECT_NEAR(info.uv[5].x, 0.2f, 1e-6f);
    ExpectConsistent(info);
}

TEST(PlaneCutTest, PlanesBesideTheMeshAndVerticesOnThePlane) {
    {  // the whole mesh on the kept side: content unchanged
        SplitMeshInfo info = Cube(2, 3);
        const SplitMeshInfo before = info;
        Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::XXX, -5, true);
        EXPECT_EQ(info.vertices.size(), before.vertices.size());
        EXPECT_EQ(info.triangles, before.triangles);
        Fun_Mesh::Fill_hole(info, KordinataSplit::XXX);
        EXPECT_EQ(info.subMesh.size(), 4u);
        EXPECT_EQ(info.subMesh[3].indexCount, 0);
    }
    {  // the whole mesh dropped: every sub-mesh empty, and the cap adds an empty sub-mesh and no vertex
        SplitMeshInfo info = Cube(2, 3);
        Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 5, true);
        EXPECT_TRUE(info.vertices.empty());
        Fun_Mesh::Fill_hole(info, KordinataSplit::YYY);
        EXPECT_TRUE(info.vertices.empty());
        EXPECT_TRUE(info.uv.empty());
        ASSERT_EQ(info.subMesh.size(), 4u);
        for (const auto& d : info.subMesh) EXPECT_EQ(d.indexCount, 0);
        ExpectConsistent(info);
        sg::Mesh mesh;
        EXPECT_NO_THROW(Fun_Mesh::Creat_mesh(info, mesh));
        EXPECT_EQ(mesh.subMeshCount(), 4);
    }
    {  // a vertex exactly on the plane is dropped; the edge to it makes a vertex at its place
        SplitMeshInfo info = TwoTriangles();
        Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 1, false);
        ASSERT_EQ(info.vertices.size(), 5u);  // A, D, then the edges A-B, A-C and D-B
        ExpectNear(info.vertices[2], {1, 1, 0});
        ExpectNear(info.vertices[4], {1, 1, 0});
        ExpectConsistent(info);
    }
}

// The kept region of a plane cut is a box of ±1000 on the other axes. A vertex exactly on such a
// side is dropped although it lies on the kept side of the plane; its edge from a kept vertex
// does not cross the plane (both ends have the same coordinate on the cut axis), and the vertex
// made on it stands at the kept end instead of at 0 / 0.
TEST(PlaneCutTest, AnEdgeToAVertexOnASideOfTheBoxCutsAtItsKeptEnd) {
    SplitMeshInfo info;
    info.vertices = {{0.25f, 0, 0}, {0.25f, 0, 1000}, {0.5f, 0.5f, 0}, {3, 0, 0}};
    info.uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    info.triangles = {0, 1, 2, 0, 2, 3};
    info.subMesh = {sg::SubMeshDescriptor(0, 6)};
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::XXX, 1, false);
    ExpectConsistent(info);
    // kept: A and C; then the edges A-B and C-B to the vertex on the side, A-D and C-D across the plane
    ASSERT_EQ(info.vertices.size(), 2u + 4u);
    for (const Vector3& v : info.vertices)
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    ExpectNear(info.vertices[0], {0.25f, 0, 0});
    ExpectNear(info.vertices[1], {0.5f, 0.5f, 0});
    ExpectNear(info.vertices[2], {0.25f, 0, 0});  // A-B: at A
    EXPECT_EQ(info.uv[2], Vector2(1, 0)) << "the UV of the dropped end";
    // an edge that does cross the plane still cuts at the crossing
    bool crossing = false;
    for (std::size_t i = 2; i < info.vertices.size(); ++i)
        crossing = crossing || (std::fabs(info.vertices[i].x - 1) < 1e-5f && info.vertices[i].z == 0);
    EXPECT_TRUE(crossing);
    Fun_Mesh::Fill_hole(info, KordinataSplit::XXX);
    ExpectConsistent(info);
}

TEST(PlaneCutTest, XCapMapsYToUAndZToV) {
    SplitMeshInfo info = Cube(1, 1);
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::XXX, 0.25f, false);
    Fun_Mesh::Fill_hole(info, KordinataSplit::XXX);
    const auto& cap = info.subMesh.back();
    for (int i = cap.indexStart; i < cap.indexStart + cap.indexCount; ++i) {
        const auto v = static_cast<std::size_t>(info.triangles[static_cast<std::size_t>(i)]);
        EXPECT_NEAR(info.vertices[v].x, 0.25f, 1e-6f);
        EXPECT_NEAR(info.uv[v].x, (info.vertices[v].y + 1) / 2, 1e-6f);
        EXPECT_NEAR(info.uv[v].y, (info.vertices[v].z + 1) / 2, 1e-6f);
    }
}

// Cuts of a subdivided cube on every axis at several values, both sides, then capped: windings
// stay outward, the cap faces out of the cut and covers the square section exactly, and the two
// sides together hold every vertex that is not on the plane.
TEST(PlaneCutTest, CubeCutsKeepWindingsCloseTheSectionAndLoseNoVertex) {
    const SplitMeshInfo cube = Cube(7, 3);
    for (KordinataSplit axis : {KordinataSplit::XXX, KordinataSplit::YYY, KordinataSplit::ZZZ})
        for (float value : {-0.9f, -0.33f, 0.0f, 0.2f, 0.71f}) {
            SCOPED_TRACE(testing::Message() << "axis " << int(axis) << " at " << value);
            SplitMeshInfo sides[2] = {cube, cube};
            for (int above = 0; above < 2; ++above) {
                SplitMeshInfo& info = sides[above];
                Fun_CatMesh::OneSide_newVertices(info, axis, value, above == 1);
                Fun_Mesh::Fill_hole(info, axis);
                ExpectConsistent(info);
                ASSERT_EQ(info.subMesh.size(), 4u);
                const auto& cap = info.subMesh.back();
                for (int t = 0; t < cap.indexStart; t += 3) {
                    const Vector3 n = FaceNormal(info, static_cast<std::size_t>(t));
                    if (n.magnitude() < 1e-7f) continue;
                    const Vector3 centroid = info.vertices[static_cast<std::size_t>(info.triangles[t])];
                    EXPECT_GT(Vector3::Dot(n, centroid), 0) << "triangle " << t;
                    const float side = AxisOf(centroid, axis) - value;
                    EXPECT_TRUE(above ? side > -1e-5f : side < 1e-5f);
                }
                float area = 0;
                for (int t = cap.indexStart; t < cap.indexStart + cap.indexCount; t += 3) {
                    const float a = AxisOf(FaceNormal(info, static_cast<std::size_t>(t)), axis) * 0.5f;
                    EXPECT_TRUE(above ? a <= 1e-6f : a >= -1e-6f) << "cap triangle faces into the cut";
                    area += std::fabs(a);
                }
                EXPECT_NEAR(area, 4.0f, 1e-4f);
            }
            for (std::size_t k = 0; k < cube.vertices.size(); ++k) {
                const Vector3 p = cube.vertices[k];
                if (AxisOf(p, axis) == value) continue;
                const SplitMeshInfo& side = sides[AxisOf(p, axis) > value ? 1 : 0];
                bool found = false;
                for (std::size_t i = 0; i < side.vertices.size() && !found; ++i)
                    found = side.vertices[i] == p && side.uv[i] == cube.uv[k];
                EXPECT_TRUE(found) << "vertex " << k;
            }
        }
}

TEST(BoxKeepTest, KeepsWholeTrianglesOnlyAndTheColumnIgnoresHeight) {
    SplitMeshInfo info = Cube(4, 2);
    Fun_CatMesh::PointXZ_onlyOldVertices(info, Vector3(0.5f, 5000, 0), 0.6f);
    ExpectConsistent(info);
    EXPECT_EQ(info.subMesh.size(), 2u);
    EXPECT_FALSE(info.triangles.empty());
    for (const Vector3& v : info.vertices) {
        EXPECT_TRUE(v.x > -0.1f && v.x < 1.1f && v.z > -0.6f && v.z < 0.6f);
    }
    // 2 x 2 quads of the top and of the bottom face, 4 x 2 of the +x face (whatever their height)
    EXPECT_EQ(info.triangles.size(), 3u * 2 * (4 + 4 + 8));
    std::size_t whole = 0;
    for (const auto& list : info.SUB_trianglesNew) whole += list.size();
    EXPECT_EQ(whole, info.triangles.size());

    // the same cube stretched to 5000 above and below: the column still takes all of it
    SplitMeshInfo tall = Cube(4, 2);
    for (Vector3& v : tall.vertices) v.y *= 5000;
    Fun_CatMesh::PointXZ_onlyOldVertices(tall, Vector3(0.5f, 0, 0), 0.6f);
    EXPECT_EQ(tall.triangles.size(), 3u * 2 * (4 + 4 + 8));
}

TEST(MeshWriteTest, RenderAndColliderMeshesAndCoordinateScaling) {
    SplitMeshInfo info = TwoTriangles();
    Fun_CatMesh::OneSide_newVertices(info, KordinataSplit::YYY, 0, false);
    Fun_Mesh::Fill_hole(info, KordinataSplit::YYY);
    sg::Mesh copied, moved, collider;
    Fun_Mesh::Creat_mesh(info, copied);
    Fun_Collider::Creat_meshCollider_light(info, collider);
    SplitMeshInfo spare = info;
    Fun_Mesh::Creat_mesh(std::move(spare), moved);
    EXPECT_EQ(copied.vertices(), moved.vertices());
    EXPECT_EQ(copied.triangles(), moved.triangles());
    EXPECT_EQ(copied.uv(), moved.uv());
    EXPECT_EQ(copied.subMeshCount(), 3);
    EXPECT_EQ(copied.normals().size(), copied.vertices().size());
    EXPECT_EQ(collider.subMeshCount(), 1);
    EXPECT_EQ(collider.triangles(), info.triangles);
    EXPECT_TRUE(collider.uv().empty());

    const SplitMeshInfo read = Fun_Mesh::Write_SplitMeshInfo(copied);
    EXPECT_EQ(read.subMesh.size(), 3u);
    EXPECT_EQ(read.triangles, copied.triangles());

    Fun_Mesh::IncreaseCoordinate(info, KordinataSplit::YYY, 5);
    ExpectNear(info.vertices[0], {0, -5, 0});
}

}  // namespace
}  // namespace sg::test
