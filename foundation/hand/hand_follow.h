#pragma once
// The hand that follows the player's own finger (for recording promotional videos): while on, the
// still hand shows under the finger once it has left its first point or held still for 0.3 s,
// and a quick tap without movement is echoed by one tap animation.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/hand/hand_manager_interface.h"
#include "foundation/input/touch_manager_interface.h"

namespace Foundation {

class HandFollow : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "HandFollow";
    bool isWork = false;
    // Pixels where the current touch began, and its wall-clock time (UTC seconds).
    sg::Vector2 FIRST_screenPoint;
    double FIRST_dateTime = 0;
    // The begin point again; not updated while the finger moves.
    sg::Vector2 LAST_screenPoint;
    bool isView_screenPoint = false;

    // Wall-clock seconds of holding still before the hand shows (and the longest quick tap).
    static constexpr double kHoldSeconds = 0.3;

    void Inject(sg::Injector& in) override {
        in.Require(touchManager);
        in.Require(handManager);
    }
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void ShowFollow() { isWork = true; }
    void HideFollow();

private:
    void OnTouchBegin(sg::Vector2 posPixel, bool isUI);
    void OnTouchCurrent(sg::Vector2 posPixel);
    void OnTouchEnd(sg::Vector2 posPixel);
    void PlaceAt(sg::Vector2 posPixel);
    double Now() const;

    sg::Ref<ITouchManager> touchManager;
    sg::Ref<IHandManager> handManager;
    sg::Ref<sg::Canvas> myCanvas;
    sg::Ref<sg::RectTransform> handStatic;
};

}  // namespace Foundation
