/*
 * Switches the base's authored zone object on and off for TreeManager; without a zone object both
 * calls do nothing.
 */
#include "game/world/spider_base.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void SpiderBase::Fields(sg::FieldVisitor& v) {
    v.Field("_triggerCollider", _triggerCollider);
}

void SpiderBase::ShowColliderZone() {
    if (_triggerCollider) _triggerCollider->SetActive(true);
}

void SpiderBase::HideColliderZone() {
    if (_triggerCollider) _triggerCollider->SetActive(false);
}

}  // namespace silkgrove
