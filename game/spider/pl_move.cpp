/*
 * Sets the body's velocity at each physics step, testing for a fast run first, then for standing,
 * then walking by the steering vector. The velocities it writes have z at 0, so walking adds no
 * motion out of the tree's plane.
 */
#include "game/spider/pl_move.h"

#include "engine/di/container.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"

namespace silkgrove {

void PL_Move::Fields(sg::FieldVisitor& v) {
    v.Field("maxSpeed", maxSpeed).Min(0);
}

void PL_Move::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Require(pl_Main);
}

void PL_Move::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnFixedUpdate>(sceneState->OnFixedUpdate());
}

void PL_Move::Start() {
    StartRun();
}

void PL_Move::StartRun() {
    // A repeated call must not restart the ramp.
    if (isCanRun) return;
    isCanRun = true;
    speedTween.Kill();
    speedTween = sg::Tweens::To(this, &nowSpeed, maxSpeed, kRampTime);
}

void PL_Move::Do() {
    PL_Mesh* mesh = pl_Main->pl_Mesh.get();
    sg::Rigidbody* body = mesh ? mesh->rigidBody.get() : nullptr;
    if (!body) return;
    PL_CheckJump* aim = pl_Main->pl_CheckJump.get();
    if (aim && aim->isFastRun) {
        const float s = nowSpeed * kFastRunFactor;
        // At a walking speed of 2.5 this gives 3.75 units per second, and the steering vector is
        // not consulted.
        body->SetVelocity({aim->fastRun_diretion.x * s, aim->fastRun_diretion.y * s, 0});
        return;
    }
    if (!isCanRun) return;
    PL_Control* control = pl_Main->pl_Control.get();
    if (!control || control->isDirZero) {
        // Without this write the body would keep the velocity of its last walking step.
        body->SetVelocity({0, 0, 0});
        return;
    }
    body->SetVelocity({control->nowDir.x * nowSpeed, control->nowDir.y * nowSpeed, 0});
}

}  // namespace silkgrove
