#pragma once
// Ease curves: maps the fraction of a tween's time that has passed (0..1) to the fraction of the
// way its value has travelled. Every curve starts at 0 and ends at 1; Back and Elastic leave the
// 0..1 range in between (they overshoot), Bounce touches 1 several times.
#include <cstdint>

namespace sg {

enum class Ease : std::uint8_t {
    // Takes the tween manager's default ease (OutQuad unless changed) when the tween is made.
    Unset,
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A curve of one's own: fraction of time (0..1) to fraction of the way.
using EaseFunction = float (*)(float t);

namespace Eases {
// Overshoot of the Back curves when none is given (about 10% past the end).
inline constexpr float kDefaultOvershoot = 1.70158f;
// Period of the Elastic curves when none is given, as a fraction of the tween's time.
inline constexpr float kDefaultPeriod = 0.3f;

// The curve's value at `t` (clamped to 0..1). `overshootOrAmplitude` is the Back curves' overshoot
// (values below 0: the default) or the Elastic curves' amplitude (values below 1 count as 1);
// `period` is the Elastic curves' period (0 or below: the default). Ease::Unset reads as OutQuad.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = -1.0f, float period = 0.0f);

// The curve's name as written in the enum ("OutQuad").
const char* Name(Ease ease);
}  // namespace Eases

}  // namespace sg
