/*
 * Two components that animate their own transform from a pose captured in Awake. Swing turns the
 * stored rest rotation by a sine angle, and GrowIn scales from a fraction of the stored size up to
 * all of it, starting over at each OnEnable. Each write is computed from the captured pose, not
 * from the last frame, so errors do not build up.
 */
#include "engine/graphics/motion.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/graphics/animator.h"

namespace sg {

void Swing::Fields(FieldVisitor& v) {
    v.Field("axis", axis);
    v.Field("amplitude", amplitude);
    v.Field("frequency", frequency);
    v.Field("phase", phase);
    v.Field("whileBool", whileBool);
    v.Field("unscaledTime", unscaledTime);
}

void Swing::Awake() {
    rest = transform()->localRotation();
}

void Swing::Update() {
    const Time& t = engine().time();
    const float dt = unscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    bool on = true;
    if (!whileBool.empty()) {
        if (!lookedUp) {
            animator = gameObject()->GetComponentInParent<Animator>();
            lookedUp = true;
        }
        // Without an Animator the part stays at rest; the search is made only once.
        on = animator.get() && animator->GetBool(whileBool);
    }
    // Eases in and out over about a tenth of a second instead of snapping.
    weight = Mathf::MoveTowards(weight, on ? 1.0f : 0.0f, dt * 8.0f);
    // The cycle stands still at rest, so the next swing resumes where it left off.
    if (weight > 0) cycle += dt;
    const float angle =
        amplitude * weight * std::sin(2 * Mathf::PI * frequency * cycle + phase * Mathf::Deg2Rad);
    const Vector3 a = axis.sqrMagnitude() > 0 ? axis.normalized() : Vector3{0, 1, 0};
    transform()->SetLocalRotation(rest * Quaternion::AngleAxis(angle, a));
}

void GrowIn::Fields(FieldVisitor& v) {
    v.Field("duration", duration).Min(0);
    v.Field("from", from);
}

void GrowIn::Awake() {
    target = transform()->localScale();
}

void GrowIn::OnEnable() {
    elapsed = 0;
    growing = true;
    transform()->SetLocalScale(target * from);
}

void GrowIn::OnDisable() {
    growing = false;
    // Restores the full size even when switched off halfway through the growth.
    transform()->SetLocalScale(target);
}

void GrowIn::Update() {
    if (!growing) return;
    elapsed += engine().time().deltaTime;
    const float t = duration > 0 ? Mathf::Clamp01(elapsed / duration) : 1.0f;
    // Out-back: past the full size a little, then back to it.
    const float c = 1.7f, u = t - 1;
    // k runs from 0 at t = 0 to 1 at t = 1; at t = 0.5, u = -0.5 gives 1 - 0.3375 + 0.425 =
    // 1.0875.
    const float k = 1 + (c + 1) * u * u * u + c * u * u;
    transform()->SetLocalScale(target * (from + (1 - from) * k));
    if (t >= 1) {
        growing = false;
        transform()->SetLocalScale(target);
    }
}

}  // namespace sg
