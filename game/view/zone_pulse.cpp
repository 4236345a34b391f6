/*
 * Swings the object's local scale around the one captured in Awake, restarting the breath at each
 * enable.
 */
#include "game/view/zone_pulse.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace silkgrove {

void ZonePulse::Fields(sg::FieldVisitor& v) {
    v.Field("amplitude", amplitude).Min(0);
    v.Field("period", period).Positive();
}

void ZonePulse::Awake() {
    restScale = transform()->localScale();
}

void ZonePulse::OnEnable() {
    elapsed = 0.0f;
}

void ZonePulse::OnDisable() {
    // Without this, an object switched off mid-breath would keep its swollen or shrunken scale.
    transform()->SetLocalScale(restScale);
}

void ZonePulse::Update() {
    // The wrap keeps elapsed below one period, so float precision holds; at 0.3 s of a 1.2 s
    // period the sine is 1 and amplitude 0.08 gives k = 1.08.
    elapsed = std::fmod(elapsed + engine().time().deltaTime, period);
    const float k = 1.0f + amplitude * std::sin(2.0f * sg::Mathf::PI * elapsed / period);
    transform()->SetLocalScale(restScale * k);
}

}  // namespace silkgrove
