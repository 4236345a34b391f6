/*
 * Moves one hand image back and forth between two anchored positions with an endless tween
 * sequence. Both show methods first check that a hand can be found, then let Build replace the
 * running sequence. The swipe form adds callbacks that switch the hand's Image component, while
 * hiding kills the sequence and deactivates the whole hand object.
 */
#include "foundation/hand/hand_ping_pong.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/hand/hand_manager.h"

namespace Foundation {

void HandPingPong::Start() {
    Hand();
}

sg::RectTransform* HandPingPong::Hand() {
    // Fetched on demand and cached, so a show call does not depend on Start having run.
    if (!handStatic)
        if (auto* manager = dynamic_cast<HandManager*>(handManager.get())) handStatic = manager->handStatic;
    return handStatic.get();
}

sg::Sequence HandPingPong::Build(sg::Vector2 a, sg::Vector2 b, float dur) {
    sg::RectTransform* hand = Hand();
    // The old sequence has to stop first, or two endless loops would move the same hand.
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
    // A swipe killed on its way back leaves the Image disabled.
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
