#pragma once
// The touch service as its users see it: whether a finger is down, and the lists of its events.
#include "foundation/core/observer_list.h"
#include "foundation/input/touch_events.h"

namespace Foundation {

class ITouchManager {
public:
    virtual ~ITouchManager() = default;
    // True from the frame the finger goes down until the frame it is lifted.
    virtual bool IsTouchNow() const = 0;
    virtual ObserverList<IOnTouchBegin>& OnTouchBegin() = 0;
    virtual ObserverList<IOnTouchCurrent>& OnTouchCurrent() = 0;
    virtual ObserverList<IOnTouchEnd>& OnTouchEnd() = 0;
    virtual ObserverList<IOnTouchBeginHorizontal>& OnTouchBeginHorizontal() = 0;
    virtual ObserverList<IOnTouchCurrentHorizontal>& OnTouchCurrentHorizontal() = 0;
    virtual ObserverList<IOnTouchEndHorizontal>& OnTouchEndHorizontal() = 0;
    virtual ObserverList<IOnTouchBeginVertical>& OnTouchBeginVertical() = 0;
    virtual ObserverList<IOnTouchCurrentVertical>& OnTouchCurrentVertical() = 0;
    virtual ObserverList<IOnTouchEndVertical>& OnTouchEndVertical() = 0;
    virtual ObserverList<IOnTouchJoystick>& OnTouchJoystick() = 0;
    virtual ObserverList<IOnTouchClick>& OnTouchClick() = 0;
};

}  // namespace Foundation
