#pragma once
// A handle to a running tween (see TweenHandle for what every handle has), configured in one
// expression:
//   Tween t = Tweens::Move(transform, {0, 10, 0}, 2.0f).SetEase(Ease::Linear).OnComplete<&Fly::Hide>(this);
#include <cstdint>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_callback.h"
#include "engine/tween/tween_handle.h"
#include "engine/tween/tween_value.h"

namespace sg {

class Object;
class TweenManager;
class Sequence;

// How a tween or sequence with more than one loop plays the following loops.
enum class LoopType : std::uint8_t {
    // Every loop starts again from the start value.
    Restart,
    // Loops go forward and backward in turn (tweens only).
    Yoyo,
    // Every loop continues from where the previous one ended, by the same change (tweens only).
    Incremental,
};

// How a rotation tween given in Euler angles travels.
enum class RotateMode : std::uint8_t {
    // The shortest way to the target rotation (never more than 180 degrees).
    Fast,
    // The Euler angles themselves are tweened, so (0, 360, 0) turns a full circle.
    FastBeyond360,
};

class Tween : public TweenHandle<Tween, false> {
public:
    Tween() = default;

    // Active and not paused (nor its sequence).
    bool IsPlaying() const;
    // Added to a sequence (the sequence then drives it; Kill(true) and Complete take it out
    // without completing it).
    bool IsInSequence() const;

    // --- settings: give them before the tween's first update ---
    Tween& SetEase(Ease ease);
    // Back: `overshootOrAmplitude` is the overshoot (default 1.70158); Elastic: the amplitude
    // (at least 1) and `period` a fraction of the duration (default 0.3).
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    Tween& SetEase(EaseFunction curve);
    // Plays `loops` times (-1: without end). Loops of a tween in a sequence must be counted.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Seconds (of the tween's update time) before it starts.
    Tween& SetDelay(float seconds);
    // The duration given when the tween was made is a speed: units (degrees for rotations) per
    // second; the duration follows from the distance when the tween starts.
    Tween& SetSpeedBased(bool speedBased = true);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Writes only this axis (or colour channel) of a vector value; game code may change the
    // others meanwhile: Tweens::To<...>(rect, Vector2{0, 300}, 1.0f).SetAxis(TweenAxis::Y).
    Tween& SetAxis(TweenAxis axis);

    // The target jumps at once to the value given when the tween was made (an offset from its
    // current value if `isRelative`) and tweens back to where it was. From fixes the start and
    // end values, so call it after SetRelative and SetAxis.
    Tween& From(bool isRelative = false);
    // The target jumps at once to `value` and tweens to the end value. A float sets the axis of a
    // single-axis tween (MoveY) or every axis of a vector (Scale(t, 1, d).From(0.0f)); a Vector3
    // is Euler angles for rotations.
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Color value);
    Tween& From(Quaternion value);

    // Seconds of one loop (all loops with includeLoops; -1 for endless loops). For a speed-based
    // tween that has not started yet: the speed.
    float Duration(bool includeLoops = true) const;

private:
    friend class TweenManager;
    Tween(TweenManager* m, std::uint32_t i, std::uint32_t g) : TweenHandle(m, i, g) {}
    Tween& SetFromValue(const tween_detail::TweenValue& v, TweenValueKind kind);
};

extern template class TweenHandle<Tween, false>;

}  // namespace sg
