#pragma once
// One branch or flower of the level's tree. A part has grown when its mesh is on; a part that has
// not grown stands behind its obstacle and offers its growth zone (a trigger) while the spider
// carries a victim and the part is a child of a grown part.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

class TreePart : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "TreePart";
    // Authored: the part is a flower; flowers grow only in flower time.
    bool IsFlower = false;
    // Authored: the visible part, on exactly when the part has grown.
    sg::Ref<sg::GameObject> _treeMesh;
    // Authored, optional: an obstacle that stands while the part has not grown.
    sg::Ref<sg::GameObject> _blockingCollider;
    // Authored: the parts that can grow from this one, in order (a flower stops the walk over
    // its later siblings before flower time).
    std::vector<sg::Ref<TreePart>> _childrenParts;
    // Authored: this part's growth zone (a trigger collider with a TriggerZoneScript).
    sg::Ref<sg::GameObject> _triggerCollider;
    // The part has grown.
    bool IsActive = false;

    // Switches on the zones of the children that have not grown, stopping at the first flower
    // child while it is not flower time.
    void ShowGrowthColliderZone(bool isFlowerTime);
    // Switches off the zones of the children that have not grown (flowers included).
    void HideGrowthColliderZone();
    // IsActive := true / false, then applied.
    void ActivateTreePart();
    void DeactivateTreePart();
    // Applies IsActive: the mesh on when grown; the zone and the obstacle on when not.
    void SetPartTree();

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
};

}  // namespace silkgrove
