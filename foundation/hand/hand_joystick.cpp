/*
 * Moves a joystick ring in answer to touch events while isShow is set. The ring object stays
 * active between touches and is merely parked at kHidden, so isShow means that the hint is on, not
 * that the ring can be seen.
 */
#include "foundation/hand/hand_joystick.h"

#include "engine/core/game_object.h"

namespace Foundation {

void HandJoystick::Awake() {
    rect = dynamic_cast<sg::RectTransform*>(transform());
    myCanvas = gameObject()->GetComponentInParent<sg::Canvas>(true);
}

void HandJoystick::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<&HandJoystick::OnTouchBegin>(touchManager->OnTouchBegin());
    Observe<&HandJoystick::OnTouchEnd>(touchManager->OnTouchEnd());
    Observe<&HandJoystick::OnJoystick>(touchManager->OnTouchJoystick());
}

void HandJoystick::Start() {
    if (isShow) return;  // shown before its first frame: it stays
    gameObject()->SetActive(false);
}

void HandJoystick::ShowJoystick() {
    if (isShow) return;
    isShow = true;
    if (rect) rect->SetAnchoredPosition(kHidden);
    gameObject()->SetActive(true);
}

void HandJoystick::HideJoystick() {
    if (!isShow) return;
    isShow = false;
    gameObject()->SetActive(false);
}

void HandJoystick::OnTouchBegin(sg::Vector2 posPixel, bool) {
    if (!isShow) return;
    const float scale = myCanvas ? myCanvas->scaleFactor() : 1.0f;
    if (rect) rect->SetAnchoredPosition(posPixel / scale);
    // Recentres the knob, which may still hold the deflection of the previous touch.
    if (RT_Circl) RT_Circl->SetAnchoredPosition({0, 0});
}

void HandJoystick::OnTouchEnd(sg::Vector2) {
    if (!isShow) return;
    if (rect) rect->SetAnchoredPosition(kHidden);
}

void HandJoystick::OnJoystick(sg::Vector2 offset) {
    if (!isShow) return;
    // The offset is scaled without clamping: (0.6, -0.8) puts the knob at (45, -60), 75 units from
    // the centre.
    if (RT_Circl) RT_Circl->SetAnchoredPosition(offset * kKnobTravel);
}

}  // namespace Foundation
