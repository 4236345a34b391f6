#pragma once
// The framework's single source of touch input. Once per frame, in its own per-frame callback
// (not through a scene state, so touches still flow while the state stack pauses the play layer),
// it polls the primary pointer and turns it into begin / current / end of the touch, the start,
// per-frame amount and end of horizontal and of vertical motion, a floating joystick centred
// where the touch began, and a click.
//
// Per frame, the first of these that holds: pressed in this frame (begin, and nothing else this
// frame); held (current, horizontal, vertical, joystick); released in this frame (end, pending
// horizontal and vertical ends, joystick (0, 0), click when the finger is lifted where it went
// down). An observer that throws ends the broadcast and the rest of that frame's step.
//
// isUI of the begin event asks the scene's UI event system whether the finger is over a UI
// element; a scene without an event system has no UI to hit, so isUI is then false.
//
// The screen width is measured once, at the service's first frame; later changes of the screen
// size or orientation are not followed (the game runs in one portrait orientation).
#include <cstdint>

#include "foundation/core/abstract_service.h"
#include "foundation/input/touch_manager_interface.h"

namespace Foundation {

class TouchManager : public AbstractService<ITouchManager>, public ITouchManager {
public:
    static constexpr std::string_view kTypeName = "TouchManager";
    bool IsTouchNow() const override { return isTouchNow; }
    ObserverList<IOnTouchBegin>& OnTouchBegin() override { return onTouchBegin; }
    ObserverList<IOnTouchCurrent>& OnTouchCurrent() override { return onTouchCurrent; }
    ObserverList<IOnTouchEnd>& OnTouchEnd() override { return onTouchEnd; }
    ObserverList<IOnTouchBeginHorizontal>& OnTouchBeginHorizontal() override {
        return onTouchBeginHorizontal;
    }
    ObserverList<IOnTouchCurrentHorizontal>& OnTouchCurrentHorizontal() override {
        return onTouchCurrentHorizontal;
    }
    ObserverList<IOnTouchEndHorizontal>& OnTouchEndHorizontal() override { return onTouchEndHorizontal; }
    ObserverList<IOnTouchBeginVertical>& OnTouchBeginVertical() override { return onTouchBeginVertical; }
    ObserverList<IOnTouchCurrentVertical>& OnTouchCurrentVertical() override {
        return onTouchCurrentVertical;
    }
    ObserverList<IOnTouchEndVertical>& OnTouchEndVertical() override { return onTouchEndVertical; }
    ObserverList<IOnTouchJoystick>& OnTouchJoystick() override { return onTouchJoystick; }
    ObserverList<IOnTouchClick>& OnTouchClick() override { return onTouchClick; }

    // Measures the screen.
    void Start() override;
    // The polling step.
    void Update() override;

private:
    void TouchBegin();
    void TouchCurrent(float deltaTime);
    void TouchEnd();

    ObserverList<IOnTouchBegin> onTouchBegin;
    ObserverList<IOnTouchCurrent> onTouchCurrent;
    ObserverList<IOnTouchEnd> onTouchEnd;
    ObserverList<IOnTouchBeginHorizontal> onTouchBeginHorizontal;
    ObserverList<IOnTouchCurrentHorizontal> onTouchCurrentHorizontal;
    ObserverList<IOnTouchEndHorizontal> onTouchEndHorizontal;
    ObserverList<IOnTouchBeginVertical> onTouchBeginVertical;
    ObserverList<IOnTouchCurrentVertical> onTouchCurrentVertical;
    ObserverList<IOnTouchEndVertical> onTouchEndVertical;
    ObserverList<IOnTouchJoystick> onTouchJoystick;
    ObserverList<IOnTouchClick> onTouchClick;

    bool isTouchNow = false;
    // 1 / screen width in pixels.
    float coefficient__OnePixel = 0;
    // Pixels, y up: the finger position of the previous frame.
    sg::Vector2 lastPos;
    // Pixels, y up: where the current touch began; the joystick's centre.
    sg::Vector2 startPos;
    // When the current touch began, in 100-nanosecond ticks of the UTC wall clock.
    std::int64_t startDateTime = 0;
    bool isHorizontal = false;
    bool isVertical = false;
    bool isHorizontalToRight = false;
    bool isVerticalToTop = false;
    // Seconds of game time the finger stood still on that axis while a motion was in progress.
    float pauseHorizontalTime = 0;
    float pauseVerticalTime = 0;
    // Seconds: standstill after which a motion counts as ended.
    float pauseMaxTime = 0.03f;
    // Joystick radius as a fraction of the screen width.
    float joystickWidth_coefficient = 0.3f;
    // Pixels: the joystick radius.
    float joystickWidth_pixel = 0;
};

}  // namespace Foundation
