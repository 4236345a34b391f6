/*
 * Turns hint requests into hand images on one canvas. World points are projected to pixels, pixels
 * are divided by the canvas scale, and the canvas variants do the work. Showing a hint first
 * pushes the hand's scene state through TurnOnUI; the Hide methods and PingPongEnd finish with
 * Try_TurnOff, which pops it once no hint is left. Tap hands are made in Awake and move between an
 * idle and an active list, while the other hints are single helper components that may be absent.
 */
#include "foundation/hand/hand_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/di/container.h"
#include "engine/tween/tweens.h"
#include "foundation/hand/hand_animation.h"
#include "foundation/hand/hand_follow.h"
#include "foundation/hand/hand_infinity.h"
#include "foundation/hand/hand_joystick.h"
#include "foundation/hand/hand_ping_pong.h"

namespace Foundation {

void HandManager::Fields(sg::FieldVisitor& v) {
    v.Field("speed_anim", speed_anim).Min(0);
    v.Field("countHandAnim", countHandAnim).Min(1);
    v.Field("pref_handAnimation", pref_handAnimation);
    v.Field("handStatic", handStatic);
    v.Field("isForVideo_ShowFollow", isForVideo_ShowFollow);
}

void HandManager::Awake() {
    myCamera = sg::Camera::main(engine());
    sg::GameObject* self = gameObject();
    myCanvas = self->GetComponentInChildren<sg::Canvas>(true);
    stateHandUI = self->GetComponentInChildren<SceneState>(true);
    handInfinity = self->GetComponentInChildren<HandInfinity>(true);
    handJoystick = self->GetComponentInChildren<HandJoystick>(true);
    handFollow = self->GetComponentInChildren<HandFollow>(true);
    handPingPong = self->GetComponentInChildren<HandPingPong>(true);
    // These two are used later without a null check, so creation fails here. The four hint helpers
    // are optional, and their uses test for null.
    if (!myCanvas || !stateHandUI)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() +
                              " needs a Canvas and a SceneState below it (the hand canvas and its state)");

    // A negative count becomes 0; cast to size_t unchanged, -1 would ask reserve for an enormous
    // capacity.
    const int count = std::max(countHandAnim, 0);
    handAnimS_store.clear();
    handAnimS_activ.clear();
    handAnimS_store.reserve(static_cast<std::size_t>(count));
    handAnimS_activ.reserve(static_cast<std::size_t>(count));
    if (count > 0 && !pref_handAnimation)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() + ": pref_handAnimation is empty");
    sg::DiContainer& container = sg::ContainerFor(*self);
    for (int i = 0; i < count; ++i) {
        // Made through the container so that each hand gets its injected IHandManager, which Tap
        // and OnTapEnded use without a check.
        sg::GameObject* copy = container.Instantiate(*pref_handAnimation, myCanvas->transform());
        copy->transform()->SetLocalPosition(sg::Vector3::zero());
        copy->transform()->SetLocalRotation(sg::Quaternion::identity());
        auto* hand = copy->GetComponent<HandAnimation>();
        if (!hand)
            throw sg::EngineError(std::string(TypeName()) + " on " + Path() + ": the tap hand template " +
                                  pref_handAnimation->Path() + " has no HandAnimation");
        handAnimS_store.emplace_back(hand);
        copy->transform()->SetLocalScale(sg::Vector3::one());
    }
}

void HandManager::Start() {
    if (handStatic) handStatic->gameObject()->SetActive(false);
    if (isForVideo_ShowFollow) sg::Tweens::DelayedCall<&HandManager::ShowFollow>(this, 1.0f, true);
}

sg::Vector2 HandManager::MirToPixel(sg::Vector3 posMir) {
    // Cameras register when they are enabled, after every creation handler of their scene ran.
    if (!myCamera) myCamera = sg::Camera::main(engine());
    if (!myCamera)
        throw sg::EngineError(std::string(TypeName()) + " on " + Path() +
                              ": a point in the world needs a main camera to reach the screen");
    const sg::Vector3 p = myCamera->WorldToScreenPoint(posMir);
    return {p.x, p.y};
}

sg::Vector2 HandManager::PixelToCanvas(sg::Vector2 posPIXEL) const {
    // With a scale factor of 1.5, pixel (1080, 600) becomes canvas point (720, 400).
    return posPIXEL / myCanvas->scaleFactor();
}

void HandManager::TurnOnUI() {
    // Hints can overlap, so only the first one pushes the state; the flag pairs that push with a
    // later pop.
    if (isViewUI) return;
    isViewUI = true;
    sceneStateManager->Push(stateHandUI.get());
}

void HandManager::Try_TurnOff() {
    if (handInfinity && handInfinity->isShow) return;
    if (handJoystick && handJoystick->isShow) return;
    if (handFollow && handFollow->isWork) return;
    if (handPingPong && handPingPong->isWork) return;
    // A repeating tap stays in the active list and so holds the state open until TurnOff.
    if (!handAnimS_activ.empty() || !isViewUI) return;
    isViewUI = false;
    sceneStateManager->Pop(stateHandUI.get());
}

// Prefers an idle hand and otherwise reuses the one that has been active longest. With A and B
// idle, the calls return B, then A, then B again, and the active list goes from [B, A] to [A, B].
HandAnimation* HandManager::GetNext_HandAnimation() {
    if (!handAnimS_store.empty()) {
        sg::Ref<HandAnimation> hand = handAnimS_store.back();
        handAnimS_store.pop_back();
        handAnimS_activ.push_back(hand);
        return hand.get();
    }
    if (handAnimS_activ.empty()) return nullptr;
    // Copied, not referenced: the erase below shifts the next hand into the front slot.
    sg::Ref<HandAnimation> oldest = handAnimS_activ.front();
    // With a single active hand there is no order to change.
    if (handAnimS_activ.size() < 2) return oldest.get();
    handAnimS_activ.erase(handAnimS_activ.begin());
    handAnimS_activ.push_back(oldest);
    return oldest.get();
}

void HandManager::TabMir(sg::Vector3 posMir, bool isOneTab) {
    TabPixel(MirToPixel(posMir), isOneTab);
}
void HandManager::TabPixel(sg::Vector2 posPIXEL, bool isOneTab) {
    TabCanvas(PixelToCanvas(posPIXEL), isOneTab);
}
void HandManager::TabCanvas(sg::Vector2 PosCANCAS, bool isOneTab) {
    TurnOnUI();
    if (HandAnimation* hand = GetNext_HandAnimation()) hand->Tap(PosCANCAS, isOneTab);
}

void HandManager::End_handAnimation(HandAnimation* handAnimation) {
    auto it = std::find_if(handAnimS_activ.begin(), handAnimS_activ.end(),
                           [&](const sg::Ref<HandAnimation>& h) { return h.get() == handAnimation; });
    // A hand that is not active is ignored, so a repeated report cannot enter it in the idle list
    // twice.
    if (it == handAnimS_activ.end()) return;
    handAnimS_store.push_back(*it);
    handAnimS_activ.erase(it);
}

void HandManager::TurnOff() {
    if (!isViewUI) return;
    // HandAnimation::TurnOff does not call End_handAnimation, so the list stays unchanged during
    // this loop and the hands are returned to the idle list here.
    for (auto& hand : handAnimS_activ) {
        if (hand) hand->TurnOff();
        handAnimS_store.push_back(hand);
    }
    // Has to happen before the Hide calls, whose Try_TurnOff treats a non-empty active list as a
    // hint still showing.
    handAnimS_activ.clear();
    HideInfinity();
    HideFollow();
    PingPongEnd();
    isViewUI = false;
    sceneStateManager->Pop(stateHandUI.get());
}

void HandManager::ShowInfinity() {
    TurnOnUI();
    if (handInfinity) handInfinity->ShowInfinity();
}
void HandManager::HideInfinity() {
    if (handInfinity) handInfinity->HideInfinity();
    // Runs after the hide because it reads the isShow flag cleared there; the same order holds in
    // the other methods that end a hint.
    Try_TurnOff();
}

void HandManager::ShowFollow() {
    TurnOnUI();
    if (handFollow) handFollow->ShowFollow();
}
void HandManager::HideFollow() {
    if (handFollow) handFollow->HideFollow();
    Try_TurnOff();
}

void HandManager::PingPongMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) {
    // Both points are projected once, at the call, so a camera that moves later does not shift the
    // path on the screen.
    PingPongPixel(MirToPixel(pos1Mir), MirToPixel(pos2Mir), dur);
}
void HandManager::PingPongSwipeMir(sg::Vector3 pos1Mir, sg::Vector3 pos2Mir, float dur) {
    PingPongSwipePixel(MirToPixel(pos1Mir), MirToPixel(pos2Mir), dur);
}
void HandManager::PingPongPixel(sg::Vector2 pos1PIXEL, sg::Vector2 pos2PIXEL, float dur) {
    PingPongCanvas(PixelToCanvas(pos1PIXEL), PixelToCanvas(pos2PIXEL), dur);
}
void HandManager::PingPongSwipePixel(sg::Vector2 pos1PIXEL, sg::Vector2 pos2PIXEL, float dur) {
    PingPongSwipeCanvas(PixelToCanvas(pos1PIXEL), PixelToCanvas(pos2PIXEL), dur);
}
void HandManager::PingPongCanvas(sg::Vector2 pos1CANCAS, sg::Vector2 pos2CANCAS, float dur) {
    TurnOnUI();
    if (handPingPong) handPingPong->ShowPingPong(pos1CANCAS, pos2CANCAS, dur);
}
void HandManager::PingPongSwipeCanvas(sg::Vector2 pos1CANCAS, sg::Vector2 pos2CANCAS, float dur) {
    TurnOnUI();
    if (handPingPong) handPingPong->ShowPingPongSwipe(pos1CANCAS, pos2CANCAS, dur);
}
// Ends the plain and the swipe movement alike, since both run on the same helper.
void HandManager::PingPongEnd() {
    if (handPingPong) handPingPong->HidePingPong();
    Try_TurnOff();
}

void HandManager::ShowJoystick() {
    TurnOnUI();
    if (handJoystick) handJoystick->ShowJoystick();
}
// TurnOff leaves the ring's isShow set, so a ring that was shown has to be ended through this
// method.
void HandManager::HideJoystick() {
    if (handJoystick) handJoystick->HideJoystick();
    Try_TurnOff();
}

}  // namespace Foundation
