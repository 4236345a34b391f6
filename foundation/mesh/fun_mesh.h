#pragma once
// Stateless operations that cut meshes with axis-aligned planes and boxes, close and squash cuts
// and build render and collider meshes from the result. Coordinates are the mesh's local ones.
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/mesh.h"
#include "foundation/mesh/split_mesh_info.h"

namespace Foundation {

struct Fun_Vertices {
    // Keeps the vertices strictly inside the box, in their order. dic_oldN_newN gets one entry per
    // old vertex: its new index, or -1 when dropped.
    static void Get_VerticesOldNew(const std::vector<sg::Vector3>& oldVertices, sg::Vector3 OtDoMin,
                                   sg::Vector3 OtDoMax, std::vector<int>& list_oldN,
                                   std::vector<sg::Vector3>& list_NewV, std::vector<int>& dic_oldN_newN);
};

struct Fun_UV {
    // The UVs of the kept vertices in the order of their new indices (a missing UV reads as zero).
    static void Get_newUV(const std::vector<sg::Vector2>& oldUV, const std::vector<int>& dic_oldN_newN,
                          std::vector<sg::Vector2>& uvNew);
};

struct Fun_Triangles {
    // The triangles of [begin, begin + count) whose three vertices are kept, in new indices.
    static void Get_Triangles_3points(const int* indices, std::size_t count,
                                      const std::vector<int>& dic_oldN_newN, std::vector<int>& trianglesNew);
    // The crossing edges (kept end, dropped end) and the cut triangles, rotated: one kept vertex
    // first, or the dropped vertex last.
    static void Get_GraniSplit(const int* indices, std::size_t count, const std::vector<int>& dic_oldN_newN,
                               std::vector<GranEdge>& gran_oldN_oldN, std::vector<int>& trianglesOld_1_0_0,
                               std::vector<int>& trianglesOld_1_1_0);
};

struct Fun_CatMesh {
    // Cuts with the plane at valueSplit on the axis and keeps the side above it (isRestRight) or
    // below it, adding a vertex where each edge crosses the plane.
    static void OneSide_newVertices(SplitMeshInfo& info, KordinataSplit axis, float valueSplit,
                                    bool isRestRight);
    // Keeps only the whole triangles inside the box; adds no vertices.
    static void Diapozon_onlyOldVertices(SplitMeshInfo& info, sg::Vector3 min, sg::Vector3 max);
    // The box is the vertical square column of half-width valueSplit about pointCen.
    static void PointXZ_onlyOldVertices(SplitMeshInfo& info, sg::Vector3 pointCen, float valueSplit);
};

struct Fun_Collider {
    // Vertices and the whole index list only: a mesh for a collider.
    static void Creat_meshCollider_light(const SplitMeshInfo& info, sg::Mesh& target);
};

struct Fun_Mesh {
    static SplitMeshInfo Write_SplitMeshInfo(const sg::Mesh& mesh);
    // Closes the last cut with a flat fan about the centre of the cut's box, as a new last
    // sub-mesh (added, empty, even when the cut made no vertex).
    static void Fill_hole(SplitMeshInfo& info, KordinataSplit axis);
    // Sets that coordinate of every vertex made by the last cut to valueSplit.
    static void Crush_hole(SplitMeshInfo& info, KordinataSplit axis, float valueSplit);
    // Moves the triangles made from cut triangles into a new last sub-mesh with vertices of their own.
    static void CreatNewSub_from_CrushHole(SplitMeshInfo& info, KordinataSplit axis);
    static void IncreaseCoordinate(SplitMeshInfo& info, KordinataSplit axis, float multiplication);
    // Writes the info into the mesh; the rvalue form hands the buffers over without copying.
    static void Creat_mesh(const SplitMeshInfo& info, sg::Mesh& target);
    static void Creat_mesh(SplitMeshInfo&& info, sg::Mesh& target);
};

}  // namespace Foundation
