#pragma once
// The joystick ring: while shown, it jumps under the finger when it touches, its knob follows the
// joystick's deflection, and it leaves the screen when the finger is lifted.
#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "foundation/core/abstract_behaviour.h"
#include "foundation/input/touch_manager_interface.h"

namespace Foundation {

class HandJoystick : public AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "HandJoystick";
    // Authored: the knob inside the ring.
    sg::Ref<sg::RectTransform> RT_Circl;
    bool isShow = false;

    // Canvas units: the knob's travel at full deflection, and the ring's place out of sight.
    static constexpr float kKnobTravel = 75.0f;
    static constexpr sg::Vector2 kHidden{-1000.0f, -1000.0f};

    void Fields(sg::FieldVisitor& v) override { v.Field("RT_Circl", RT_Circl); }
    void Inject(sg::Injector& in) override { in.Require(touchManager); }
    void Awake() override;
    void OnEnable() override;
    void Start() override;

    void ShowJoystick();
    void HideJoystick();

private:
    void OnTouchBegin(sg::Vector2 posPixel, bool isUI);
    void OnTouchEnd(sg::Vector2 posPixel);
    void OnJoystick(sg::Vector2 offset);

    sg::Ref<ITouchManager> touchManager;
    sg::Ref<sg::RectTransform> rect;
    sg::Ref<sg::Canvas> myCanvas;
};

}  // namespace Foundation
