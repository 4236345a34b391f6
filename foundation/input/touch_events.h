#pragma once
// The touch service's events. Each interface has the single operation Do. Positions are screen
// pixels with y growing toward the top of the screen.
#include "engine/core/math.h"

namespace Foundation {

// The finger went down at posPixel; isUI: that finger is over a UI element.
class IOnTouchBegin {
public:
    virtual ~IOnTouchBegin() = default;
    virtual void Do(sg::Vector2 posPixel, bool isUI) = 0;
};
// The finger's position (pixels), every frame it is held, moved or not.
class IOnTouchCurrent {
public:
    virtual ~IOnTouchCurrent() = default;
    virtual void Do(sg::Vector2 posPixel) = 0;
};
// The finger was lifted at posPixel.
class IOnTouchEnd {
public:
    virtual ~IOnTouchEnd() = default;
    virtual void Do(sg::Vector2 posPixel) = 0;
};
// Horizontal motion started; isToRight: x grows.
class IOnTouchBeginHorizontal {
public:
    virtual ~IOnTouchBeginHorizontal() = default;
    virtual void Do(bool isToRight) = 0;
};
// This frame's horizontal motion as a fraction of the screen width (signed, positive to the right).
class IOnTouchCurrentHorizontal {
public:
    virtual ~IOnTouchCurrentHorizontal() = default;
    virtual void Do(float CoefficientMove) = 0;
};
// Horizontal motion ended (a pause, a reversal or the release).
class IOnTouchEndHorizontal {
public:
    virtual ~IOnTouchEndHorizontal() = default;
    virtual void Do() = 0;
};
// Vertical motion started; isToTop: y grows.
class IOnTouchBeginVertical {
public:
    virtual ~IOnTouchBeginVertical() = default;
    virtual void Do(bool isToTop) = 0;
};
// This frame's vertical motion as a fraction of the screen WIDTH (signed, positive upward).
class IOnTouchCurrentVertical {
public:
    virtual ~IOnTouchCurrentVertical() = default;
    virtual void Do(float CoefficientMove) = 0;
};
// Vertical motion ended (a pause, a reversal or the release).
class IOnTouchEndVertical {
public:
    virtual ~IOnTouchEndVertical() = default;
    virtual void Do() = 0;
};
// The floating joystick's deflection from where the touch began, length at most 1 (a length of
// 1 is the joystick's rim); (0, 0) when the finger is lifted.
class IOnTouchJoystick {
public:
    virtual ~IOnTouchJoystick() = default;
    virtual void Do(sg::Vector2 offsetJoystick) = 0;
};
// A touch that ended where it began (pixels); dur: the press length in seconds of the wall clock.
class IOnTouchClick {
public:
    virtual ~IOnTouchClick() = default;
    virtual void Do(sg::Vector2 posPixel, float dur) = 0;
};

}  // namespace Foundation
