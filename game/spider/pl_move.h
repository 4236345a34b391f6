#pragma once
// Walking: the steering vector times the walking speed becomes the body's velocity in the X-Y
// plane, every physics step. The speed ramps up to maxSpeed over 0.5 s at the spider's first
// frame. A fast run from the aiming overrides walking at 1.5 times the speed.
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace silkgrove {

class PL_Main;

class PL_Move : public Foundation::AbstractBehaviour, public Foundation::IOnFixedUpdate {
public:
    static constexpr std::string_view kTypeName = "PL_Move";
    // Walking has been started (at the first frame).
    bool isCanRun = false;
    // World units per second, now.
    float nowSpeed = 0.0f;
    // Authored: world units per second after the start-up ramp.
    float maxSpeed = 2.5f;

    // Starts walking, if not started yet: the speed ramps from its current value to maxSpeed.
    void StartRun();

    // The physics step.
    void Do() override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;

    // Seconds of the start-up ramp; the fast run's speed factor.
    static constexpr float kRampTime = 0.5f;
    static constexpr float kFastRunFactor = 1.5f;

private:
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<PL_Main> pl_Main;
    sg::Tween speedTween;
};

}  // namespace silkgrove
