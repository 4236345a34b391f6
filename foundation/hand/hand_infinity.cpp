/*
 * Advances a phase on each update of the scene state and places the hand image on a closed curve,
 * with isShow guarding both the movement and repeated show or hide calls.
 */
#include "foundation/hand/hand_infinity.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace Foundation {

void HandInfinity::Fields(sg::FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("h", h);
    v.Field("w", w);
    v.Field("RT_hand", RT_hand);
}

void HandInfinity::OnEnable() {
    AbstractBehaviour::OnEnable();
    Observe<IOnUpdate>(sceneState->OnUpdate());
}

void HandInfinity::Start() {
    // A loop shown before this first frame (its object was switched on for it) stays shown.
    if (isShow) return;
    gameObject()->SetActive(false);
}

void HandInfinity::Do(float timeDelta) {
    if (!isShow) return;
    t += timeDelta * speed;
    // At t = 0 the hand is at (w, 0); at t = π/4 the defaults give about (71.4, 38.25). A full
    // loop takes 2π / speed, about 2.1 s at speed 3.
    if (RT_hand) RT_hand->SetAnchoredPosition({w * std::cos(t), 0.5f * h * std::sin(2.0f * t)});
}

void HandInfinity::ShowInfinity() {
    if (isShow) return;
    isShow = true;
    gameObject()->SetActive(true);
}

void HandInfinity::HideInfinity() {
    if (!isShow) return;
    isShow = false;
    gameObject()->SetActive(false);
}

}  // namespace Foundation
