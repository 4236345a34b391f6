#pragma once
// Building the mesh of a broken piece (or of the standing remainder) from the triangles of an
// object's mesh that touch a set of taken vertices: border triangles are kept whole and their
// outer vertices pulled toward the inside, optionally with a back layer (thin) or a back layer
// moved inward with side walls (fat).
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/mesh.h"

namespace Foundation {

enum class TypeBreakOb { part = 0, all = 10 };
enum class TypeBackWall { not_ = 0, thin = 10, fat = 20 };
enum class Razrezaem { rovno_5 = 0, random_3_7 = 1 };

struct ParamMeshBreakOb {
    std::vector<sg::Vector3> newVertices;
    std::vector<int> newTriangles;
    std::vector<sg::SubMeshDescriptor> newSubMesh;
    std::vector<sg::Vector3> verticesForCol;  // smallest x, y, z, largest x, y, z
    sg::Vector3 offsetCenter;
    std::vector<sg::Vector2> newUV1;
};

// Old vertex index -> new index, remembering the order of insertion.
class TakenVertices {
public:
    void Reset(std::size_t vertexCount) {
        newOf.assign(vertexCount, -1);
        order.clear();
    }
    bool Has(int old) const { return newOf[static_cast<std::size_t>(old)] >= 0; }
    int Add(int old) {
        int& n = newOf[static_cast<std::size_t>(old)];
        if (n < 0) {
            n = static_cast<int>(order.size());
            order.push_back(old);
        }
        return n;
    }
    int NewOf(int old) const { return newOf[static_cast<std::size_t>(old)]; }
    std::size_t size() const { return order.size(); }
    bool empty() const { return order.empty(); }
    const std::vector<int>& Order() const { return order; }

private:
    std::vector<int> newOf;
    std::vector<int> order;
};

// The vertices inside the box (inclusive) in ascending order; `running`, when given, marks them.
void TakeVerticesInBox(const std::vector<sg::Vector3>& vertices, sg::Vector3 min, sg::Vector3 max,
                       TakenVertices& out, std::vector<bool>* running);

ParamMeshBreakOb CreatMesh(const sg::Mesh& mesh, TakenVertices& taken, Razrezaem razrezaem,
                           TypeBackWall backWall, bool isChangeCenter, float widthWall);

// Clears the mesh and writes the built one into it.
void WriteBreakMesh(const ParamMeshBreakOb& param, sg::Mesh& mesh);

}  // namespace Foundation
