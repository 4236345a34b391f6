#pragma once
// A collider from mesh data: vertices and triangle indices (three per triangle). A convex one is
// the convex hull of the vertices and may move with any rigid body; a non-convex one is the
// triangle mesh itself, meant for static colliders (and kinematic ones), and is never part of a
// dynamic body's solid shape: it then only follows the body's transform.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/field_checks.h"
#include "engine/physics/collider.h"

namespace sg {

class MeshCollider : public Collider, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";
    bool convex = false;

    // Replaces the mesh data. Throws EngineError when the index count is not a multiple of
    // three or an index is outside the vertices.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return meshVertices; }
    const std::vector<int>& indices() const { return meshIndices; }

    ColliderShape Shape() const override;
    // Lists convex, vertices and indices (the mesh data is copied with the component).
    void Fields(FieldVisitor& v) override;
    // A file's indices make whole triangles of its vertices, as SetMesh demands.
    void CheckFields(FieldChecks& checks) const override;
    // Why `indices` do not make whole triangles of `vertexCount` vertices; empty when they do.
    static std::string MeshProblem(std::size_t vertexCount, const std::vector<int>& indices);

private:
    std::vector<Vector3> meshVertices;
    std::vector<int> meshIndices;
    std::uint32_t version = 1;
};

}  // namespace sg
