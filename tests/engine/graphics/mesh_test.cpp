/*
 * Checks meshes built by hand, the built-in shapes, and the lookup of meshes and materials by
 * name. Several mesh tests start from the same two-quad mesh, change it and look at the index
 * ranges, bounds and normals that result. Triangles are compared by the values at their corners,
 * so the comparison still holds after vertices have been renumbered. The shapes are checked by
 * geometry instead: their normals, their size and the direction their faces point. The library
 * tests ask for the same name more than once to see that one shared object comes back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "engine/core/engine.h"
#include "engine/graphics/assets.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/primitives.h"

using namespace sg;

namespace {

// A triangle as the attributes of its three corners, for comparing meshes by content.
using Corner = std::tuple<float, float, float, float, float, float, float, float>;
// Each index is followed into positions, normals and UVs alike, so all three arrays must be
// equally long. Values are compared exactly, which suits an operation that moves vertices without
// recomputing them. The order of triangles and of the corners within each one counts too.
std::vector<std::array<Corner, 3>> TrianglesOf(const Mesh& m, int subMesh) {
    std::vector<std::array<Corner, 3>> out;
    auto idx = m.GetTriangles(subMesh);
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        std::array<Corner, 3> t;
        for (int k = 0; k < 3; ++k) {
            auto v = static_cast<std::size_t>(idx[i + k]);
            Vector3 p = m.vertices()[v], n = m.normals()[v];
            Vector2 uv = m.uv()[v];
            t[static_cast<std::size_t>(k)] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
        }
        out.push_back(t);
    }
    return out;
}

// Two quads in two sub-meshes, vertices stored out of use order, one vertex unused.
Mesh TwoQuads() {
    Mesh m;
    m.name = "two quads";
    // Vertex 0, at (9, 9, 9), is the one no triangle uses. Vertices 1 and 4 form the edge shared
    // by both quads.
    m.SetVertices({{9, 9, 9}, {1, 1, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}});
    m.SetUVs({{0.9f, 0.9f}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {0.5f, 0}, {0.5f, 1}});
    // The first triangle goes (0,0,0), (0,1,0), (1,1,0). The cross product of its first two edges
    // from the start corner, (0,1,0) and (1,1,0), is (0,0,-1), which is the normal the tests
    // expect.
    m.SetTriangles({2, 3, 1, 2, 1, 4}, 0);
    m.SetTriangles({4, 1, 6, 4, 6, 5}, 1);
    // Normals are worked out from the triangles, so both sub-meshes have to be set before this
    // call.
    m.RecalculateNormals();
    m.RecalculateBounds();
    return m;
}

}  // namespace

TEST(Mesh, NormalsFaceAlongTheClockwiseWindingAndBoundsCoverTheVertices) {
    Mesh m = TwoQuads();
    // Clockwise seen from -z: every used vertex faces -z; the unused one gets no normal.
    for (int v = 1; v < m.vertexCount(); ++v)
        EXPECT_EQ(m.normals()[static_cast<std::size_t>(v)], Vector3(0, 0, -1)) << v;
    EXPECT_EQ(m.normals()[0], Vector3());
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    // The mesh's bounds take in every vertex, even the unused one; otherwise the maximum would be
    // (2, 1, 0).
    EXPECT_EQ(m.bounds().max(), Vector3(9, 9, 9));
    const SubMeshDescriptor& second = m.GetSubMesh(1);
    EXPECT_EQ(second.indexStart, 6);
    EXPECT_EQ(second.indexCount, 6);
    // The lowest index among 4, 1, 6, 4, 6, 5. The sub-mesh's own bounds cover just the vertices
    // it uses, so the stray vertex at 9 does not widen them.
    EXPECT_EQ(second.firstVertex, 1);
    EXPECT_EQ(second.bounds.max(), Vector3(2, 1, 0));
}

TEST(Mesh, SettingOneSubMeshMovesTheRangesAfterIt) {
    Mesh m = TwoQuads();
    // Sub-mesh 0 shrinks from six indices to three, so the second range must start at 3 instead of
    // 6. Its indices stay the same, and the total becomes 3 + 6 = 9.
    m.SetTriangles({2, 3, 1}, 0);
    EXPECT_EQ(m.GetSubMesh(0).indexCount, 3);
    EXPECT_EQ(m.GetSubMesh(1).indexStart, 3);
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{4, 1, 6, 4, 6, 5}));
    EXPECT_EQ(m.triangles().size(), 9u);
}

TEST(Mesh, OptimizeKeepsEveryTriangleAndCount) {
    Mesh m = TwoQuads();
    // Taken before Optimize, which changes the mesh in place.
    auto before0 = TrianglesOf(m, 0), before1 = TrianglesOf(m, 1);
    const int vertices = m.vertexCount();
    const auto version = m.version();
    m.Optimize();
    EXPECT_EQ(m.vertexCount(), vertices);
    EXPECT_EQ(TrianglesOf(m, 0), before0);
    // The indices themselves do change: 2, 3, 1, 2, 1, 4 becomes 0, 1, 2, 0, 2, 3, as old vertices
    // 2, 3, 1 and 4 are met in that order.
    EXPECT_EQ(TrianglesOf(m, 1), before1);
    // First-use order: the index list now counts up from 0 as vertices are first met.
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    // The unused vertex goes last.
    EXPECT_EQ(m.vertices().back(), Vector3(9, 9, 9));
    // Reordering counts as a change of content, even though the triangles look the same.
    EXPECT_NE(m.version(), version);
}

TEST(Mesh, RejectsIndicesOutsideItsVertices) {
    Mesh m;
    m.name = "bad";
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow indices 0 to 2, so 3 is one past the end. The next call fails because
    // two indices do not make a triangle.
    EXPECT_THROW(m.SetTriangles({0, 1, 3}), EngineError);
    EXPECT_THROW(m.SetTriangles({0, 1}), EngineError);
    m.SetIndexBuffer({0, 1, 2});
    m.SetSubMeshCount(1);
    // The range asks for six indices where the buffer holds three.
    EXPECT_THROW(m.SetSubMesh(0, SubMeshDescriptor(0, 6)), EngineError);
    EXPECT_THROW(m.GetSubMesh(3), EngineError);
    m.SetSubMesh(0, SubMeshDescriptor(0, 3));
    // The descriptor gave only a start and a count; the number of vertices is worked out from the
    // indices in that range.
    EXPECT_EQ(m.GetSubMesh(0).vertexCount, 3);
}

TEST(Primitives, ShapesHaveOutwardNormalsTheirSizeAndUvs) {
    struct Case {
        const char* name;
        Vector3 size;
    } cases[] = {{"Cube", {1, 1, 1}},     {"Sphere", {1, 1, 1}},  {"Capsule", {1, 2, 1}},
                 {"Cylinder", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = Primitives::ByName(c.name);
        ASSERT_TRUE(mesh);
        // Both ways of asking must give the same object, not an equal copy.
        EXPECT_EQ(AssetLibrary::FindMesh(std::string("primitive:") + c.name), mesh);
        EXPECT_EQ(mesh->bounds().size(), c.size);
        EXPECT_EQ(mesh->uv().size(), mesh->vertices().size());
        EXPECT_GT(mesh->triangles().size(), 0u);
        // Works on a copy, because the shape is shared and recomputing its normals in place would
        // change it for other users.
        Mesh recomputed = *mesh;
        recomputed.RecalculateNormals();
        for (std::size_t v = 0; v < mesh->normals().size(); ++v)
            if (recomputed.normals()[v] != Vector3()) {  // seam copies at the poles may go unused
                // For unit normals a dot product above 0.5 means less than 60 degrees apart. That
                // leaves room for smoothed or split normals but catches a flipped one.
                ASSERT_GT(Vector3::Dot(mesh->normals()[v], recomputed.normals()[v]), 0.5f) << "vertex " << v;
            }
    }
    // The closed shapes are convex around the origin: every face points away from it.
    for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder"}) {
        auto mesh = Primitives::ByName(name);
        const auto& v = mesh->vertices();
        const auto& idx = mesh->triangles();
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vector3 a = v[static_cast<std::size_t>(idx[t])], b = v[static_cast<std::size_t>(idx[t + 1])],
                    c = v[static_cast<std::size_t>(idx[t + 2])];
            // The cross product is the face's normal by its winding, and the average of the
            // corners is its centre seen from the origin. A reversed triangle gives a negative
            // result and one without area gives zero, so both fail.
            ASSERT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3.0f), 0)
                << name << " triangle " << t / 3;
        }
    }
    // The flat shapes have no inside to point away from, so their facing is checked directly.
    EXPECT_EQ(Primitives::Quad()->normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(Primitives::Plane()->normals()[0], Vector3(0, 1, 0));
    EXPECT_EQ(Primitives::ByName("Teapot"), nullptr);
}

TEST(AssetLibrary, ColourNamesMakeOneSharedMaterialEach) {
    // Six hex digits or three numbers give an opaque colour; two more digits or a fourth number
    // set alpha, so 80 becomes 128 / 255. Where ok is false the lookup must return null and the
    // colour is not used.
    struct Case {
        const char* name;
        bool ok;
        Color color;
    } cases[] = {
        {"color:#FF8000", true, {1, 128 / 255.0f, 0, 1}},
        {"color:#00000080", true, {0, 0, 0, 128 / 255.0f}},
        {"color:0.5,0.25,1", true, {0.5f, 0.25f, 1, 1}},
        {"color:1,0,0,0.5|Transparent", true, {1, 0, 0, 0.5f}},
        {"color:#FF80", false, {}},
        {"color:1,0", false, {}},
        {"color:1,0,x", false, {}},
        {"colour:#FFFFFF", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = AssetLibrary::FindMaterial(c.name);
        // This has to stop the test on a mismatch, since the pointer is dereferenced further down.
        ASSERT_EQ(m != nullptr, c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(m->color(), c.color);
        EXPECT_EQ(AssetLibrary::FindMaterial(c.name), m);
    }
    EXPECT_EQ(AssetLibrary::FindMaterial("color:1,0,0,0.5|Transparent")->shader(), "Transparent");
    // Unlike the Find calls, which return null, Require throws when nothing matches.
    EXPECT_THROW(AssetLibrary::RequireMaterial("no such"), EngineError);
    EXPECT_EQ(AssetLibrary::ColorName(Color(1, 0, 0, 1)), "color:#FF0000FF");
}

TEST(AssetLibrary, AssetsGivenInCodeAreFoundByTheirNameWhileAlive) {
    auto mesh = std::make_shared<Mesh>();
    const std::string name = AssetLibrary::NameOf(mesh);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(AssetLibrary::NameOf(mesh), name);
    EXPECT_EQ(AssetLibrary::FindMesh(name), mesh);
    // Drops the last owner. The library can find the mesh by name but does not keep it alive, so
    // the same name now finds nothing.
    mesh.reset();
    EXPECT_EQ(AssetLibrary::FindMesh(name), nullptr);
}
