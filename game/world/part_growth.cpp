/*
 * Grows a part's visible meshes by rewriting their local transforms. Awake stores the authored
 * position and scale of each child it may move; the tree's event starts a growth, Update advances
 * it and Apply works out each pose from the stored values, not the current ones, so repeated
 * growths cannot drift.
 */
#include "game/world/part_growth.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/graphics/particle_system.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "game/world/tree_manager.h"
#include "game/world/tree_part.h"

namespace silkgrove {

void PartGrowth::Fields(sg::FieldVisitor& v) {
    v.Field("duration", duration).Min(0);
    v.Field("lastDuration", lastDuration).Min(0);
    v.Field("from", from).Min(0);
    v.Field("burst", burst);
    v.Field("burstCount", burstCount).Min(0);
    v.Field("lastBurstCount", lastBurstCount).Min(0);
}

void PartGrowth::Inject(sg::Injector& in) {
    in.Optional(tree);
}

void PartGrowth::Awake() {
    part.Reset(gameObject()->GetComponent<TreePart>());
    looks.clear();
    sg::GameObject* mesh = part ? part->_treeMesh.get() : nullptr;
    if (!mesh) return;
    for (sg::Transform* child : mesh->transform()->Children()) {
        sg::GameObject* g = child->gameObject();
        if (!g->GetComponent<sg::Renderer>() || g->GetComponent<sg::Collider>()) continue;
        looks.push_back({sg::Ref<sg::Transform>(child), child->localPosition(), child->localScale()});
    }
}

float PartGrowth::Progress() const {
    return growing && length > 0 ? std::min(1.0f, elapsed / length) : 1.0f;
}

void PartGrowth::OnEnable() {
    if (TreeManager* t = tree.get()) Observe<&PartGrowth::PartGrown>(t->OnPartGrown());
}

// A growth cut short is brought to full size here, because no further Update will finish it.
void PartGrowth::OnDisable() {
    AbstractBehaviour::OnDisable();
    growing = false;
    Apply(1.0f);
}

// The tree tells its observers of every part, so the others are dropped first. With a length of 0
// the part stands at full size at once, but still bursts.
void PartGrowth::PartGrown(TreePart& grownPart, int grown, int total) {
    if (&grownPart != part.get()) return;
    const bool last = grown == total;
    length = last ? lastDuration : duration;
    elapsed = 0;
    growing = length > 0;
    Apply(growing ? from : 1.0f);
    if (sg::ParticleSystem* p = burst.get()) p->Emit(last ? lastBurstCount : burstCount);
}

void PartGrowth::Update() {
    if (!growing) return;
    elapsed += engine().time().unscaledDeltaTime;
    const float t = Progress();
    // Out-back: out past the full length a little, then back to it.
    const float c = 1.7f, u = t - 1;
    // Runs from 0 at t = 0 to 1 at t = 1. At t = 0.5 it is 1 - 0.3375 + 0.425 = 1.0875, which with
    // `from` at 0.05 gives a `k` of about 1.083.
    const float eased = 1 + (c + 1) * u * u * u + c * u * u;
    Apply(from + (1 - from) * eased);
    if (t >= 1) {
        growing = false;
        Apply(1.0f);
    }
}

// At k = 0.05 `across` is 0.445, and it reaches its cap of 1 at k = 2/3, so the overshoot shows
// along x only.
void PartGrowth::Apply(float k) {
    // Across the part it fills out faster than along it.
    const float across = std::min(1.0f, 0.4f + 0.6f * std::max(0.0f, k) * 1.5f);
    for (const Look& look : looks) {
        sg::Transform* t = look.transform.get();
        if (!t) continue;
        t->SetLocalPosition({look.position.x * k, look.position.y * across, look.position.z});
        t->SetLocalScale({look.scale.x * k, look.scale.y * across, look.scale.z * across});
    }
}

}  // namespace silkgrove
