#pragma once
// Copies the part of a mesh inside a vertical square column into another object, and plays a
// local earthquake bump on a mesh: vertices rise by a weight of their horizontal distance from
// a centre and settle back.
#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/graphics/mesh.h"
#include "engine/physics/mesh_collider.h"
#include "engine/tween/sequence.h"
#include "foundation/core/abstract_service.h"

namespace Foundation {

class ISplitManager_Earthquake3d {
public:
    virtual ~ISplitManager_Earthquake3d() = default;
    virtual void NewMesh(sg::GameObject& GOB_oldMesh, sg::GameObject& GOB_newMesh, sg::Vector3 pointCentr,
                         float width) = 0;
    virtual void NewMesh_Anim(sg::GameObject& GOB_Mesh, sg::Vector3 pointCentr, float width, float height,
                              float dur, const sg::Curve& widthCurve) = 0;
};

class SplitManager_Earthquake3d : public AbstractService<ISplitManager_Earthquake3d>,
                                  public ISplitManager_Earthquake3d {
public:
    static constexpr std::string_view kTypeName = "SplitManager_Earthquake3d";
    std::vector<sg::Vector3> verticesBase;
    std::vector<sg::Vector3> verticesNow;
    std::vector<float> forceWhere;
    int countV = 0;
    std::shared_ptr<sg::Mesh> from_Mesh;
    sg::Sequence mySequence;
    sg::Ref<sg::MeshCollider> meshCollider;

    void NewMesh(sg::GameObject& GOB_oldMesh, sg::GameObject& GOB_newMesh, sg::Vector3 pointCentr,
                 float width) override;
    void NewMesh_Anim(sg::GameObject& GOB_Mesh, sg::Vector3 pointCentr, float width, float height, float dur,
                      const sg::Curve& widthCurve) override;
    // The bump's strength now (0 at rest).
    float strength() const { return force; }

private:
    void ApplyStrength();
    float force = 0;
};

}  // namespace Foundation
