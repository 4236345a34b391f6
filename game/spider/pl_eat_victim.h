#pragma once
// Eats a fly outright: it leaves the level at once. Nothing in the game calls it.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace silkgrove {

class FlyingObject;
class IFlyingObjectsManager;
class TreeManager;

class PL_EatVictim : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PL_EatVictim";
    // A fly leaves the level with "Spider ate victim" in the log; anything else is ignored.
    void EatVictim(FlyingObject* flyingObject);

    void Inject(sg::Injector& in) override;

private:
    sg::Ref<IFlyingObjectsManager> _flyingObjectManager;
    sg::Ref<TreeManager> _treeManager;
};

}  // namespace silkgrove
