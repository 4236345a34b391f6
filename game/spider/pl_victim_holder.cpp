/*
 * Moves a fly from free flight onto the spider's body and later hands it back for despawning.
 * HoldVictim shuts down the fly's own motion, touch and highlight, hangs it on the holder point,
 * tells the observers and then has the tree show its zones. PlaceVictim turns the path follower
 * and collider on again, detaches the fly and hides the zones. The carrying flag links the two:
 * while it is set, HoldVictim refuses another fly.
 */
#include "game/spider/pl_victim_holder.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/graphics/outline.h"
#include "engine/paths/path_follower.h"
#include "engine/physics/collider.h"
#include "foundation/elements/abstract_element.h"
#include "game/flow/level_log.h"
#include "game/world/flying_object.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"

namespace silkgrove {

void PL_VictimHolder::Fields(sg::FieldVisitor& v) {
    v.Field("_victimHolderPoint", _victimHolderPoint);
}

void PL_VictimHolder::Inject(sg::Injector& in) {
    in.Require(_flyingObjectManager);
    in.Require(_treeManager);
}

void PL_VictimHolder::HoldVictim(FlyingObject* flyingObject) {
    if (isCarringVictim || !flyingObject) return;
    Fly* fly = dynamic_cast<Fly*>(flyingObject);
    if (!fly) return;
    if (fly->Speed > 0) fly->Stop();
    _victim.Reset(fly);
    sg::GameObject* object = fly->gameObject();
    if (auto* follower = object->GetComponent<sg::PathFollower>()) follower->SetEnabled(false);
    if (auto* collider = object->GetComponentInChildren<sg::Collider>()) collider->SetEnabled(false);
    if (auto* highlight = object->GetComponent<sg::Outline>()) highlight->SetEnabled(false);
    sg::Transform* t = fly->transform();
    // Zeroes the first child's own offset, so that it sits exactly at the holder point once the
    // root is there.
    if (t->childCount() > 0) t->GetChild(0)->SetLocalPosition({0, 0, 0});
    // Without an authored point the fly still counts as carried; it just stays where it was
    // stopped.
    if (sg::Transform* point = _victimHolderPoint.get()) {
        t->SetPosition(point->position());
        t->SetParent(point, true);
    }
    // Both flags are set before the observers run, so an observer that asks IsCarringVictim
    // already gets true.
    fly->IsCatched = true;
    isCarringVictim = true;
    LogLine("Fly caught");
    for (IOnVictimCaught* o : onVictimCaught.Enumerate()) o->Do(*fly);
    _treeManager->ShowPossibleTriggerZone();
}

void PL_VictimHolder::PlaceVictim() {
    FlyingObject* victim = _victim.get();
    if (victim) {
        sg::GameObject* object = victim->gameObject();
        if (auto* follower = object->GetComponent<sg::PathFollower>()) follower->SetEnabled(true);
        // The collider was switched off on the take; include inactive parts in the search.
        if (auto* collider = object->GetComponentInChildren<sg::Collider>(true)) collider->SetEnabled(true);
        victim->transform()->SetParent(nullptr, true);
        _flyingObjectManager->Despawn(victim->AbstractElement.get());
    }
    // Runs even when the victim reference is empty, so the holder can take the next fly.
    isCarringVictim = false;
    _treeManager->HidePossibleTriggerZone();
}

}  // namespace silkgrove
