#pragma once
// Breathes its object's scale while it is switched on: the authored scale times
// 1 + amplitude * sin(2π t / period), t the game seconds since it was switched on, so a growth
// zone's ghost of its part pulses from the part's foot.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace silkgrove {

class ZonePulse : public sg::Component {
public:
    static constexpr std::string_view kTypeName = "ZonePulse";
    // A share of the authored scale.
    float amplitude = 0.08f;
    // Seconds of game time per breath.
    float period = 1.2f;

    void Fields(sg::FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    sg::Vector3 restScale{1, 1, 1};
    float elapsed = 0.0f;
};

}  // namespace silkgrove
