/*
 * Makes a web's strands flash wide and bright when it is switched on, then settle to their normal
 * look. Awake records the resting scale and colour of each direct child with a renderer, OnEnable
 * starts the clock, and Update turns elapsed time into a strength that Apply blends in, starting
 * from the recorded values so that nothing adds up over frames.
 */
#include "game/spider/web_shimmer.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"

namespace silkgrove {

void WebShimmer::Fields(sg::FieldVisitor& v) {
    v.Field("duration", duration).Min(0);
    v.Field("flare", flare).Min(1);
    v.Field("flash", flash);
}

void WebShimmer::Awake() {
    // Each strand gets its own material now, when the web is first made, not while it is laid.
    strands.clear();
    for (sg::Transform* child : transform()->Children()) {
        auto* renderer = child->gameObject()->GetComponent<sg::Renderer>();
        if (!renderer) continue;
        std::shared_ptr<sg::Material> material = renderer->material();
        strands.push_back({sg::Ref<sg::Transform>(child), child->localScale(), material,
                           material ? material->color() : sg::Color::white()});
    }
}

void WebShimmer::OnEnable() {
    elapsed = 0;
    // A duration of 0 means no shimmer, which also keeps Update from dividing by zero.
    shimmering = duration > 0;
    Apply(shimmering ? 1.0f : 0.0f);
}

void WebShimmer::OnDisable() {
    shimmering = false;
    Apply(0);
}

void WebShimmer::Update() {
    if (!shimmering) return;
    elapsed += engine().time().deltaTime;
    const float t = elapsed / duration;
    if (t >= 1) {
        shimmering = false;
        Apply(0);
        return;
    }
    // Dying away, with a flicker on top: a glint running over the silk.
    const float fade = (1 - t) * (1 - t);
    // Five swings between 1 and 0.5. At t = 0.1 the cosine is -1, so flicker is 0.5, fade is 0.81
    // and the strength about 0.4.
    const float flicker = 0.75f + 0.25f * std::cos(2 * 3.14159265f * 5 * t);
    Apply(fade * flicker);
}

void WebShimmer::Apply(float k) {
    // With flare 3 and k 0.5 a strand is twice as wide; k 0 gives exactly the recorded look. The z
    // scale is left at its recorded value.
    const float across = 1 + (flare - 1) * k;
    for (const Strand& s : strands) {
        if (sg::Transform* t = s.transform.get())
            t->SetLocalScale({s.scale.x * across, s.scale.y * across, s.scale.z});
        if (s.material) s.material->SetColor(sg::Color::Lerp(s.color, flash, k));
    }
}

}  // namespace silkgrove
