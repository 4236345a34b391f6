#pragma once
// One tap hand: plays the tap clip at a canvas point, once (then goes back to the manager's idle
// hands) or until it is turned off. It deactivates its object when it is created.
#include <string>

#include "engine/core/object.h"
#include "engine/graphics/clip_player.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/hand/hand_manager_interface.h"

namespace Foundation {

// A hand whose template was inactive is created at its first tap: it then stays on for that tap.
class HandAnimation : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "HandAnimation";
    // Authored: the name of the tap clip of the clip player below this object.
    std::string TapHand = "TapHand";

    void Fields(sg::FieldVisitor& v) override { v.Field("TapHand", TapHand); }
    void Inject(sg::Injector& in) override { in.Require(handManager); }
    void Awake() override;

    // Shows the hand at canvas point `pos` and plays the tap; isOneTab: once, then it hides and
    // reports its end to the manager.
    void Tap(sg::Vector2 pos, bool isOneTab);
    // Stops the clip and hides the hand.
    void TurnOff();

private:
    void OnTapEnded();

    sg::Ref<IHandManager> handManager;
    sg::Ref<sg::ClipPlayer> clipPlayer;
    sg::Ref<sg::RectTransform> rect;
    sg::ClipState* state = nullptr;  // the state of the last clip started (the player's own)
    bool tapping = false;            // a tap has switched the hand on
};

}  // namespace Foundation
