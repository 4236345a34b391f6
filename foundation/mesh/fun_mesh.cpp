/*
 * Cuts indexed triangle meshes held in a SplitMeshInfo. Write_SplitMeshInfo copies a mesh in, a
 * Fun_CatMesh cut replaces the vertices, UVs, triangles and sub-mesh ranges, and Creat_mesh or
 * Creat_meshCollider_light writes the result out. The cuts rest on a table from old to new vertex
 * index, with -1 for a dropped vertex. OneSide_newVertices also leaves records of the crossed
 * edges and cut triangles; Fill_hole, Crush_hole and CreatNewSub_from_CrushHole work from these,
 * so they must run before another cut, and Crush_hole before Fill_hole, which clears the edge
 * records.
 */
#include "foundation/mesh/fun_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>

namespace Foundation {

using sg::Vector2;
using sg::Vector3;

namespace {

// A plane cut is a box reaching this far on its other sides, so a vertex needs local coordinates
// strictly between -1000 and 1000 to be kept.
constexpr float kFar = 1000.0f;
constexpr float kColumnHeight = 10000.0f;

bool Kept(const std::vector<int>& dic, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < dic.size() && dic[static_cast<std::size_t>(k)] >= 0;
}
// Unchecked lookup, for indices that Kept has accepted.
int NewOf(const std::vector<int>& dic, int k) {
    return dic[static_cast<std::size_t>(k)];
}

// Starts inside out, so the first point added becomes both corners.
struct Box {
    Vector3 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max()};
    Vector3 max{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                -std::numeric_limits<float>::max()};
    void Add(Vector3 p) {
        min = Vector3::Min(min, p);
        max = Vector3::Max(max, p);
    }
};

float Norm(float p, float lo, float hi) {
    // The end checks come first, so a box with no width gives 0 and does not divide by zero.
    // Between 2 and 6, a value of 3 gives 0.25.
    if (p <= lo) return 0.0f;
    if (p >= hi) return 1.0f;
    return (p - lo) / (hi - lo);
}

// The flat UV of a point on a cut across the axis: the other two coordinates over the box.
Vector2 FlatUV(Vector3 p, const Box& box, KordinataSplit axis) {
    const float nx = Norm(p.x, box.min.x, box.max.x);
    const float ny = Norm(p.y, box.min.y, box.max.y);
    const float nz = Norm(p.z, box.min.z, box.max.z);
    switch (axis) {
        case KordinataSplit::XXX:
            return {ny, nz};
        case KordinataSplit::YYY:
            return {nx, nz};
        case KordinataSplit::ZZZ:
            return {nx, ny};
    }
    return {nx, ny};
}

// Points into the vector, so it holds until the triangles are replaced; the cuts do that after
// their last read.
const int* Slice(const std::vector<int>& triangles, const sg::SubMeshDescriptor& d) {
    return triangles.data() + d.indexStart;
}
std::size_t SliceCount(const sg::SubMeshDescriptor& d) {
    return static_cast<std::size_t>(d.indexCount);
}

// Lays the ranges end to end, in the order the caller joined the lists: counts 6 and 3 give (0, 6)
// and (6, 3). The lists must match the sub-meshes one to one.
void RebuildDescriptors(SplitMeshInfo& info, const std::vector<std::vector<int>>& a,
                        const std::vector<std::vector<int>>* b) {
    int start = 0;
    for (std::size_t s = 0; s < info.subMesh.size(); ++s) {
        const int count = static_cast<int>(a[s].size() + (b ? (*b)[s].size() : 0));
        info.subMesh[s] = sg::SubMeshDescriptor(start, count);
        start += count;
    }
}

// The cuts run this before changing anything, so a bad range throws with the info untouched.
// Negative values are ruled out before the sum is taken in size_t, where two ints cannot overflow.
void CheckSlices(const SplitMeshInfo& info) {
    for (const auto& d : info.subMesh)
        if (d.indexStart < 0 || d.indexCount < 0 ||
            static_cast<std::size_t>(d.indexStart) + static_cast<std::size_t>(d.indexCount) >
                info.triangles.size())
            throw std::out_of_range("mesh cut: a sub-mesh range lies outside the index list of " +
                                    std::to_string(info.triangles.size()) + " indices");
}

}  // namespace

void Fun_Vertices::Get_VerticesOldNew(const std::vector<Vector3>& oldVertices, Vector3 OtDoMin,
                                      Vector3 OtDoMax, std::vector<int>& list_oldN,
                                      std::vector<Vector3>& list_NewV, std::vector<int>& dic_oldN_newN) {
    list_oldN.clear();
    list_NewV.clear();
    dic_oldN_newN.assign(oldVertices.size(), -1);
    for (std::size_t k = 0; k < oldVertices.size(); ++k) {
        const Vector3 v = oldVertices[k];
        // A vertex exactly on the cutting plane is dropped whichever side is kept, and an edge
        // from a kept vertex to it is then cut at that very point.
        if (OtDoMin.x < v.x && v.x < OtDoMax.x && OtDoMin.y < v.y && v.y < OtDoMax.y && OtDoMin.z < v.z &&
            v.z < OtDoMax.z) {
            dic_oldN_newN[k] = static_cast<int>(list_oldN.size());
            list_oldN.push_back(static_cast<int>(k));
            list_NewV.push_back(v);
        }
    }
}

void Fun_UV::Get_newUV(const std::vector<Vector2>& oldUV, const std::vector<int>& dic_oldN_newN,
                       std::vector<Vector2>& uvNew) {
    uvNew.clear();
    // Walking the old indices upward matches the order in which the new ones were given out. The
    // zero fallback keeps one UV per kept vertex.
    for (std::size_t k = 0; k < dic_oldN_newN.size(); ++k)
        if (dic_oldN_newN[k] >= 0) uvNew.push_back(k < oldUV.size() ? oldUV[k] : Vector2());
}

void Fun_Triangles::Get_Triangles_3points(const int* indices, std::size_t count, const std::vector<int>& dic,
                                          std::vector<int>& trianglesNew) {
    trianglesNew.clear();
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (Kept(dic, a) && Kept(dic, b) && Kept(dic, c)) {
            trianglesNew.push_back(NewOf(dic, a));
            trianglesNew.push_back(NewOf(dic, b));
            trianglesNew.push_back(NewOf(dic, c));
        }
    }
}

void Fun_Triangles::Get_GraniSplit(const int* indices, std::size_t count, const std::vector<int>& dic,
                                   std::vector<GranEdge>& gran, std::vector<int>& t100,
                                   std::vector<int>& t110) {
    gran.clear();
    t100.clear();
    t110.clear();
    std::unordered_set<std::uint64_t> seen;
    // The kept end goes first, so two triangles sharing an edge name it alike whichever way they
    // run, and it is listed once.
    auto add = [&](int kept, int dropped) {
        const GranEdge e{kept, dropped};
        if (seen.insert(e.Key()).second) gran.push_back(e);
    };
    auto push = [](std::vector<int>& list, int a, int b, int c) {
        list.push_back(a);
        list.push_back(b);
        list.push_back(c);
    };
    for (std::size_t i = 0; i + 2 < count; i += 3) {
        const int E = indices[i], F = indices[i + 1], G = indices[i + 2];
        const bool e = Kept(dic, E), f = Kept(dic, F), g = Kept(dic, G);
        const int kept = int(e) + int(f) + int(g);
        if (kept == 0 || kept == 3) continue;
        if (e && !f) add(E, F);
        if (e && !g) add(E, G);
        if (f && !e) add(F, E);
        if (f && !g) add(F, G);
        if (g && !e) add(G, E);
        if (g && !f) add(G, F);
        // The rotations are cyclic, so the winding survives: with F dropped, E F G becomes G E F.
        // The cut and the cap rely on this order of corners.
        if (kept == 2) {
            if (!e)
                push(t110, F, G, E);
            else if (!f)
                push(t110, G, E, F);
            else
                push(t110, E, F, G);
        } else {
            if (e)
                push(t100, E, F, G);
            else if (f)
                push(t100, F, G, E);
            else
                push(t100, G, E, F);
        }
    }
}

void Fun_CatMesh::OneSide_newVertices(SplitMeshInfo& info, KordinataSplit axis, float valueSplit,
                                      bool isRestRight) {
    CheckSlices(info);
    Vector3 lo(-kFar, -kFar, -kFar), hi(kFar, kFar, kFar);
    if (isRestRight)
        AxisOf(lo, axis) = valueSplit;
    else
        AxisOf(hi, axis) = valueSplit;

    std::vector<int> list_oldN, dic;
    std::vector<Vector3> newVertices;
    std::vector<Vector2> newUV;
    Fun_Vertices::Get_VerticesOldNew(info.vertices, lo, hi, list_oldN, newVertices, dic);
    Fun_UV::Get_newUV(info.uv, dic, newUV);

    const std::size_t subCount = info.subMesh.size();
    info.HOLE_dic_granOld_newN.Clear();
    info.HOLE_trianglesOld_1_0_0.clear();
    info.HOLE_trianglesOld_1_1_0.clear();
    info.SUB_trianglesNew.assign(subCount, {});
    info.SUB_trianglesNew2.assign(subCount, {});

    auto& edges = info.HOLE_dic_granOld_newN;
    std::vector<GranEdge> gran;
    std::vector<int> t100, t110;
    for (std::size_t s = 0; s < subCount; ++s) {
        const int* slice = Slice(info.triangles, info.subMesh[s]);
        const std::size_t n = SliceCount(info.subMesh[s]);
        Fun_Triangles::Get_Triangles_3points(slice, n, dic, info.SUB_trianglesNew[s]);
        Fun_Triangles::Get_GraniSplit(slice, n, dic, gran, t100, t110);
        for (const GranEdge e : gran) {
            // An edge on the border of two sub-meshes comes up in both; the vertex made for the
            // first is reused, so the seam stays joined.
            if (edges.Find(e) >= 0) continue;
            const Vector3 K = info.vertices[static_cast<std::size_t>(e.x)];
            const Vector3 D = info.vertices[static_cast<std::size_t>(e.y)];
            // With the kept end at 1, the dropped end at 4 and the plane at 2, t is 1/3 and the
            // new vertex lands at 2. Level ends would divide by zero, so t is 0 and the vertex
            // sits on the kept end.
            const float k = AxisOf(K, axis), d = AxisOf(D, axis);
            // An edge that leaves the kept box through another side does not cross the plane.
            const float t = k != d ? sg::Mathf::Clamp01(std::fabs((k - valueSplit) / (k - d))) : 0.0f;
            // The index is taken before the push that creates the vertex. A UV goes in with it so
            // that both arrays stay the same length.
            edges.Add(e, static_cast<int>(newVertices.size()));
            newVertices.push_back(K + (D - K) * t);
            newUV.push_back(static_cast<std::size_t>(e.y) < info.uv.size()
                                ? info.uv[static_cast<std::size_t>(e.y)]
                                : Vector2());
        }
        auto& out = info.SUB_trianglesNew2[s];
        auto v = [&](int a, int b) { return edges.Find(GranEdge{a, b}); };
        // What remains is A and the two crossing points, in the old winding.
        for (std::size_t i = 0; i < t100.size(); i += 3) {
            const int A = t100[i], B = t100[i + 1], C = t100[i + 2];
            out.insert(out.end(), {NewOf(dic, A), v(A, B), v(A, C)});
        }
        // What remains is a quad of A, B and the crossings on B-C and A-C, split along the line
        // from B to the crossing on A-C.
        for (std::size_t i = 0; i < t110.size(); i += 3) {
            const int A = t110[i], B = t110[i + 1], C = t110[i + 2];
            out.insert(out.end(), {NewOf(dic, A), NewOf(dic, B), v(A, C), NewOf(dic, B), v(B, C), v(A, C)});
        }
        // These hold indices from before the cut. They serve as keys into the edge records and do
        // not fit the new vertex list.
        info.HOLE_trianglesOld_1_0_0.insert(info.HOLE_trianglesOld_1_0_0.end(), t100.begin(), t100.end());
        info.HOLE_trianglesOld_1_1_0.insert(info.HOLE_trianglesOld_1_1_0.end(), t110.begin(), t110.end());
    }

    std::size_t total = 0;
    for (std::size_t s = 0; s < subCount; ++s)
        total += info.SUB_trianglesNew[s].size() + info.SUB_trianglesNew2[s].size();
    std::vector<int> triangles;
    triangles.reserve(total);
    for (std::size_t s = 0; s < subCount; ++s) {
        triangles.insert(triangles.end(), info.SUB_trianglesNew[s].begin(), info.SUB_trianglesNew[s].end());
        triangles.insert(triangles.end(), info.SUB_trianglesNew2[s].begin(), info.SUB_trianglesNew2[s].end());
    }
    // Replaced after the loop, which still reads the old triangles, ranges and vertices.
    info.triangles = std::move(triangles);
    RebuildDescriptors(info, info.SUB_trianglesNew, &info.SUB_trianglesNew2);
    info.vertices = std::move(newVertices);
    info.uv = std::move(newUV);
}

// A triangle with a corner outside the box is dropped whole, while kept vertices stay even when no
// remaining triangle uses them. SUB_trianglesNew2 is emptied because nothing is cut here.
void Fun_CatMesh::Diapozon_onlyOldVertices(SplitMeshInfo& info, Vector3 min, Vector3 max) {
    CheckSlices(info);
    std::vector<int> list_oldN, dic;
    std::vector<Vector3> newVertices;
    std::vector<Vector2> newUV;
    Fun_Vertices::Get_VerticesOldNew(info.vertices, min, max, list_oldN, newVertices, dic);
    Fun_UV::Get_newUV(info.uv, dic, newUV);
    const std::size_t subCount = info.subMesh.size();
    info.SUB_trianglesNew.assign(subCount, {});
    info.SUB_trianglesNew2.assign(subCount, {});
    std::vector<int> triangles;
    for (std::size_t s = 0; s < subCount; ++s) {
        Fun_Triangles::Get_Triangles_3points(Slice(info.triangles, info.subMesh[s]),
                                             SliceCount(info.subMesh[s]), dic, info.SUB_trianglesNew[s]);
        triangles.insert(triangles.end(), info.SUB_trianglesNew[s].begin(), info.SUB_trianglesNew[s].end());
    }
    info.triangles = std::move(triangles);
    RebuildDescriptors(info, info.SUB_trianglesNew, nullptr);
    info.vertices = std::move(newVertices);
    info.uv = std::move(newUV);
}

// The height of pointCen is not used: x 2, z 3 with valueSplit 1 keeps x between 1 and 3 and z
// between 2 and 4.
void Fun_CatMesh::PointXZ_onlyOldVertices(SplitMeshInfo& info, Vector3 pointCen, float valueSplit) {
    Diapozon_onlyOldVertices(info, Vector3(pointCen.x - valueSplit, -kColumnHeight, pointCen.z - valueSplit),
                             Vector3(pointCen.x + valueSplit, kColumnHeight, pointCen.z + valueSplit));
}

// Leaves the info as it is, so one cut can serve both a collider and a render mesh; call it before
// the rvalue Creat_mesh gives the buffers away.
void Fun_Collider::Creat_meshCollider_light(const SplitMeshInfo& info, sg::Mesh& target) {
    target.Clear();
    target.SetVertices(info.vertices);
    target.SetTriangles(info.triangles);
}

// The cuts reach triangles through the sub-mesh ranges, so a triangle outside them does not
// survive a cut.
SplitMeshInfo Fun_Mesh::Write_SplitMeshInfo(const sg::Mesh& mesh) {
    SplitMeshInfo info;
    info.vertices = mesh.vertices();
    info.triangles = mesh.triangles();
    info.uv = mesh.uv();
    info.subMesh.reserve(static_cast<std::size_t>(mesh.subMeshCount()));
    for (int s = 0; s < mesh.subMeshCount(); ++s) info.subMesh.push_back(mesh.GetSubMesh(s));
    return info;
}

// Expects one UV per vertex, as a plane cut leaves it, because the cap's vertices and UVs are
// appended in step.
void Fun_Mesh::Fill_hole(SplitMeshInfo& info, KordinataSplit axis) {
    auto& edges = info.HOLE_dic_granOld_newN;
    std::vector<int> cap;
    if (!edges.empty()) {
        Box box;
        for (const auto& [edge, vertex] : edges.items())
            box.Add(info.vertices[static_cast<std::size_t>(vertex)]);
        const int centre = static_cast<int>(info.vertices.size());
        info.vertices.push_back((box.min + box.max) * 0.5f);
        info.uv.push_back(Vector2(0.5f, 0.5f));
        for (auto& [edge, vertex] : edges.items()) {
            // The copy gives the cap UVs of its own while the side keeps the old vertex, and the
            // edge record now points to the copy for the fan below. p is held by value because the
            // push can move the vector's storage.
            const Vector3 p = info.vertices[static_cast<std::size_t>(vertex)];
            vertex = static_cast<int>(info.vertices.size());
            info.vertices.push_back(p);
            info.uv.push_back(FlatUV(p, box, axis));
        }
        auto c = [&](int a, int b) { return edges.Find(GranEdge{a, b}); };
        const auto& t100 = info.HOLE_trianglesOld_1_0_0;
        const auto& t110 = info.HOLE_trianglesOld_1_1_0;
        cap.reserve(t100.size() + t110.size());
        // The kept triangle runs along the cut edge from A-B to A-C and the cap runs back along
        // it, so the two windings agree. A cut triangle yields three cap indices, which is what
        // the reserve counts.
        for (std::size_t i = 0; i < t100.size(); i += 3) {
            const int A = t100[i], B = t100[i + 1], C = t100[i + 2];
            cap.insert(cap.end(), {c(A, B), centre, c(A, C)});
        }
        for (std::size_t i = 0; i < t110.size(); i += 3) {
            const int A = t110[i], B = t110[i + 1], C = t110[i + 2];
            cap.insert(cap.end(), {c(B, C), centre, c(A, C)});
        }
    }
    // With no cut vertex there is no box to centre a fan on: the cap stays empty, but its
    // sub-mesh is still added so that the sub-mesh count matches the materials.
    const int start =
        info.subMesh.empty() ? 0 : info.subMesh.back().indexStart + info.subMesh.back().indexCount;
    info.triangles.insert(info.triangles.end(), cap.begin(), cap.end());
    info.subMesh.emplace_back(start, static_cast<int>(cap.size()));
    // With the records gone, a second Fill_hole without a new cut adds an empty sub-mesh, and
    // Crush_hole moves nothing.
    edges.Clear();
    info.HOLE_trianglesOld_1_0_0.clear();
    info.HOLE_trianglesOld_1_1_0.clear();
}

void Fun_Mesh::Crush_hole(SplitMeshInfo& info, KordinataSplit axis, float valueSplit) {
    for (const auto& [edge, vertex] : info.HOLE_dic_granOld_newN.items())
        AxisOf(info.vertices[static_cast<std::size_t>(vertex)], axis) = valueSplit;
}

// Rebuilds the triangles from the SUB lists of the last cut, so triangles added since then, such
// as a cap, are not carried over.
void Fun_Mesh::CreatNewSub_from_CrushHole(SplitMeshInfo& info, KordinataSplit axis) {
    std::vector<int> W, R;
    for (const auto& list : info.SUB_trianglesNew) W.insert(W.end(), list.begin(), list.end());
    for (const auto& list : info.SUB_trianglesNew2) R.insert(R.end(), list.begin(), list.end());
    Box box;
    for (int i : R) box.Add(info.vertices[static_cast<std::size_t>(i)]);
    // One copy per source vertex keeps the triangles in R joined: with 10 vertices, 4 5 4 becomes
    // 10 11 10. The table can be sized up front because R refers to vertices that exist before the
    // copying.
    std::vector<int> copyOf(info.vertices.size(), -1);
    for (int& i : R) {
        int& copy = copyOf[static_cast<std::size_t>(i)];
        if (copy < 0) {
            const Vector3 p = info.vertices[static_cast<std::size_t>(i)];
            copy = static_cast<int>(info.vertices.size());
            info.vertices.push_back(p);
            info.uv.push_back(FlatUV(p, box, axis));
        }
        i = copy;
    }
    const int rCount = static_cast<int>(R.size());
    W.insert(W.end(), R.begin(), R.end());
    info.triangles = std::move(W);
    int start = 0;
    for (std::size_t s = 0; s < info.subMesh.size(); ++s) {
        // A sub-mesh past the lists, such as one added by Fill_hole, becomes empty. With 6 and 3
        // whole indices and 9 cut ones the ranges end up as (0, 6), (6, 3) and (9, 9).
        const int count =
            s < info.SUB_trianglesNew.size() ? static_cast<int>(info.SUB_trianglesNew[s].size()) : 0;
        info.subMesh[s] = sg::SubMeshDescriptor(start, count);
        start += count;
    }
    info.subMesh.emplace_back(start, rCount);
}

// Scales from the local origin, not the mesh's centre: a span of 1 to 3 times 2 becomes 2 to 6.
void Fun_Mesh::IncreaseCoordinate(SplitMeshInfo& info, KordinataSplit axis, float multiplication) {
    for (Vector3& v : info.vertices) AxisOf(v, axis) *= multiplication;
}

namespace {
// Must follow the vertex and index buffers: the ranges refer to the indices, and the normals and
// bounds depend on the geometry.
void Finish(sg::Mesh& target, const std::vector<sg::SubMeshDescriptor>& subMesh) {
    target.SetSubMeshes(subMesh);
    target.RecalculateNormals();
    target.RecalculateBounds();
    target.Optimize();
}
}  // namespace

void Fun_Mesh::Creat_mesh(const SplitMeshInfo& info, sg::Mesh& target) {
    target.Clear();
    target.SetVertices(info.vertices);
    target.SetUVs(info.uv);
    target.SetIndexBuffer(info.triangles);
    Finish(target, info.subMesh);
}

// Treat the vertices, UVs and triangles of `info` as given away after this call. The sub-mesh
// ranges are not moved, since Finish still reads them.
void Fun_Mesh::Creat_mesh(SplitMeshInfo&& info, sg::Mesh& target) {
    target.Clear();
    target.SetVertices(std::move(info.vertices));
    target.SetUVs(std::move(info.uv));
    target.SetIndexBuffer(std::move(info.triangles));
    Finish(target, info.subMesh);
}

}  // namespace Foundation
