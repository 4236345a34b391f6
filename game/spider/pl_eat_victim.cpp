/*
 * Removes a fly from the level by handing its element to the flying objects manager, then logs the
 * meal.
 */
#include "game/spider/pl_eat_victim.h"

#include "engine/core/log.h"
#include "engine/di/container.h"
#include "foundation/elements/abstract_element.h"
#include "game/flow/level_log.h"
#include "game/world/flying_object.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

void PL_EatVictim::Inject(sg::Injector& in) {
    in.Require(_flyingObjectManager);
    in.Require(_treeManager);
}

void PL_EatVictim::EatVictim(FlyingObject* flyingObject) {
    // The cast also yields null for a null pointer, so calling with no victim does nothing.
    if (!dynamic_cast<Fly*>(flyingObject)) return;
    _flyingObjectManager->Despawn(flyingObject->AbstractElement.get());
    LogLine("Spider ate victim");
}

}  // namespace silkgrove
