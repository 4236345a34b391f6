#pragma once
// What the player is after at this moment, in world space: the growth zones on show (the tree's
// and the spider base's, shown while the spider carries a victim) and the flies stuck in webs.
// The level's camera keeps the zones in view; the HUD points at whatever is out of view. The
// walks read the tree and the creature service as they stand and allocate nothing.
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "game/world/spider_base.h"
#include "game/world/flying_object.h"
#include "game/world/flying_objects_manager_interface.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"

namespace silkgrove {

// The middle of a zone object's box (its object's position without one) and half its length
// along the box's local x (zero without one), in world units.
struct ZoneSpan {
    sg::Vector3 centre;
    sg::Vector3 halfAlong;
};

inline ZoneSpan SpanOfZone(const sg::GameObject& zone) {
    const sg::Transform* t = zone.transform();
    if (const auto* box = zone.GetComponent<sg::BoxCollider>()) {
        const sg::Vector3 c = t->TransformPoint(box->center);
        const sg::Vector3 end = t->TransformPoint(box->center + sg::Vector3{box->size.x * 0.5f, 0, 0});
        return {c, end - c};
    }
    return {t->position(), {}};
}

// Calls f(ZoneSpan) for each growth zone switched on in the scene (the spider base's included).
template <class F>
void ForEachShownZone(const TreeManager& tree, F&& f) {
    for (const auto& part : tree._treeParts)
        if (part && part->_triggerCollider && part->_triggerCollider->activeInHierarchy())
            f(SpanOfZone(*part->_triggerCollider));
    if (tree._spiderBase && tree._spiderBase->_triggerCollider &&
        tree._spiderBase->_triggerCollider->activeInHierarchy())
        f(SpanOfZone(*tree._spiderBase->_triggerCollider));
}

// Calls f(Vector3) with the position of each fly in play that hangs in a web and is not taken.
template <class F>
void ForEachStuckFly(const IFlyingObjectsManager& flies, F&& f) {
    for (const auto& element : flies.SpawnedFlyingObjects()) {
        if (!element || !element->gameObject()->activeInHierarchy()) continue;
        const Fly* fly = element->gameObject()->GetComponent<Fly>();
        if (!fly || fly->IsCatched || !fly->_splineFollower || fly->_splineFollower->follow) continue;
        f(fly->transform()->position());
    }
}

}  // namespace silkgrove
