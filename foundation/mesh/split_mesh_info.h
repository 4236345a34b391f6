#pragma once
// An editable copy of a mesh and the bookkeeping of the last axis-plane cut made on it.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/mesh.h"

namespace Foundation {

// The cut axis.
enum class KordinataSplit { XXX = 0, YYY = 1, ZZZ = 2 };

// The coordinate of a point on a cut axis.
inline float& AxisOf(sg::Vector3& p, KordinataSplit axis) {
    return axis == KordinataSplit::XXX ? p.x : axis == KordinataSplit::YYY ? p.y : p.z;
}
inline float AxisOf(const sg::Vector3& p, KordinataSplit axis) {
    return axis == KordinataSplit::XXX ? p.x : axis == KordinataSplit::YYY ? p.y : p.z;
}

// A crossing edge of a cut: x is its kept end, y its dropped end (vertex indices before the cut).
struct GranEdge {
    int x = 0;
    int y = 0;
    bool operator==(const GranEdge&) const = default;
    std::uint64_t Key() const {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(y);
    }
};

// Map from a crossing edge to the vertex made on it, walked in insertion order.
class EdgeVertexMap {
public:
    // The vertex of the edge, or -1.
    int Find(GranEdge e) const {
        auto it = lookup.find(e.Key());
        return it == lookup.end() ? -1 : entries[static_cast<std::size_t>(it->second)].second;
    }
    // Adds the edge unless it is there; returns whether it was added.
    bool Add(GranEdge e, int vertex) {
        if (!lookup.emplace(e.Key(), static_cast<int>(entries.size())).second) return false;
        entries.emplace_back(e, vertex);
        return true;
    }
    void Set(GranEdge e, int vertex) {
        auto it = lookup.find(e.Key());
        if (it == lookup.end())
            Add(e, vertex);
        else
            entries[static_cast<std::size_t>(it->second)].second = vertex;
    }
    void Clear() {
        entries.clear();
        lookup.clear();
    }
    bool empty() const { return entries.empty(); }
    std::size_t size() const { return entries.size(); }
    const std::vector<std::pair<GranEdge, int>>& items() const { return entries; }
    std::vector<std::pair<GranEdge, int>>& items() { return entries; }

private:
    std::vector<std::pair<GranEdge, int>> entries;
    std::unordered_map<std::uint64_t, int> lookup;
};

struct SplitMeshInfo {
    std::vector<sg::Vector3> vertices;
    // Three indices per triangle, every sub-mesh one after another.
    std::vector<int> triangles;
    // First UV channel, one per vertex.
    std::vector<sg::Vector2> uv;
    std::vector<sg::SubMeshDescriptor> subMesh;
    // Bookkeeping of the last plane cut (old indices are those from before the cut).
    EdgeVertexMap HOLE_dic_granOld_newN;
    std::vector<int> HOLE_trianglesOld_1_0_0;         // kept, dropped, dropped
    std::vector<int> HOLE_trianglesOld_1_1_0;         // kept, kept, dropped
    std::vector<std::vector<int>> SUB_trianglesNew;   // whole kept triangles, per sub-mesh
    std::vector<std::vector<int>> SUB_trianglesNew2;  // triangles made from cut ones, per sub-mesh
};

}  // namespace Foundation
