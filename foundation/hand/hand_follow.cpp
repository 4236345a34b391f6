/*
 * Sorts each touch into a quick tap, a hold or a drag while isWork is set. Touch begin records the
 * point and time, the current-touch handler shows and moves the shared still hand, and touch end
 * hides it and may ask the manager for one tap.
 */
#include "foundation/hand/hand_follow.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "foundation/hand/hand_manager.h"

namespace Foundation {

void HandFollow::Awake() {
    myCanvas = gameObject()->GetComponentInChildren<sg::Canvas>(true);
    if (!myCanvas) myCanvas = gameObject()->GetComponentInParent<sg::Canvas>(true);
}

void HandFollow::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<&HandFollow::OnTouchBegin>(touchManager->OnTouchBegin());
    Observe<&HandFollow::OnTouchCurrent>(touchManager->OnTouchCurrent());
    Observe<&HandFollow::OnTouchEnd>(touchManager->OnTouchEnd());
}

void HandFollow::Start() {
    // handStatic is not part of IHandManager, so it is taken from the concrete HandManager; with
    // another implementation it stays null and only the tap echo works.
    if (auto* manager = dynamic_cast<HandManager*>(handManager.get())) handStatic = manager->handStatic;
}

double HandFollow::Now() const {
    return engine().wallClock().NowUtcSeconds();
}

void HandFollow::PlaceAt(sg::Vector2 posPixel) {
    if (!handStatic) return;
    const float scale = myCanvas ? myCanvas->scaleFactor() : 1.0f;
    handStatic->SetAnchoredPosition(posPixel / scale);
}

void HandFollow::HideFollow() {
    // The still hand is shared with the ping-pong hint, so a follow that is not running must not
    // switch it off.
    if (!isWork) return;
    if (handStatic) handStatic->gameObject()->SetActive(false);
    isWork = false;
}

void HandFollow::OnTouchBegin(sg::Vector2 posPixel, bool) {
    if (!isWork) return;
    LAST_screenPoint = FIRST_screenPoint = posPixel;
    FIRST_dateTime = Now();
    isView_screenPoint = false;
}

void HandFollow::OnTouchCurrent(sg::Vector2 posPixel) {
    if (!isWork || !handStatic) return;
    if (!isView_screenPoint && Now() - FIRST_dateTime > kHoldSeconds) {
        handStatic->gameObject()->SetActive(true);
        isView_screenPoint = true;
        PlaceAt(posPixel);
    }
    if (posPixel == LAST_screenPoint) return;
    if (!isView_screenPoint) {
        handStatic->gameObject()->SetActive(true);
        isView_screenPoint = true;
    }
    PlaceAt(posPixel);
}

void HandFollow::OnTouchEnd(sg::Vector2 posPixel) {
    if (!isWork) return;
    if (handStatic) handStatic->gameObject()->SetActive(false);
    isView_screenPoint = false;
    // The finger must lift on exactly the begin pixel: after 0.2 s that gives a tap, after 0.4 s
    // nothing.
    if (posPixel == FIRST_screenPoint && Now() - FIRST_dateTime < kHoldSeconds)
        handManager->TabPixel(posPixel, true);
}

}  // namespace Foundation
