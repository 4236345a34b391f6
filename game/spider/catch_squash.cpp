/*
 * Plays a squash-and-spring on this object's scale when the holder reports a catch. Awake stores
 * the resting scale and finds the holder, OnEnable subscribes to it, Caught restarts the clock,
 * and Update computes each frame's scale from the resting one, so nothing accumulates over
 * repeated catches.
 */
#include "game/spider/catch_squash.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/graphics/particle_system.h"
#include "game/spider/pl_victim_holder.h"

namespace silkgrove {

void CatchSquash::Fields(sg::FieldVisitor& v) {
    v.Field("duration", duration).Min(0);
    v.Field("amount", amount).Min(0);
    v.Field("sparkle", sparkle);
    v.Field("sparkleCount", sparkleCount).Min(0);
}

void CatchSquash::Awake() {
    rest = transform()->localScale();
    holder.Reset(gameObject()->GetComponentInParent<PL_VictimHolder>(true));
}

void CatchSquash::OnEnable() {
    if (PL_VictimHolder* h = holder.get()) Observe<&CatchSquash::Caught>(h->OnVictimCaught());
}

void CatchSquash::OnDisable() {
    AbstractBehaviour::OnDisable();
    squashing = false;
    // Update cannot finish the spring while disabled, so the resting scale is put back here.
    transform()->SetLocalScale(rest);
}

void CatchSquash::Caught(FlyingObject&) {
    elapsed = 0;
    // With a duration of 0 no squash starts, which also keeps Update from dividing by zero; the
    // sparks still fly.
    squashing = duration > 0;
    if (sg::ParticleSystem* p = sparkle.get()) p->Emit(sparkleCount);
}

void CatchSquash::Update() {
    if (!squashing) return;
    elapsed += engine().time().deltaTime;
    const float t = elapsed / duration;
    if (t >= 1) {
        squashing = false;
        transform()->SetLocalScale(rest);
        return;
    }
    // A damped spring from full squash: one and a half swings, dying away.
    const float w = amount * std::exp(-4.0f * t) * std::cos(3.0f * 3.14159265f * t);
    // With amount 0.35, t = 0 gives w = 0.35 and factors 1.35, 0.65 and 0.79; at t = 1/3, w is
    // about -0.09, so the body is narrower and longer than at rest.
    transform()->SetLocalScale({rest.x * (1 + w), rest.y * (1 - w), rest.z * (1 - 0.6f * w)});
}

}  // namespace silkgrove
