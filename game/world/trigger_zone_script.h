#pragma once
// A growth zone's trigger handler: the spider entering it with a victim places the victim, and
// the zone's tree part grows (or, at the spider base, the spider's web is upgraded).
#include "engine/core/object.h"
#include "engine/physics/collision_events.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

class TreeManager;
class TreePart;

class TriggerZoneScript : public Foundation::AbstractBehaviour, public sg::ICollisionHandler {
public:
    static constexpr std::string_view kTypeName = "TriggerZoneScript";
    // Injected.
    sg::Ref<TreeManager> _treeManager;
    // The number of the layer "PL", looked up at creation.
    int _playerMask = -1;
    // The nearest tree part on this object or its ancestors, found at creation; empty for the
    // spider base's zone.
    sg::Ref<TreePart> _currentTreePart;
    // Authored: the zone belongs to the spider base.
    bool isSpiderBaseTrigger = false;

    void OnTriggerEnter(sg::Collider& other) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Awake() override;
};

}  // namespace silkgrove
