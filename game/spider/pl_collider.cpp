/*
 * Filters trigger contacts by layer and passes the flying object, looked up through the touched
 * object's parents, to the victim holder, which decides whether to take it.
 */
#include "game/spider/pl_collider.h"

#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/flow/game_manager.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_victim_holder.h"
#include "game/world/flying_object.h"

namespace silkgrove {

void PL_Collider::Inject(sg::Injector& in) {
    in.Require(pl_Main);
    in.Require(gameManager);
}

void PL_Collider::Awake() {
    _flyingObjectMask = sg::PhysicsWorld::Of(engine()).layers().NameToLayer("FlyingObject");
}

void PL_Collider::OnTriggerEnter(sg::Collider& other) {
    sg::GameObject* object = other.gameObject();
    // A layer number of -1 means the name was not found, and then each contact is ignored instead
    // of being compared with a layer that does not exist.
    if (_flyingObjectMask < 0 || object->layer != _flyingObjectMask) return;
    if (PL_VictimHolder* holder = pl_Main->plVictimHolder.get())
        holder->HoldVictim(object->GetComponentInParent<FlyingObject>());
}

}  // namespace silkgrove
