#pragma once
// Turning the visible body toward the direction of travel, at up to maxSpeedRot degrees per
// second (ramped up over 0.5 s at the first frame). The body faces +Y with its back toward -Z at
// the start; when the spider stops it keeps its last heading.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace silkgrove {

class PL_Main;

class PL_ManTern : public Foundation::AbstractBehaviour, public Foundation::IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "PL_ManTern";
    // Turning has been started (at the first frame).
    bool isCanTern = false;
    // A turn is in progress.
    bool isProcessTern = false;
    // Degrees per second, now.
    float nowSpeedRot = 0.0f;
    // Authored: degrees per second after the start-up ramp.
    float maxSpeedRot = 300.0f;
    sg::Quaternion nowQuaternion = sg::Quaternion::identity();
    sg::Quaternion needQuaternion = sg::Quaternion::identity();
    // The steering vector needQuaternion was computed for.
    sg::Vector2 oldDir{};

    // The frame, seconds of game time.
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;

    static constexpr float kRampTime = 0.5f;

private:
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<PL_Main> pl_Main;
    sg::Tween rotationSpeedTween;
};

}  // namespace silkgrove
