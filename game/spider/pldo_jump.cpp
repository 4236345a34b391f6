/*
 * Carries out the jump that the aiming has prepared. Start hooks Jump to the aim's OnJumpReady.
 * Jump reads the destination, web start, rotation and length from the aim's fields, sends the body
 * on its way and lays the web without waiting for the landing. JumpEnd runs when the body's tween
 * completes, gives the body back to physics and informs the control.
 */
#include "game/spider/pldo_jump.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/di/container.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/elements/abstract_element.h"
#include "game/flow/level_log.h"
#include "game/spider/pl_check_jump.h"
#include "game/spider/pl_control.h"
#include "game/spider/pl_data.h"
#include "game/spider/pl_main.h"
#include "game/spider/pl_mesh.h"
#include "game/spider/spider_web_manager.h"
#include "game/world/abstract_spider_web.h"

namespace silkgrove {

void PLDO_Jump::Fields(sg::FieldVisitor& v) {
    v.Field("_jumpEffect", _jumpEffect);
    v.Field("_landEffect", _landEffect);
}

void PLDO_Jump::Inject(sg::Injector& in) {
    in.Require(pl_Main);
    in.Require(_spiderWebManager);
    in.Require(touchManager);
}

void PLDO_Jump::Start() {
    // Stays subscribed for the life of the scene, also while this component is disabled.
    _plCheckJump = pl_Main->pl_CheckJump;
    // The flag keeps a repeated Start from adding the handler twice, which would lay two webs for
    // one jump.
    if (PL_CheckJump* aim = _plCheckJump.get(); aim && !subscribed) {
        aim->OnJumpReady.Add<&PLDO_Jump::Jump>(this);
        subscribed = true;
    }
}

void PLDO_Jump::Jump() {
    PL_CheckJump* aim = _plCheckJump.get();
    PL_Mesh* mesh = pl_Main->pl_Mesh.get();
    if (!aim || !mesh) return;
    IsJumping = true;
    sg::Transform* body = mesh->transform();
    if (sg::Rigidbody* rb = mesh->rigidBody.get()) rb->isKinematic = true;
    ++movesInFlight;
    // Speed based, so the time follows from the distance: a landing point 10 units away at 5 units
    // per second takes 2 s.
    sg::Tweens::Move(body, aim->JumpDestination, JumpDurationSpeed)
        .SetSpeedBased()
        .SetEase(sg::Ease::Linear)
        .OnComplete<&PLDO_Jump::JumpEnd>(this);
    // Listeners run here before the web exists, so they can't look for it yet.
    OnJumpComleted.Invoke();

    const sg::Vector3 forward = body->childCount() > 0 ? body->GetChild(0)->forward() : body->forward();
    // The start is shifted forward by the same offset that is taken off the length below; change
    // the two together.
    const sg::Vector3 start = aim->WebStartPos + forward * PL_CheckJump::JumpForwardOffset;
    PL_Data* data = pl_Main->playerData.get();
    const auto webType = data ? data->CurrentWeb : Foundation::ConfigElement::TypeElement::StandartWeb;
    Foundation::AbstractElement* element = _spiderWebManager->CreateWeb(webType, start);
    // CreateWeb takes no rotation, so the web is turned only now; OnWebLaid observers have already
    // seen it unturned and not yet growing.
    element->transform()->SetRotation(aim->_rotationToEndPoint);
    // A branch hit closer than the strand's forward offset gets a strand of no length.
    const float length = std::max(0.0f, aim->WebLength - PL_CheckJump::JumpForwardOffset);
    if (AbstractSpiderWeb* web = element->gameObject()->GetComponent<AbstractSpiderWeb>())
        web->ChangeEndPoint(length, JumpDurationSpeed);

    LogLine("Web laid: ", Foundation::ConfigElement::NameOf(webType), ", length ", Num(length, 2));
}

void PLDO_Jump::JumpEnd() {
    IsJumping = false;
    // With two moves running, the first to end brings the count from 2 to 1 and the body stays
    // kinematic; the second brings it to 0 and releases it.
    if (--movesInFlight <= 0) {
        movesInFlight = 0;
        if (PL_Mesh* mesh = pl_Main->pl_Mesh.get())
            if (sg::Rigidbody* rb = mesh->rigidBody.get()) rb->isKinematic = false;
    }
    if (PL_Control* control = pl_Main->pl_Control.get()) control->JumpLanded();
}

}  // namespace silkgrove
