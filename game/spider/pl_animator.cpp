/*
 * Translates the spider's control and jump state into animator parameters. Do reads PL_Control and
 * PLDO_Jump through PL_Main at every update, a repeating call draws for the idle trigger, and a
 * handler on OnJumpComleted sets the jump trigger. OnEnable, Start and OnDisable share two flags
 * so that this handler is added once and taken off again.
 */
#include "game/spider/pl_animator.h"

#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "engine/graphics/animator.h"
#include "foundation/core/rand.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pldo_jump.h"

namespace silkgrove {

void PL_Animator::Fields(sg::FieldVisitor& v) {
    v.Field("_animator", _animator);
}

void PL_Animator::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Require(pl_Main);
}

void PL_Animator::OnEnable() {
    AbstractBehaviour::OnEnable();
    if (!_animator) _animator.Reset(gameObject()->GetComponentInChildren<sg::Animator>());
    Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
    // Enabled again after a disable: the jump animation comes back with it.
    if (started && !jumpHandlerAdded) AddJumpHandler();
}

void PL_Animator::Start() {
    // Still false during the first enable, so OnEnable leaves the handler to Start.
    started = true;
    AddJumpHandler();
    // The triggers exist from the first frame, so that setting one in play allocates nothing.
    if (_animator) {
        _animator->ResetTrigger("isIdle");
        _animator->ResetTrigger("isJump");
    }
    InvokeRepeating("ShowIdleAnimation", kIdleFirst, kIdleRepeat);
}

void PL_Animator::OnDisable() {
    if (jumpHandlerAdded)
        if (PLDO_Jump* jump = pl_Main->pl_DoJump.get())
            jump->OnJumpComleted.Remove<&PL_Animator::ShowJumpAnimation>(this);
    jumpHandlerAdded = false;
    AbstractBehaviour::OnDisable();
}

void PL_Animator::AddJumpHandler() {
    // With no jump component the flag stays false, and a later enable tries again.
    if (PLDO_Jump* jump = pl_Main->pl_DoJump.get()) {
        jump->OnJumpComleted.Add<&PL_Animator::ShowJumpAnimation>(this);
        jumpHandlerAdded = true;
    }
}

void PL_Animator::ShowIdleAnimation() {
    // The draw is 0 to 9, so 8 and 9 pass. A passing draw is lost if the spider is moving.
    const int draw = Foundation::Rand::Int(10);
    PL_Control* control = pl_Main->pl_Control.get();
    if (draw >= 8 && control && control->isDirZero && _animator) _animator->SetTrigger("isIdle");
}

void PL_Animator::ShowJumpAnimation() {
    if (_animator) _animator->SetTrigger("isJump");
}

void PL_Animator::Do(float) {
    PLDO_Jump* jump = pl_Main->pl_DoJump.get();
    // During a jump isMoving keeps the value it had before.
    if (jump && jump->IsJumping) return;
    PL_Control* control = pl_Main->pl_Control.get();
    if (_animator && control) _animator->SetBool("isMoving", !control->isDirZero);
}

}  // namespace silkgrove
