/*
 * Runs an endless two-leg tween on the hand image, which it borrows from the HandManager. Both
 * show methods first resolve the image through Hand(), then let Build() fit the points to the
 * canvas and replace the running sequence. The plain variant then makes sure the image is drawn,
 * while the swipe adds callbacks that switch drawing on and off. HidePingPong() kills the sequence
 * and deactivates the image's object.
 */
#include "foundation/hand/hand_ping_pong.h"

#include "engine/core/game_object.h"
#include <algorithm>

#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/hand/hand_manager.h"

namespace Foundation {

void HandPingPong::Start() {
    Hand();
}

// Looked up on first need and then kept; while it is null, each call tries again. The cast is
// needed because IHandManager does not expose handStatic.
sg::RectTransform* HandPingPong::Hand() {
    if (!handStatic)
        if (auto* manager = dynamic_cast<HandManager*>(handManager.get())) handStatic = manager->handStatic;
    return handStatic.get();
}

void HandPingPong::KeepOnScreen(sg::RectTransform& hand, sg::Vector2& a, sg::Vector2& b) const {
    const sg::Canvas* canvas = hand.gameObject()->GetComponentInParent<sg::Canvas>(true);
    if (!canvas || canvas->scaleFactor() <= 0) return;
    const sg::Vector2 screen = canvas->pixelSize() / canvas->scaleFactor();
    // The image spans rect() around its anchored position (anchored at the lower-left corner).
    const sg::Rect r = hand.rect();
    const sg::Vector2 lo(-r.x, -r.y);
    const sg::Vector2 hi(screen.x - (r.x + r.width), screen.y - (r.y + r.height));
    // std::clamp also requires lo <= hi, so this return must come before it.
    if (lo.x > hi.x || lo.y > hi.y) return;  // a screen smaller than the hand: leave it be
    a = sg::Vector2(std::clamp(a.x, lo.x, hi.x), std::clamp(a.y, lo.y, hi.y));
    // The largest part of the way a -> b that stays inside [lo, hi] on both axes.
    float t = 1.0f;
    const sg::Vector2 d(b.x - a.x, b.y - a.y);
    // One t scales both axes, so the direction from the clamped `a` is kept: with a.x = 100, b.x =
    // 500 and hi.x = 300, t is 0.5 and y also goes half its way.
    if (d.x > 0 && a.x + d.x > hi.x) t = std::min(t, (hi.x - a.x) / d.x);
    if (d.x < 0 && a.x + d.x < lo.x) t = std::min(t, (lo.x - a.x) / d.x);
    if (d.y > 0 && a.y + d.y > hi.y) t = std::min(t, (hi.y - a.y) / d.y);
    if (d.y < 0 && a.y + d.y < lo.y) t = std::min(t, (lo.y - a.y) / d.y);
    b = sg::Vector2(a.x + d.x * t, a.y + d.y * t);
}

// Callers must have checked Hand() for null.
sg::Sequence HandPingPong::Build(sg::Vector2 a, sg::Vector2 b, float dur) {
    sg::RectTransform* hand = Hand();
    KeepOnScreen(*hand, a, b);
    // Without this the old endless sequence would go on moving the same image.
    mySequence.Kill(false);
    hand->gameObject()->SetActive(true);
    hand->SetAnchoredPosition(a);
    mySequence = sg::Tweens::CreateSequence(this);
    mySequence.Append(sg::Tweens::AnchorPos(hand, b, dur).From(a))
        .Append(sg::Tweens::AnchorPos(hand, a, dur));
    mySequence.SetLoops(-1, sg::LoopType::Restart).SetUpdate(true);
    isWork = true;
    return mySequence;
}

void HandPingPong::ShowPingPong(sg::Vector2 a, sg::Vector2 b, float dur) {
    if (!Hand()) return;
    Build(a, b, dur);
    // A swipe stopped on its way back leaves the image disabled.
    ShowImage();
}

void HandPingPong::ShowPingPongSwipe(sg::Vector2 a, sg::Vector2 b, float dur) {
    if (!Hand()) return;
    // Drawing off at d, on again as each loop (re)starts at 0, which is the loop's end 2d.
    Build(a, b, dur)
        .InsertCallback(0.0f, sg::TweenCallback::Member<&HandPingPong::ShowImage>(this))
        .InsertCallback(dur, sg::TweenCallback::Member<&HandPingPong::HideImage>(this));
}

void HandPingPong::HidePingPong() {
    // The follow hand moves the same image, so an idle ping-pong must not switch it off.
    if (!isWork) return;
    mySequence.Kill(false);
    if (handStatic) handStatic->gameObject()->SetActive(false);
    isWork = false;
}

void HandPingPong::ShowImage() {
    if (auto* image = handStatic ? handStatic->gameObject()->GetComponent<sg::Image>() : nullptr)
        image->SetEnabled(true);
}

void HandPingPong::HideImage() {
    if (auto* image = handStatic ? handStatic->gameObject()->GetComponent<sg::Image>() : nullptr)
        image->SetEnabled(false);
}

}  // namespace Foundation
