/*
 * Turns a collider entering a zone into a delivered victim. The entering object must be on the
 * player's layer and have a carrier on it or above it that holds a victim; otherwise nothing
 * happens. The delivery then goes to the tree or to the carrier's web.
 */
#include "game/world/trigger_zone_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/flow/level_log.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"
#include "game/world/victim_carrier.h"

namespace silkgrove {

void TriggerZoneScript::Fields(sg::FieldVisitor& v) {
    v.Field("isSpiderBaseTrigger", isSpiderBaseTrigger);
}

void TriggerZoneScript::Inject(sg::Injector& in) {
    in.Require(_treeManager);
}

void TriggerZoneScript::Awake() {
    _playerMask = sg::PhysicsWorld::Of(engine()).layers().NameToLayer("PL");
    _currentTreePart.Reset(gameObject()->GetComponentInParent<TreePart>(true));
}

void TriggerZoneScript::OnTriggerEnter(sg::Collider& other) {
    sg::GameObject* object = other.gameObject();
    // Compares layer numbers for equality; `_playerMask` holds an index, not a set of bits.
    if (object->layer != _playerMask) return;
    IVictimCarrier* player = object->GetComponentInParent<IVictimCarrier>();
    if (!player || !player->IsCarryingVictim()) return;
    // Placed first, so the victim is already down when growing the part raises its event or wins
    // the level.
    player->PlaceVictim();
    if (!isSpiderBaseTrigger) {
        _treeManager->AddTreePart(_currentTreePart.get());
        return;
    }
    LogLine("Spider improoved");
    player->UpgradeWeb();
}

}  // namespace silkgrove
