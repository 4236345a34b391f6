/*
 * Spends a carried victim on growth or on a web upgrade when the spider enters the zone. The
 * contact has to pass the layer, player and victim checks before anything changes.
 */
#include "game/world/trigger_zone_script.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_victim_holder.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"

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
    // The cheap layer comparison comes first, so other contacts never cost a search through the
    // ancestors.
    if (object->layer != _playerMask) return;
    PL_Main* player = object->GetComponentInParent<PL_Main>();
    if (!player || !player->plVictimHolder || !player->plVictimHolder->IsCarringVictim()) return;
    // Both outcomes cost the victim, so it is placed before the kind of zone is looked at.
    player->plVictimHolder->PlaceVictim();
    if (!isSpiderBaseTrigger) {
        // AddTreePart ignores null, so a zone without a tree part grows nothing.
        _treeManager->AddTreePart(_currentTreePart.get());
        return;
    }
    sg::Log::Info("Spider improoved");
    if (player->playerData) player->playerData->UpgradeWeb();
}

}  // namespace silkgrove
