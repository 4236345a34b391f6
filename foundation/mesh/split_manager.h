#pragma once
// Cuts the meshes of split targets with an axis-aligned plane (in the target mesh's local
// coordinates): into two capped parts, into a squashed top piece, into an open slab, or by
// trimming the target itself. Pieces are copies of an authored template made through the
// container, so that they are injected.
#include "engine/core/object.h"
#include "engine/di/container.h"
#include "foundation/core/abstract_service.h"
#include "foundation/mesh/split_mesh_info.h"
#include "foundation/mesh/split_target.h"

namespace Foundation {

class ISplitManager {
public:
    virtual ~ISplitManager() = default;
    // The new piece holds the part above the plane; the target keeps the part below.
    virtual sg::GameObject* Cat_2part(ISplitTarget& target, KordinataSplit axis, float valueSplit) = 0;
    // A squashed piece of the part above the plane, or nullptr when the mesh lies wholly below it.
    virtual sg::GameObject* Crush_1piece(ISplitTarget& target, KordinataSplit axis, float valueSplit) = 0;
    // A piece holding the open slab between the two planes.
    virtual sg::GameObject* Crush_2piece(ISplitTarget& target, KordinataSplit axis, float valueSplit_min,
                                         float valueSplit_max) = 0;
    // Trims the target to the part below the plane; false when the mesh lies wholly below it.
    virtual bool Crush_3pieceMain(ISplitTarget& target, KordinataSplit axis, float valueSplit) = 0;
};

class SplitManager : public AbstractService<ISplitManager>, public ISplitManager {
public:
    static constexpr std::string_view kTypeName = "SplitManager";
    sg::DiContainer* diContainer = nullptr;
    // Template of a cut-off piece: a mesh filter, a mesh renderer and a mesh collider.
    sg::Ref<sg::GameObject> pref_piece;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;

    sg::GameObject* Cat_2part(ISplitTarget& target, KordinataSplit axis, float valueSplit) override;
    sg::GameObject* Crush_1piece(ISplitTarget& target, KordinataSplit axis, float valueSplit) override;
    sg::GameObject* Crush_2piece(ISplitTarget& target, KordinataSplit axis, float valueSplit_min,
                                 float valueSplit_max) override;
    bool Crush_3pieceMain(ISplitTarget& target, KordinataSplit axis, float valueSplit) override;

private:
    sg::GameObject* CreatePiece(ISplitTarget& target);
};

// Gives the object's mesh collider (on it or below) the vertices and indices of the info.
void SetColliderMesh(sg::GameObject& object, const SplitMeshInfo& info);

}  // namespace Foundation
