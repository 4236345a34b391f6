/*
 * Cuts a piece out of an indexed triangle mesh around a set of chosen vertices and writes it into
 * a mesh. TakeVerticesInBox fills a TakenVertices from a box; CreatMesh takes the triangles
 * touching that set, pulls their outside corners inward and adds the back layer and walls;
 * WriteBreakMesh stores the resulting ParamMeshBreakOb. CreatMesh appends the outside corners to
 * the set it is given, so the set must be refilled before it serves another build.
 */
#include "foundation/mesh/break_ob_mesh.h"

#include "foundation/core/rand.h"

namespace Foundation {

using sg::Vector2;
using sg::Vector3;

// Marks in `running` are set but not cleared, so they add up over several calls; it needs at least
// one entry per vertex.
void TakeVerticesInBox(const std::vector<Vector3>& vertices, Vector3 min, Vector3 max, TakenVertices& out,
                       std::vector<bool>* running) {
    out.Reset(vertices.size());
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        const Vector3 v = vertices[k];
        if (min.x <= v.x && v.x <= max.x && min.y <= v.y && v.y <= max.y && min.z <= v.z && v.z <= max.z) {
            out.Add(static_cast<int>(k));
            if (running) (*running)[k] = true;
        }
    }
}

// New indices follow `taken`: the chosen vertices first, then the outside corners of border
// triangles, then, with a back wall, a second run of the same length.
ParamMeshBreakOb CreatMesh(const sg::Mesh& mesh, TakenVertices& taken, Razrezaem razrezaem,
                           TypeBackWall backWall, bool isChangeCenter, float widthWall) {
    const auto& oldV = mesh.vertices();
    const auto& tri = mesh.triangles();
    const auto& oldUV = mesh.uv();
    // Without sub-meshes the whole index list counts as one range. The scan below needs the ranges
    // in ascending order.
    const int subCount = mesh.subMeshCount() > 0 ? mesh.subMeshCount() : 1;
    std::vector<int> subEnd(static_cast<std::size_t>(subCount), static_cast<int>(tri.size()));
    for (int s = 0; s < mesh.subMeshCount(); ++s)
        subEnd[static_cast<std::size_t>(s)] = mesh.GetSubMesh(s).indexStart + mesh.GetSubMesh(s).indexCount;

    // Fixed before `taken` grows: if corners added below counted as inside, later triangles would
    // join through them and the piece would spread.
    std::vector<char> inner(oldV.size(), 0);
    for (int k : taken.Order()) inner[static_cast<std::size_t>(k)] = 1;

    std::vector<std::vector<int>> lists(static_cast<std::size_t>(subCount));
    std::vector<std::vector<int>> twoIn(static_cast<std::size_t>(subCount));  // J1, J2, P
    std::vector<std::vector<int>> oneIn(static_cast<std::size_t>(subCount));  // I, O1, O2
    std::size_t sub = 0;
    for (std::size_t t = 0; t + 2 < tri.size(); t += 3) {
        while (sub + 1 < subEnd.size() && static_cast<int>(t) >= subEnd[sub]) ++sub;
        const int v[3] = {tri[t], tri[t + 1], tri[t + 2]};
        const bool in[3] = {inner[static_cast<std::size_t>(v[0])] != 0,
                            inner[static_cast<std::size_t>(v[1])] != 0,
                            inner[static_cast<std::size_t>(v[2])] != 0};
        const int count = int(in[0]) + int(in[1]) + int(in[2]);
        if (count == 0) continue;
        int n[3];
        for (int i = 0; i < 3; ++i) n[i] = taken.Add(v[i]);
        lists[sub].insert(lists[sub].end(), {n[0], n[1], n[2]});
        if (count == 2) {
            int a = -1, b = -1, o = -1;
            for (int i = 0; i < 3; ++i) {
                if (!in[i])
                    o = n[i];
                else if (a < 0)
                    a = n[i];
                else
                    b = n[i];
            }
            twoIn[sub].insert(twoIn[sub].end(), {a, b, o});
        } else if (count == 1) {
            int i0 = -1, o1 = -1, o2 = -1;
            for (int i = 0; i < 3; ++i) {
                if (in[i])
                    i0 = n[i];
                else if (o1 < 0)
                    o1 = n[i];
                else
                    o2 = n[i];
            }
            oneIn[sub].insert(oneIn[sub].end(), {i0, o1, o2});
        }
    }

    const int nCount = static_cast<int>(taken.size());
    const bool back = backWall == TypeBackWall::thin || backWall == TypeBackWall::fat;
    if (back)
        for (auto& list : lists) {
            // Reversed order flips the winding so the back faces the other way: with nCount 3, 0 1
            // 2 gains 5 4 3. The length is read first because the list grows in the loop.
            const std::size_t len = list.size();
            for (std::size_t i = len; i-- > 0;) list.push_back(list[i] + nCount);
        }

    std::vector<int> pairOf(static_cast<std::size_t>(nCount), -1);
    // The first partner given to an outside corner stays, so the order of the passes below sets
    // the priority.
    auto pair = [&](int outer, int in) {
        if (pairOf[static_cast<std::size_t>(outer)] < 0) pairOf[static_cast<std::size_t>(outer)] = in;
    };
    for (std::size_t s = 0; s < lists.size(); ++s) {
        const auto& two = twoIn[s];
        for (std::size_t t = 0; t < oneIn[s].size(); t += 3) {
            const int I = oneIn[s][t], O1 = oneIn[s][t + 1], O2 = oneIn[s][t + 2];
            bool found = false;
            for (std::size_t u = 0; u < two.size() && !found; u += 3) {
                const int J1 = two[u], J2 = two[u + 1], P = two[u + 2];
                if ((P == O1 || P == O2) && (I == J1 || I == J2)) {
                    pair(P == O1 ? O2 : O1, I);
                    pair(P, I == J1 ? J2 : J1);
                    found = true;
                }
            }
            if (!found) {
                pair(O1, I);
                pair(O2, I);
            }
        }
    }
    // Runs last, for outside corners that no triangle with a single inside corner has paired.
    for (std::size_t s = 0; s < lists.size(); ++s)
        for (std::size_t u = 0; u < twoIn[s].size(); u += 3) pair(twoIn[s][u + 2], twoIn[s][u + 1]);

    if (backWall == TypeBackWall::fat)
        for (std::size_t s = 0; s < lists.size(); ++s)
            for (std::size_t t = 0; t < oneIn[s].size(); t += 3) {
                // The edge O1-O2 lies on the rim, and a quad joins it to the back layer. Its two
                // triangles are listed in both windings, hence 12 indices, so the wall shows from
                // either side.
                const int O1 = oneIn[s][t + 1], O2 = oneIn[s][t + 2];
                const int B1 = O1 + nCount, B2 = O2 + nCount;
                lists[s].insert(lists[s].end(), {O1, O2, B1, O2, B2, B1, O2, O1, B1, B2, O2, B1});
            }

    ParamMeshBreakOb out;
    std::size_t total = 0;
    for (const auto& l : lists) total += l.size();
    out.newTriangles.reserve(total);
    int start = 0;
    for (const auto& l : lists) {
        out.newTriangles.insert(out.newTriangles.end(), l.begin(), l.end());
        out.newSubMesh.emplace_back(start, static_cast<int>(l.size()));
        start += static_cast<int>(l.size());
    }

    const std::size_t n = static_cast<std::size_t>(nCount);
    out.newVertices.resize(back ? 2 * n : n);
    out.newUV1.resize(out.newVertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(taken.Order()[i]);
        out.newVertices[i] = oldV[k];
        out.newUV1[i] = k < oldUV.size() ? oldUV[k] : Vector2();
    }
    for (std::size_t o = 0; o < n; ++o) {
        // Inside corners have no partner and stay put, so the loop order does not matter. At 0.5 a
        // corner at x 2 with its partner at x 0 lands at 1; the random share puts it between 0.6
        // and 1.4.
        const int in = pairOf[o];
        if (in < 0) continue;
        const float f = razrezaem == Razrezaem::rovno_5 ? 0.5f : Rand::Float(0.3f, 0.7f);
        out.newVertices[o] =
            out.newVertices[o] + (out.newVertices[static_cast<std::size_t>(in)] - out.newVertices[o]) * f;
    }
    // Built after the pull so that the back rim follows the front one. The fat kind shifts by the
    // sign of the coordinate: with a width of 0.2, 1 becomes 0.8 and -1 becomes -0.8.
    if (back)
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 v = out.newVertices[i];
            if (backWall == TypeBackWall::fat) {
                v.x += v.x < 0 ? widthWall : -widthWall;
                v.y += v.y < 0 ? widthWall : -widthWall;
                v.z += v.z < 0 ? widthWall : -widthWall;
            }
            out.newVertices[n + i] = v;
            out.newUV1[n + i] = out.newUV1[i];
        }

    float lo[3] = {100, 100, 100}, hi[3] = {-100, -100, -100};
    std::size_t loAt[3] = {0, 0, 0}, hiAt[3] = {0, 0, 0};
    for (std::size_t i = 0; i < out.newVertices.size(); ++i) {
        const Vector3 v = out.newVertices[i];
        const float c[3] = {v.x, v.y, v.z};
        for (int a = 0; a < 3; ++a) {
            if (c[a] < lo[a]) lo[a] = c[a], loAt[a] = i;
            if (c[a] > hi[a]) hi[a] = c[a], hiAt[a] = i;
        }
    }
    // Adding offsetCenter to a vertex gives its place before centring: a span of 1 to 3 has offset
    // 2 and becomes -1 to 1.
    out.offsetCenter =
        isChangeCenter ? Vector3((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2) : Vector3();
    if (isChangeCenter)
        for (Vector3& v : out.newVertices) v = v - out.offsetCenter;
    // Read after centring, so the points share the mesh's coordinates. One vertex can appear
    // several times.
    if (!out.newVertices.empty())
        for (std::size_t at : {loAt[0], loAt[1], loAt[2], hiAt[0], hiAt[1], hiAt[2]})
            out.verticesForCol.push_back(out.newVertices[at]);
    return out;
}

// The index buffer goes in before the sub-meshes, whose ranges refer to it. offsetCenter and
// verticesForCol are not written here and are left to the caller.
void WriteBreakMesh(const ParamMeshBreakOb& param, sg::Mesh& mesh) {
    mesh.Clear();
    mesh.SetVertices(param.newVertices);
    mesh.SetIndexBuffer(param.newTriangles);
    mesh.SetSubMeshes(param.newSubMesh);
    mesh.SetUVs(param.newUV1);
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.Optimize();
}

}  // namespace Foundation
