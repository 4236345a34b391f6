#pragma once
// Steering: the floating joystick's deflection turned into a smoothed direction. The target
// direction is the last deflection normalised; the current steering vector moves toward it in a
// straight line at speedChange per second, so it is shorter than 1 while turning and the spider
// slows down in turns. At the joystick's rim the steering asks the aiming for a jump.
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"
#include "foundation/input/touch_manager_interface.h"

namespace silkgrove {

class PL_Main;

class PL_Control : public Foundation::AbstractBehaviour,
                   public Foundation::IOnTouchJoystick,
                   public Foundation::IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "PL_Control";
    // The current steering vector: length 1 when settled on a direction, shorter while turning.
    sg::Vector2 nowDir{};
    // The spider is standing (no steering).
    bool isDirZero = true;
    // Authored: how fast nowDir moves toward needDir, vector length per second.
    float speedChange = 4.0f;

    // Stops the spider at once: nowDir zero and standing; the target direction is left as it is.
    void StopSpider();
    // A jump has ended: the steering stands again. With no finger on the screen the target is
    // dropped as well, since the lift came during the jump and was not heard: without this a
    // jump shorter than the steering's ramp left the spider walking on with nothing held.
    void JumpLanded();

    // The target direction (the last deflection normalised, or zero) and whether nowDir is still
    // moving toward it.
    sg::Vector2 NeedDir() const { return needDir; }
    bool IsChangeDir() const { return isChangeDir; }

    // The joystick deflection (length at most 1; zero when the finger is lifted).
    void Do(sg::Vector2 offsetJoystick) override;
    // The frame, seconds of game time.
    void Do(float timeDelta) override;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;

    // A deflection at least this long asks the aiming for a jump.
    static constexpr float kRimDeflection = 0.95f;

private:
    sg::Ref<Foundation::ITouchManager> touchManager;
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<PL_Main> pl_Main;
    sg::Vector2 needDir{};
    bool isChangeDir = false;
};

}  // namespace silkgrove
