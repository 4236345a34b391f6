/*
 * Combines the canvas groups on an object and its ancestors into one answer. A single upward walk
 * picks the groups that count; each query passes it a callback that either accumulates or stops
 * the walk early. With no group at all, the result is opaque, interactable and blocking.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace sg {

namespace {
// Calls `fn` on every enabled group from the object up; `fn` returns false to stop.
template <class F>
void WalkGroups(const GameObject& object, F&& fn) {
    for (const GameObject* g = &object; g; g = g->Parent()) {
        const auto& comps = g->Components();
        for (const auto& c : comps) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            // A skipped group does not end the chain either, even with ignoreParentGroups set.
            if (!group || !group->enabled() || group->IsDestroyPending()) continue;
            if (!fn(*group)) return;
            // Tested after the callback, so the group that cuts off its parents still counts
            // itself.
            if (group->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    WalkGroups(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const GameObject& object) {
    bool ok = true;
    WalkGroups(object, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

void CanvasGroup::Fields(FieldVisitor& v) {
    v.Field("alpha", alpha).Range(0, 1);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
    v.Field("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace sg
