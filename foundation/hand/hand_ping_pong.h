#pragma once
// The hand that travels between two canvas points without end, on unscaled time: plainly back and
// forth, or as a swipe (shown from the first point to the second, hidden on its way back). A point
// off the screen (a target outside the camera's view) is met where the way toward it leaves the
// screen, so that the hand is seen for its whole leg instead of flashing at the edge.
#include "engine/core/object.h"
#include "engine/tween/sequence.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/hand/hand_manager_interface.h"

namespace Foundation {

class HandPingPong : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "HandPingPong";
    bool isWork = false;
    // The running sequence, or none.
    sg::Sequence mySequence;

    void Inject(sg::Injector& in) override { in.Require(handManager); }
    void Start() override;

    // dur: seconds per leg.
    void ShowPingPong(sg::Vector2 a, sg::Vector2 b, float dur);
    void ShowPingPongSwipe(sg::Vector2 a, sg::Vector2 b, float dur);
    void HidePingPong();

private:
    sg::Sequence Build(sg::Vector2 a, sg::Vector2 b, float dur);
    // Moves `a` onto the screen and `b` back along the way from `a` until the whole hand image
    // is on the hand canvas at both ends (canvas units).
    void KeepOnScreen(sg::RectTransform& hand, sg::Vector2& a, sg::Vector2& b) const;
    void ShowImage();
    void HideImage();
    sg::RectTransform* Hand();

    sg::Ref<IHandManager> handManager;
    sg::Ref<sg::RectTransform> handStatic;
};

}  // namespace Foundation
