/*
 * Each frame compares the steering vector with the one last used; a change while the spider moves
 * gives a new target rotation, and the body turns toward it until the two match. Start has to run
 * first, since it sets the first heading and begins the speed ramp.
 */
#include "game/spider/pl_man_tern.h"

#include "engine/core/transform.h"
#include "engine/di/container.h"
#include "engine/tween/tweens.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_man.h"

namespace silkgrove {

namespace {
// Comparing the squared length with 1e-10 is the same as comparing the length with 1e-5, without a
// square root.
bool Same(sg::Vector2 a, sg::Vector2 b) {
    return sg::Vector2(a.x - b.x, a.y - b.y).sqrMagnitude() < 1e-10f;
}
// The spider's back points toward -Z: the body's up.
constexpr sg::Vector3 kBodyUp{0, 0, -1};
}  // namespace

void PL_ManTern::Fields(sg::FieldVisitor& v) {
    v.Field("maxSpeedRot", maxSpeedRot).Min(0);
}

void PL_ManTern::Inject(sg::Injector& in) {
    in.Require(sceneState);
    in.Require(pl_Main);
}

void PL_ManTern::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<Foundation::IOnUpdate>(sceneState->OnUpdate());
}

void PL_ManTern::Start() {
    const sg::Quaternion start = sg::Quaternion::LookRotation({0, 1, 0}, kBodyUp);
    if (PL_Man* man = pl_Main->pl_Man.get()) man->transform()->SetRotation(start);
    nowQuaternion = needQuaternion = start;
    isCanTern = true;
    rotationSpeedTween.Kill();
    rotationSpeedTween = sg::Tweens::To(this, &nowSpeedRot, maxSpeedRot, kRampTime);
}

void PL_ManTern::Do(float timeDelta) {
    if (!isCanTern) return;
    PL_Control* control = pl_Main->pl_Control.get();
    // Standing is excluded because a zero vector gives no direction to look along. A turn already
    // in progress still runs to its end.
    if (control && !Same(control->nowDir, oldDir) && !control->isDirZero) {
        oldDir = control->nowDir;
        needQuaternion = sg::Quaternion::LookRotation({oldDir.x, oldDir.y, 0}, kBodyUp);
        isProcessTern = true;
    }
    if (!isProcessTern) return;
    // After the ramp, 300 degrees per second over a 0.02 s frame is a step of 6 degrees, so a
    // quarter turn takes about 15 frames.
    nowQuaternion = sg::Quaternion::RotateTowards(nowQuaternion, needQuaternion, nowSpeedRot * timeDelta);
    if (PL_Man* man = pl_Main->pl_Man.get()) man->transform()->SetRotation(nowQuaternion);
    if (nowQuaternion == needQuaternion) isProcessTern = false;
}

}  // namespace silkgrove
