#pragma once
// The spider's animation parameters: the trigger "isJump" when a jump starts, the trigger
// "isIdle" now and then while standing (one chance in five, every 6 s after the first 5 s), and
// the boolean "isMoving" every frame unless jumping.
#include "engine/core/component_type.h"
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/core/scene_state.h"

namespace sg {
class Animator;
}

namespace silkgrove {

class PL_Main;

class PL_Animator : public Foundation::AbstractBehaviour, public Foundation::IOnUpdate {
public:
    static constexpr std::string_view kTypeName = "PL_Animator";
    // Authored (optional): the spider's animator; without one, the first animator on this object
    // or below it is taken when the component is enabled.
    sg::Ref<sg::Animator> _animator;

    // Invoked by name, repeatedly: now and then sets "isIdle" while the spider stands.
    void ShowIdleAnimation();

    // The frame, seconds of game time.
    void Do(float timeDelta) override;

    static void RegisterNamed(sg::NamedCalls& calls) {
        calls.Method<&PL_Animator::ShowIdleAnimation>("ShowIdleAnimation");
    }
    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // Seconds to the first idle draw and between draws (game time).
    static constexpr float kIdleFirst = 5.0f;
    static constexpr float kIdleRepeat = 6.0f;

private:
    void ShowJumpAnimation();
    void AddJumpHandler();
    sg::Ref<Foundation::ISceneState> sceneState;
    sg::Ref<PL_Main> pl_Main;
    bool jumpHandlerAdded = false;
    bool started = false;
};

}  // namespace silkgrove
