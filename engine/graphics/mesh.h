#pragma once
// A triangle mesh: vertex positions, normals, the first UV channel, one index list holding every
// sub-mesh one after another, the sub-mesh table and the bounds. Meshes are shared assets
// (std::shared_ptr<Mesh>); an object that edits its mesh works on its own copy (MeshFilter::mesh).
//
// Front faces wind clockwise seen from the side they face: a triangle (a, b, c) faces along
// Cross(b - a, c - a), which is what RecalculateNormals computes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace sg {

enum class MeshTopology { Triangles = 0, Quads = 2, Lines = 3, LineStrip = 4, Points = 5 };

// One sub-mesh: a range of the index list drawn with one material.
struct SubMeshDescriptor {
    int indexStart = 0;  // first index into the mesh's index list
    int indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;
    int baseVertex = 0;  // added to every index of the range
    // Filled in by the mesh when the descriptor is set: bounds and vertex range of the used vertices.
    Bounds bounds;
    int firstVertex = 0;
    int vertexCount = 0;

    SubMeshDescriptor() = default;
    SubMeshDescriptor(int start, int count, MeshTopology t = MeshTopology::Triangles)
        : indexStart(start), indexCount(count), topology(t) {}
};

class Mesh {
public:
    std::string name;

    // Removes every vertex, attribute, index and sub-mesh (capacity is kept).
    void Clear();

    const std::vector<Vector3>& vertices() const { return vertexList; }
    // Copies into the mesh's own storage: no allocation once its capacity suffices.
    void SetVertices(const std::vector<Vector3>& v);
    // Takes the buffer over without copying it (for meshes rebuilt in one go).
    void SetVertices(std::vector<Vector3>&& v);
    int vertexCount() const { return static_cast<int>(vertexList.size()); }
    const std::vector<Vector3>& normals() const { return normalList; }
    void SetNormals(const std::vector<Vector3>& n);
    // First UV channel.
    const std::vector<Vector2>& uv() const { return uvList; }
    void SetUVs(const std::vector<Vector2>& uv);
    void SetUVs(std::vector<Vector2>&& uv);

    // The whole index list, every sub-mesh one after another.
    const std::vector<int>& triangles() const { return indexList; }
    // Replaces every index and sub-mesh with one sub-mesh of triangles.
    void SetTriangles(const std::vector<int>& indices);
    // Replaces the indices of sub-mesh `subMesh` (the table grows to it if needed); the ranges
    // of the sub-meshes after it move along.
    void SetTriangles(const std::vector<int>& indices, int subMesh);
    // The indices of one sub-mesh (a copy).
    std::vector<int> GetTriangles(int subMesh) const;
    // Sets the whole index list and leaves the sub-mesh table as it is (set it next).
    void SetIndexBuffer(const std::vector<int>& indices);
    void SetIndexBuffer(std::vector<int>&& indices);

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    // Resizes the table; new sub-meshes are empty and start at the end of the index list.
    void SetSubMeshCount(int count);
    const SubMeshDescriptor& GetSubMesh(int index) const;
    // Sets one descriptor; its range must lie in the index list and its indices in the vertices.
    void SetSubMesh(int index, SubMeshDescriptor descriptor);
    void SetSubMeshes(const std::vector<SubMeshDescriptor>& descriptors);

    // Local bounds of the vertices.
    const Bounds& bounds() const { return meshBounds; }
    void SetBounds(const Bounds& b) {
        meshBounds = b;
        Touch();
    }

    // Area-weighted face normals of the triangle sub-meshes, averaged per vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    // Reorders the vertices into the order the index list first uses them (unused vertices
    // follow in their old order) and rewrites the indices. Every triangle keeps its vertices'
    // positions, normals and UVs, every sub-mesh its triangles in order; the counts stay.
    void Optimize();

    // Changes with every edit, so a renderer knows when to upload the mesh again.
    std::uint32_t version() const { return editVersion; }

private:
    void Touch() { ++editVersion; }
    void CheckRange(const SubMeshDescriptor& d, int index) const;
    void FillDerived(SubMeshDescriptor& d) const;

    std::vector<Vector3> vertexList;
    std::vector<Vector3> normalList;
    std::vector<Vector2> uvList;
    std::vector<int> indexList;
    std::vector<SubMeshDescriptor> subMeshes;
    Bounds meshBounds;
    std::uint32_t editVersion = 0;
    // Scratch space of Optimize (grows once, then reused); a copy of the mesh starts without it.
    struct Scratch {
        std::vector<int> index;
        std::vector<int> order;
        std::vector<Vector3> vectors;
        std::vector<Vector2> uvs;
        Scratch() = default;
        Scratch(const Scratch&) {}
        Scratch& operator=(const Scratch&) { return *this; }
    };
    Scratch scratch;
};

}  // namespace sg
