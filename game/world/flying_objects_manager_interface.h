#pragma once
// The flying-creature service: the creatures in play, spawning and taking them back.
#include <vector>

#include "engine/core/object.h"
#include "foundation/core/observer_list.h"
#include "foundation/elements/abstract_element.h"
#include "foundation/elements/config_element.h"
#include "game/world/world_events.h"

namespace silkgrove {

class IFlyingObjectsManager {
public:
    virtual ~IFlyingObjectsManager() = default;
    // The creatures in play, in spawn order.
    virtual const std::vector<sg::Ref<Foundation::AbstractElement>>& SpawnedFlyingObjects() const = 0;
    // One creature of the type on a random path.
    virtual void Spawn(Foundation::ConfigElement::TypeElement flyTypeElement) = 0;
    // Spawn of the first type the service may spawn.
    virtual void SpawnFly() = 0;
    // Takes the creature out of play and returns it to its pool (nothing when it is not in play).
    virtual void Despawn(Foundation::AbstractElement* flyingObject) = 0;

    // A fly of this service halted in `webs` webs: raises OnFlyStuck (told by the fly).
    virtual void FlyStuck(FlyingObject& fly, int webs) = 0;
    virtual Foundation::ObserverList<IOnFlyStuck>& OnFlyStuck() = 0;
};

}  // namespace silkgrove
