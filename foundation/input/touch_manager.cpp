#include "foundation/input/touch_manager.h"

#include <cmath>

#include "engine/ui/event_system.h"
#include "engine/ui/pointer.h"

namespace Foundation {

namespace {

// An axis counts as moved unless its change lies strictly within 1e-4 pixels of 0. The bound is
// compared in double: the float nearest 1e-4 lies below it, so a change of that float is within.
bool Moved(float delta) {
    const double d = delta;
    return !(d > -1e-4 && d < 1e-4);
}

// Strictly within 0.01 pixels on both axes (in double, for the same reason).
bool AtSamePoint(sg::Vector2 a, sg::Vector2 b) {
    return std::fabs(double(a.x) - double(b.x)) < 0.01 && std::fabs(double(a.y) - double(b.y)) < 0.01;
}

// The UTC wall clock in 100-nanosecond ticks.
std::int64_t UtcTicks(const sg::Engine& engine) {
    return std::llround(engine.wallClock().NowUtcSeconds() * 1e7);
}

// One axis of the held step: motion starts, reverses, goes on, or ends after a standstill.
// `delta`: pixels moved on the axis since the previous frame; `deltaTime`: seconds of game time.
template <class Begin, class Current, class End>
void StepAxis(float delta, float deltaTime, float coefficient, float pauseMaxTime, bool& inMotion,
              bool& positive, float& pauseTime, ObserverList<Begin>& onBegin,
              ObserverList<Current>& onCurrent, ObserverList<End>& onEnd) {
    if (Moved(delta)) {
        const bool toPositive = delta > 0;
        if (!inMotion) {
            positive = toPositive;
            for (Begin* o : onBegin.Enumerate()) o->Do(positive);
            inMotion = true;
        } else if (toPositive != positive) {
            for (End* o : onEnd.Enumerate()) o->Do();
            positive = toPositive;
            for (Begin* o : onBegin.Enumerate()) o->Do(positive);
        }
        const float move = delta * coefficient;
        for (Current* o : onCurrent.Enumerate()) o->Do(move);
        pauseTime = 0;
    } else if (inMotion) {
        pauseTime += deltaTime;
        if (pauseTime >= pauseMaxTime) {
            for (End* o : onEnd.Enumerate()) o->Do();
            inMotion = false;
        }
    }
}

}  // namespace

void TouchManager::Start() {
    const float width = static_cast<float>(engine().screenWidth);
    coefficient__OnePixel = 1.0f / width;
    joystickWidth_pixel = joystickWidth_coefficient * width;
}

void TouchManager::Update() {
    sg::Input& input = sg::Input::Of(engine());
    if (input.pressedThisFrame())
        TouchBegin();
    else if (input.held())
        TouchCurrent(engine().time().deltaTime);
    else if (input.releasedThisFrame())
        TouchEnd();
}

void TouchManager::TouchBegin() {
    sg::Input& input = sg::Input::Of(engine());
    isTouchNow = true;
    const sg::Vector2 posPixel = input.position();
    // No event system in the scene: nothing of the UI can be under the finger.
    const sg::EventSystem* eventSystem = sg::EventSystem::Current(engine());
    const bool isUI = eventSystem && eventSystem->IsPointerOverGameObject(input.fingerId());
    for (IOnTouchBegin* o : onTouchBegin.Enumerate()) o->Do(posPixel, isUI);
    lastPos = startPos = posPixel;
    startDateTime = UtcTicks(engine());
}

void TouchManager::TouchCurrent(float deltaTime) {
    const sg::Vector2 pos = sg::Input::Of(engine()).position();
    for (IOnTouchCurrent* o : onTouchCurrent.Enumerate()) o->Do(pos);

    const float dx = pos.x - lastPos.x;
    const float dy = pos.y - lastPos.y;
    StepAxis(dx, deltaTime, coefficient__OnePixel, pauseMaxTime, isHorizontal, isHorizontalToRight,
             pauseHorizontalTime, onTouchBeginHorizontal, onTouchCurrentHorizontal, onTouchEndHorizontal);
    // The vertical amount is also a fraction of the screen width.
    StepAxis(dy, deltaTime, coefficient__OnePixel, pauseMaxTime, isVertical, isVerticalToTop,
             pauseVerticalTime, onTouchBeginVertical, onTouchCurrentVertical, onTouchEndVertical);

    // No dead zone; without motion in this frame observers keep the last deflection.
    if (Moved(dx) || Moved(dy)) {
        sg::Vector2 offset((pos.x - startPos.x) / joystickWidth_pixel,
                           (pos.y - startPos.y) / joystickWidth_pixel);
        if (offset.magnitude() > 1) offset = offset.normalized();
        for (IOnTouchJoystick* o : onTouchJoystick.Enumerate()) o->Do(offset);
    }
    lastPos = pos;
}

void TouchManager::TouchEnd() {
    isTouchNow = false;
    const sg::Vector2 posPixel = sg::Input::Of(engine()).position();
    for (IOnTouchEnd* o : onTouchEnd.Enumerate()) o->Do(posPixel);
    if (isHorizontal) {
        for (IOnTouchEndHorizontal* o : onTouchEndHorizontal.Enumerate()) o->Do();
        isHorizontal = false;
    }
    if (isVertical) {
        for (IOnTouchEndVertical* o : onTouchEndVertical.Enumerate()) o->Do();
        isVertical = false;
    }
    for (IOnTouchJoystick* o : onTouchJoystick.Enumerate()) o->Do(sg::Vector2(0, 0));
    if (AtSamePoint(posPixel, startPos)) {
        const double dur = static_cast<double>(UtcTicks(engine()) - startDateTime) / 1e7;
        for (IOnTouchClick* o : onTouchClick.Enumerate()) o->Do(posPixel, static_cast<float>(dur));
    }
}

}  // namespace Foundation
