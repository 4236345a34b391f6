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
    looks.clear();
    for (sg::Transform* child : transform()->Children()) {
        sg::GameObject* g = child->gameObject();
        if (!g->GetComponent<sg::Renderer>() || g->GetComponent<sg::Collider>()) continue;
        looks.push_back({sg::Ref<sg::Transform>(child), child->localPosition(), child->localScale()});
    }
}

float PartGrowth::Progress() const {
    return growing && length > 0 ? std::min(1.0f, elapsed / length) : 1.0f;
}

void PartGrowth::OnEnable() {
    const bool last = tree && tree->PartCount() > 0 && tree->GrownCount() == tree->PartCount();
    length = last ? lastDuration : duration;
    elapsed = 0;
    growing = length > 0;
    burstDue = burst ? (last ? lastBurstCount : burstCount) : 0;
    Apply(growing ? from : 1.0f);
}

void PartGrowth::OnDisable() {
    growing = false;
    burstDue = 0;
    Apply(1.0f);
}

void PartGrowth::Update() {
    if (burstDue > 0) {
        // A frame after the switch, once the burst's own system is awake and enabled.
        if (sg::ParticleSystem* p = burst.get()) p->Emit(burstDue);
        burstDue = 0;
    }
    if (!growing) return;
    elapsed += engine().time().unscaledDeltaTime;
    const float t = Progress();
    // Out-back: out past the full length a little, then back to it.
    const float c = 1.7f, u = t - 1;
    const float eased = 1 + (c + 1) * u * u * u + c * u * u;
    Apply(from + (1 - from) * eased);
    if (t >= 1) {
        growing = false;
        Apply(1.0f);
    }
}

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
