#pragma once
// The jump: when the aiming has found a branch, the spider's body moves to the landing point at
// JumpDurationSpeed units per second, and a web of the spider's current kind is laid from the
// spider toward the target, growing at the same speed.
#include "engine/core/action.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/input/touch_manager_interface.h"

namespace sg {
class GameObject;
}

namespace silkgrove {

class PL_Main;
class PL_CheckJump;
class SpiderWebManager;

class PLDO_Jump : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PLDO_Jump";
    // A jump is in progress (from the aim's success until the body's move has ended).
    bool IsJumping = false;
    // Raised when a jump STARTS (the name notwithstanding).
    sg::Action<> OnJumpComleted;
    // World units per second of the jump and of the web's growth.
    static constexpr float JumpDurationSpeed = 5.0f;

    // Authored, read by nothing: two object references.
    sg::Ref<sg::GameObject> _jumpEffect;
    sg::Ref<sg::GameObject> _landEffect;

    void Fields(sg::FieldVisitor& v) override;
    void Inject(sg::Injector& in) override;
    void Start() override;

private:
    // On the aim's OnJumpReady.
    void Jump();
    // The body's move completed.
    void JumpEnd();

    sg::Ref<PL_Main> pl_Main;
    sg::Ref<SpiderWebManager> _spiderWebManager;
    sg::Ref<Foundation::ITouchManager> touchManager;
    sg::Ref<PL_CheckJump> _plCheckJump;
    bool subscribed = false;
    // Moves of the body still running. While one runs the body is kinematic: it follows the
    // move through the branches it crosses instead of being pushed back by them.
    int movesInFlight = 0;
};

}  // namespace silkgrove
