/*
 * Turns joystick events into a target direction and moves the steering vector toward it frame by
 * frame. The joystick handler sets needDir and raises isChangeDir; the frame handler does nothing
 * until that flag is up and lowers it on arrival. A finished jump zeroes the current vector
 * through StopSpider.
 */
#include "game/spider/pl_control.h"

#include "engine/di/container.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_main.h"
#include "game/spider/pldo_jump.h"

namespace silkgrove {

namespace {
// The engine's vector equality: the difference is shorter than 1e-5.
bool Same(sg::Vector2 a, sg::Vector2 b) {
    // Compares squared lengths, so the limit is 1e-5 squared and no root is needed.
    return sg::Vector2(a.x - b.x, a.y - b.y).sqrMagnitude() < 1e-10f;
}
}  // namespace

void PL_Control::Fields(sg::FieldVisitor& v) {
    v.Field("speedChange", speedChange).Min(0);
}

void PL_Control::Inject(sg::Injector& in) {
    in.Require(touchManager);
    in.Require(sceneState);
    in.Require(pl_Main);
}

void PL_Control::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnTouchJoystick>(touchManager->OnTouchJoystick());
    Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
}

void PL_Control::Start() {
    if (PLDO_Jump* jump = pl_Main->pl_DoJump.get()) jump->OnJumpComleted.Add<&PL_Control::StopSpider>(this);
}

void PL_Control::StopSpider() {
    nowDir = sg::Vector2();
    isDirZero = true;
}

void PL_Control::JumpLanded() {
    StopSpider();
    if (touchManager && touchManager->IsTouchNow()) return;
    needDir = sg::Vector2();
    isChangeDir = false;
}

void PL_Control::Do(sg::Vector2 offsetJoystick) {
    if (Same(offsetJoystick, needDir)) return;
    // Checked before needDir is written, so a deflection during a jump leaves the target
    // unchanged.
    if (PLDO_Jump* jump = pl_Main->pl_DoJump.get(); jump && jump->IsJumping) return;
    if (offsetJoystick.magnitude() >= kRimDeflection)
        if (PL_CheckJump* aim = pl_Main->pl_CheckJump.get())
            aim->WantSwipe(sg::Vector3(offsetJoystick.x, offsetJoystick.y, 0));
    needDir = offsetJoystick.normalized();
    isChangeDir = true;
}

void PL_Control::Do(float timeDelta) {
    if (!isChangeDir) return;
    const sg::Vector2 d(needDir.x - nowDir.x, needDir.y - nowDir.y);
    const float step = speedChange * timeDelta;
    const float distance = d.magnitude();
    // Within one step the vector snaps to the target, which prevents overshoot and a division by
    // zero. At speedChange 4 and 0.05 s a step is 0.2, so standing to full speed takes five
    // frames.
    if (distance <= step || distance == 0.0f) {
        nowDir = needDir;
    } else {
        nowDir = sg::Vector2(nowDir.x + d.x / distance * step, nowDir.y + d.y / distance * step);
    }
    // Standing ends as soon as the vector leaves zero. It returns only on settling at a zero
    // target, so a reversal that passes through zero does not count as standing.
    if (isDirZero) isDirZero = Same(nowDir, sg::Vector2());
    if (Same(nowDir, needDir)) {
        isChangeDir = false;
        isDirZero = Same(nowDir, sg::Vector2());
    }
}

}  // namespace silkgrove
