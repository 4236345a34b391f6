#pragma once
// The gestures a player makes on the game's screen, played through a scripted pointer. A fixture
// takes them by deriving from PointerGestures<itself>; it has a `pointer` (sg::ScriptedPointer),
// an `engine` and `Step()` (one frame).
#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/ui/pointer.h"

namespace sg::test {

template <class Fixture>
class PointerGestures {
public:
    // Pixels: the centre of a 1080 x 1920 screen, and the joystick's radius (0.3 of the width).
    static constexpr Vector2 kCentre{540, 960};
    static constexpr float kRadius = 324;

    // Steps until the pointer's script has been played.
    void RunUntilPointerIdle() {
        while (!Self().pointer.Empty()) Self().Step();
    }
    // Steps until `done` holds or `frames` have passed; true when it held.
    template <class F>
    bool StepUntil(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Self().Step();
        }
        return done();
    }

    void Tap() {
        Self().pointer.Press(kCentre);
        Self().pointer.Release(kCentre);
        Self().pointer.Idle(1);
        RunUntilPointerIdle();
    }
    // A quick flick of `pixels` over four frames, then the finger is lifted.
    void Swipe(Vector2 pixels) {
        const Vector2 end{kCentre.x + pixels.x, kCentre.y + pixels.y};
        Self().pointer.Press(kCentre);
        Self().pointer.Drag(kCentre, end, 4);
        Self().pointer.Release(end);
        Self().pointer.Idle(1);
        RunUntilPointerIdle();
    }
    // The finger goes down and pushes the joystick to `deflection` (in radii) over `frames`
    // frames; it stays down.
    void Stick(Vector2 deflection, int frames = 3) {
        Self().pointer.Press(kCentre);
        Self().pointer.Drag(kCentre, StickAt(deflection), frames);
        RunUntilPointerIdle();
    }
    // The finger, still down, moves to `deflection` (joystick radii from where it went down).
    void MoveStick(Vector2 deflection) {
        Self().pointer.Hold(StickAt(deflection));
        RunUntilPointerIdle();
    }
    // The finger comes up where it is.
    void Lift() {
        Self().pointer.Release(sg::Input::Of(Self().engine).position());
        Self().pointer.Idle(1);
        RunUntilPointerIdle();
    }

private:
    static Vector2 StickAt(Vector2 deflection) {
        return {kCentre.x + deflection.x * kRadius, kCentre.y + deflection.y * kRadius};
    }
    Fixture& Self() { return static_cast<Fixture&>(*this); }
};

}  // namespace sg::test
