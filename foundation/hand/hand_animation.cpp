/*
 * Plays the tap clip on one hand and hides the hand again. A single tap ends through the clip's
 * end event, which leads to OnTapEnded and back to the manager; a repeating one runs until
 * TurnOff, which sends no report.
 */
#include "foundation/hand/hand_animation.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace Foundation {

void HandAnimation::Awake() {
    clipPlayer = gameObject()->GetComponentInChildren<sg::ClipPlayer>(true);
    rect = dynamic_cast<sg::RectTransform*>(transform());
    if (!tapping) gameObject()->SetActive(false);
}

void HandAnimation::Tap(sg::Vector2 pos, bool isOneTab) {
    if (clipPlayer && clipPlayer->isInitialized() && state && state->isPlaying()) state->Stop();
    if (!rect) rect = dynamic_cast<sg::RectTransform*>(transform());
    if (rect) rect->SetAnchoredPosition(pos);
    // Must precede SetActive: on a first activation Awake can run inside that call, and it would
    // switch the hand off again if tapping were still false.
    tapping = true;
    gameObject()->SetActive(true);
    if (!clipPlayer) clipPlayer = gameObject()->GetComponentInChildren<sg::ClipPlayer>(true);
    if (!clipPlayer) return;
    state = &clipPlayer->Play(TapHand);
    state->speed = handManager->SPEED_ANIM();
    if (isOneTab) state->onEnd.Add<&HandAnimation::OnTapEnded>(this);
}

void HandAnimation::OnTapEnded() {
    tapping = false;
    if (state) state->Stop();
    gameObject()->SetActive(false);
    handManager->End_handAnimation(this);
}

void HandAnimation::TurnOff() {
    tapping = false;
    if (clipPlayer && clipPlayer->isInitialized() && state && state->isPlaying()) state->Stop();
    gameObject()->SetActive(false);
}

}  // namespace Foundation
