#pragma once
// Holds the mesh an object draws. sharedMesh is the asset (possibly shared by many objects);
// mesh() is the object's own copy, made from the shared mesh the first time it is asked for,
// and from then on also what sharedMesh() returns. Authored as "mesh": an asset name
// ("primitive:Cube", see AssetLibrary).
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/graphics/mesh.h"

namespace sg {

class MeshFilter : public Component {
public:
    static constexpr std::string_view kTypeName = "MeshFilter";
    const std::shared_ptr<Mesh>& sharedMesh() const;
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    // The object's own mesh, safe to edit (an empty mesh when there was none).
    const std::shared_ptr<Mesh>& mesh();
    // Makes `mesh` this object's own mesh (no copy is made of it).
    void SetMesh(std::shared_ptr<Mesh> mesh);

    void Fields(FieldVisitor& v) override;
    // Finds the named mesh when the object is made, not at its first draw in play.
    void Awake() override { Resolve(); }

private:
    void Resolve() const;
    std::string meshName;
    mutable std::string resolvedName;
    mutable std::shared_ptr<Mesh> resolved;
    bool ownCopy = false;
};

}  // namespace sg
