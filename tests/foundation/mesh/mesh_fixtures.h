#pragma once
// Meshes for the cutting tests: a cube of side 2 about the origin with subdivided faces.
#include <vector>

#include "engine/graphics/mesh.h"
#include "foundation/mesh/split_mesh_info.h"

namespace sg::test {

using sg::Vector2;
using sg::Vector3;

// A cube from -1 to 1 with n x n quads per face, every face wound outward; the faces go to
// `subMeshes` sub-meshes in turn (face f to sub-mesh f % subMeshes).
inline Foundation::SplitMeshInfo Cube(int n, int subMeshes) {
    struct Face {
        Vector3 normal, u, v;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                          {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    Foundation::SplitMeshInfo info;
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(subMeshes));
    for (int f = 0; f < 6; ++f) {
        const Face& face = faces[f];
        const int base = static_cast<int>(info.vertices.size());
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j) {
                const float a = 2.0f * static_cast<float>(i) / static_cast<float>(n) - 1.0f;
                const float b = 2.0f * static_cast<float>(j) / static_cast<float>(n) - 1.0f;
                info.vertices.push_back(face.normal + face.u * a + face.v * b);
                info.uv.push_back(Vector2(static_cast<float>(i) / static_cast<float>(n),
                                          static_cast<float>(j) / static_cast<float>(n)));
            }
        auto at = [&](int i, int j) { return base + i * (n + 1) + j; };
        auto& list = lists[static_cast<std::size_t>(f % subMeshes)];
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                list.insert(list.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1),
                                         at(i, j + 1)});
    }
    for (const auto& list : lists) {
        info.subMesh.emplace_back(static_cast<int>(info.triangles.size()), static_cast<int>(list.size()));
        info.triangles.insert(info.triangles.end(), list.begin(), list.end());
    }
    return info;
}

inline sg::Mesh ToMesh(const Foundation::SplitMeshInfo& info) {
    sg::Mesh mesh;
    mesh.SetVertices(info.vertices);
    mesh.SetUVs(info.uv);
    mesh.SetIndexBuffer(info.triangles);
    mesh.SetSubMeshes(info.subMesh);
    return mesh;
}

}  // namespace sg::test
