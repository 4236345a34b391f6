/*
 * Edits an indexed mesh and keeps its sub-meshes consistent. All sub-meshes share one index list;
 * each is a range of it, with a baseVertex added to every index it reads. Vertices must be set
 * before triangles or descriptors, because these are checked against the current vertex count.
 * SetVertices and SetIndexBuffer only store their lists, so after changing vertices under existing
 * sub-meshes, RecalculateBounds is needed to refresh the mesh's box and the derived fields. Each
 * change ends in Touch.
 */
#include "engine/graphics/mesh.h"

#include <string>
#include <utility>

#include "engine/core/engine.h"

namespace sg {

namespace {
std::string Where(const Mesh& m) {
    return "mesh '" + m.name + "'";
}
}  // namespace

// The mesh keeps its name, and the scratch lists of Optimize stay as they are.
void Mesh::Clear() {
    vertexList.clear();
    normalList.clear();
    uvList.clear();
    indexList.clear();
    subMeshes.clear();
    meshBounds = Bounds();
    Touch();
}

// Copies into the list's existing storage, so refilling with no more vertices than before needs no
// new memory; the overload below takes over the caller's buffer instead.
void Mesh::SetVertices(const std::vector<Vector3>& v) {
    vertexList.assign(v.begin(), v.end());
    Touch();
}

void Mesh::SetVertices(std::vector<Vector3>&& v) {
    vertexList = std::move(v);
    Touch();
}

void Mesh::SetNormals(const std::vector<Vector3>& n) {
    normalList.assign(n.begin(), n.end());
    Touch();
}

void Mesh::SetUVs(const std::vector<Vector2>& uv) {
    uvList.assign(uv.begin(), uv.end());
    Touch();
}

void Mesh::SetUVs(std::vector<Vector2>&& uv) {
    uvList = std::move(uv);
    Touch();
}

// Replaces the whole index list and every sub-mesh with a single one. Both checks come before the
// first write, so a throw leaves the mesh unchanged. An empty list is accepted and gives one empty
// sub-mesh.
void Mesh::SetTriangles(const std::vector<int>& indices) {
    for (int i : indices)
        if (i < 0 || i >= vertexCount())
            throw EngineError(Where(*this) + ": SetTriangles index " + std::to_string(i) +
                              " is outside the " + std::to_string(vertexCount()) + " vertices");
    if (indices.size() % 3 != 0)
        throw EngineError(Where(*this) + ": SetTriangles needs a multiple of three indices, got " +
                          std::to_string(indices.size()));
    indexList.assign(indices.begin(), indices.end());
    subMeshes.assign(1, SubMeshDescriptor(0, static_cast<int>(indexList.size())));
    FillDerived(subMeshes[0]);
    Touch();
}

// Replaces one sub-mesh's indices inside the shared list and leaves the others' indices as they
// were. The indices are absolute vertex numbers.
void Mesh::SetTriangles(const std::vector<int>& indices, int subMesh) {
    if (subMesh < 0)
        throw EngineError(Where(*this) + ": sub-mesh index " + std::to_string(subMesh) + " is negative");
    for (int i : indices)
        if (i < 0 || i >= vertexCount())
            throw EngineError(Where(*this) + ": SetTriangles index " + std::to_string(i) +
                              " is outside the " + std::to_string(vertexCount()) + " vertices");
    // Sub-meshes created here are empty and start at the end of the list, so the insertion below
    // appends. Growing may move the descriptors, so the reference is taken afterwards.
    if (subMesh >= subMeshCount()) SetSubMeshCount(subMesh + 1);
    SubMeshDescriptor& d = subMeshes[static_cast<std::size_t>(subMesh)];
    const int oldCount = d.indexCount;
    const int newCount = static_cast<int>(indices.size());
    auto first = indexList.begin() + d.indexStart;
    indexList.erase(first, first + oldCount);
    // The position is computed again from indexStart because the erase invalidated the iterator.
    indexList.insert(indexList.begin() + d.indexStart, indices.begin(), indices.end());
    d.indexCount = newCount;
    d.topology = MeshTopology::Triangles;
    // The new indices were checked as absolute numbers, so an old base must not be added to them.
    d.baseVertex = 0;
    // With counts 6, 3, 6 the starts are 0, 6, 9; giving sub-mesh 1 nine indices moves the start
    // of sub-mesh 2 by 9 - 3 to 15.
    for (std::size_t s = static_cast<std::size_t>(subMesh) + 1; s < subMeshes.size(); ++s)
        subMeshes[s].indexStart += newCount - oldCount;
    FillDerived(d);
    Touch();
}

// Returns absolute vertex numbers: stored indices 0, 1, 2 with baseVertex 100 come back as 100,
// 101, 102.
std::vector<int> Mesh::GetTriangles(int subMesh) const {
    const SubMeshDescriptor& d = GetSubMesh(subMesh);
    std::vector<int> out(indexList.begin() + d.indexStart, indexList.begin() + d.indexStart + d.indexCount);
    if (d.baseVertex != 0)
        for (int& i : out) i += d.baseVertex;
    return out;
}

void Mesh::SetIndexBuffer(const std::vector<int>& indices) {
    indexList.assign(indices.begin(), indices.end());
    Touch();
}

void Mesh::SetIndexBuffer(std::vector<int>&& indices) {
    indexList = std::move(indices);
    Touch();
}

// New sub-meshes are empty ranges at the end of the index list. Shrinking drops descriptors but
// leaves their indices in the list.
void Mesh::SetSubMeshCount(int count) {
    if (count < 0)
        throw EngineError(Where(*this) + ": sub-mesh count " + std::to_string(count) + " is negative");
    const int end = static_cast<int>(indexList.size());
    subMeshes.resize(static_cast<std::size_t>(count), SubMeshDescriptor(end, 0));
    Touch();
}

const SubMeshDescriptor& Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= subMeshCount())
        throw EngineError(Where(*this) + ": sub-mesh " + std::to_string(index) + " of " +
                          std::to_string(subMeshCount()) + " does not exist");
    return subMeshes[static_cast<std::size_t>(index)];
}

// Throws unless the range lies within the index list and each index, with the base added, names an
// existing vertex. The index parameter serves only the messages.
void Mesh::CheckRange(const SubMeshDescriptor& d, int index) const {
    if (d.indexStart < 0 || d.indexCount < 0 ||
        d.indexStart + d.indexCount > static_cast<int>(indexList.size()))
        throw EngineError(Where(*this) + ": sub-mesh " + std::to_string(index) + " range [" +
                          std::to_string(d.indexStart) + ", " + std::to_string(d.indexStart + d.indexCount) +
                          ") is outside the " + std::to_string(indexList.size()) + " indices");
    // The range is known to fit by now, so reading indexList here stays in bounds. A stored 2 with
    // baseVertex 10 means vertex 12 and needs at least 13 vertices.
    for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i) {
        int v = indexList[static_cast<std::size_t>(i)] + d.baseVertex;
        if (v < 0 || v >= vertexCount())
            throw EngineError(Where(*this) + ": sub-mesh " + std::to_string(index) + " uses vertex " +
                              std::to_string(v) + " of " + std::to_string(vertexCount()));
    }
}

// Computes the bounds and vertex span from the vertices that the range uses. It checks nothing
// itself, so the range and its indices must already be valid. The span covers the gaps too:
// indices 4, 9, 6 give firstVertex 4 and vertexCount 6.
void Mesh::FillDerived(SubMeshDescriptor& d) const {
    // An empty range has no first index to start the box from.
    if (d.indexCount == 0) {
        d.bounds = Bounds();
        d.firstVertex = 0;
        d.vertexCount = 0;
        return;
    }
    int lo = vertexCount(), hi = -1;
    // Starting from a used vertex, not from zero, keeps the origin out of the box unless the
    // geometry reaches it.
    Vector3 mn = vertexList[static_cast<std::size_t>(indexList[static_cast<std::size_t>(d.indexStart)] +
                                                     d.baseVertex)];
    Vector3 mx = mn;
    for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i) {
        int v = indexList[static_cast<std::size_t>(i)] + d.baseVertex;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        mn = Vector3::Min(mn, vertexList[static_cast<std::size_t>(v)]);
        mx = Vector3::Max(mx, vertexList[static_cast<std::size_t>(v)]);
    }
    d.bounds.SetMinMax(mn, mx);
    d.firstVertex = lo;
    d.vertexCount = hi - lo + 1;
}

// Taken by value because FillDerived overwrites the copy's bounds, firstVertex and vertexCount;
// whatever the caller put there is ignored.
void Mesh::SetSubMesh(int index, SubMeshDescriptor descriptor) {
    if (index < 0 || index >= subMeshCount())
        throw EngineError(Where(*this) + ": sub-mesh " + std::to_string(index) + " of " +
                          std::to_string(subMeshCount()) + " does not exist (set the count first)");
    CheckRange(descriptor, index);
    FillDerived(descriptor);
    subMeshes[static_cast<std::size_t>(index)] = descriptor;
    Touch();
}

void Mesh::SetSubMeshes(const std::vector<SubMeshDescriptor>& descriptors) {
    // All descriptors are checked before any is stored, so one bad entry leaves the old sub-meshes
    // in place. The new list may also change their number.
    for (std::size_t i = 0; i < descriptors.size(); ++i) CheckRange(descriptors[i], static_cast<int>(i));
    subMeshes.assign(descriptors.begin(), descriptors.end());
    for (auto& d : subMeshes) FillDerived(d);
    Touch();
}

// Sums the face normals at each vertex and normalises the sums. Triangles that share a vertex are
// thus smoothed together, while a vertex used by one triangle keeps that face's normal.
void Mesh::RecalculateNormals() {
    normalList.assign(vertexList.size(), Vector3());
    for (const auto& d : subMeshes) {
        if (d.topology != MeshTopology::Triangles) continue;
        // Only whole triples count: with seven indices, triangles start at 0 and 3, and the last
        // index is skipped.
        for (int i = d.indexStart; i + 2 < d.indexStart + d.indexCount + 0; i += 3) {
            const auto a = static_cast<std::size_t>(indexList[static_cast<std::size_t>(i)] + d.baseVertex);
            const auto b =
                static_cast<std::size_t>(indexList[static_cast<std::size_t>(i) + 1] + d.baseVertex);
            const auto c =
                static_cast<std::size_t>(indexList[static_cast<std::size_t>(i) + 2] + d.baseVertex);
            // The cross product's length is twice the area, so larger faces weigh more.
            Vector3 n = Vector3::Cross(vertexList[b] - vertexList[a], vertexList[c] - vertexList[a]);
            normalList[a] += n;
            normalList[b] += n;
            normalList[c] += n;
        }
    }
    for (auto& n : normalList) n = n.normalized();
    Touch();
}

// The mesh's box covers every vertex, including those no index refers to, while each sub-mesh's
// box covers only the vertices it uses.
void Mesh::RecalculateBounds() {
    if (vertexList.empty()) {
        meshBounds = Bounds();
    } else {
        Vector3 mn = vertexList[0], mx = vertexList[0];
        for (const auto& v : vertexList) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        meshBounds.SetMinMax(mn, mx);
    }
    for (auto& d : subMeshes) FillDerived(d);
    Touch();
}

// Renumbers the vertices in the order the sub-meshes first use them. With four vertices and the
// triangle 2, 0, 3, order becomes 2, 0, 3, 1 and the triangle becomes 0, 1, 2.
void Mesh::Optimize() {
    // The scratch lists are members, so that a mesh rewritten every frame optimises without
    // allocating once they have grown to its size.
    const std::size_t n = vertexList.size();
    std::vector<int>& newIndexOf = scratch.index;
    std::vector<int>& order = scratch.order;
    newIndexOf.assign(n, -1);
    order.clear();
    auto visit = [&](std::size_t v) {
        if (newIndexOf[v] < 0) {
            newIndexOf[v] = static_cast<int>(order.size());
            order.push_back(static_cast<int>(v));
        }
    };
    for (const auto& d : subMeshes)
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i)
            visit(static_cast<std::size_t>(indexList[static_cast<std::size_t>(i)] + d.baseVertex));
    // Vertices that no sub-mesh uses go last, so none is dropped and order keeps the length that
    // reorder compares with.
    for (std::size_t v = 0; v < n; ++v) visit(v);
    auto reorder = [&order](auto& list, auto& copy) {
        if (list.size() != order.size()) return;  // an attribute of another length is left alone
        // Reads come from a copy, since writing in place would overwrite entries still needed.
        copy.assign(list.begin(), list.end());
        for (std::size_t i = 0; i < order.size(); ++i) list[i] = copy[static_cast<std::size_t>(order[i])];
    };
    reorder(vertexList, scratch.vectors);
    reorder(normalList, scratch.vectors);
    reorder(uvList, scratch.uvs);
    for (auto& d : subMeshes) {
        for (int i = d.indexStart; i < d.indexStart + d.indexCount; ++i) {
            int& idx = indexList[static_cast<std::size_t>(i)];
            // The lookup includes the old base and yields an absolute number, which is why
            // baseVertex becomes 0 after the loop and not before it.
            idx = newIndexOf[static_cast<std::size_t>(idx + d.baseVertex)];
        }
        d.baseVertex = 0;
        // Must follow the reordering of vertexList, because the new indices only match the new
        // order.
        FillDerived(d);
    }
    Touch();
}

}  // namespace sg
