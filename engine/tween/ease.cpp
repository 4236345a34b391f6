/*
 * Maps the progress of a tween, 0 to 1, to an eased value. Evaluate settles both ends first and
 * then picks a formula; the power, bounce and elastic families share helpers, and the other curves
 * are written out in place. Out curves mirror their In curves, and InOut curves join two halves
 * that meet at 0.5. Back and elastic curves may leave the range 0 to 1 on the way.
 */
#include "engine/tween/ease.h"

#include <cmath>

namespace sg {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float InPower(float t, int n) {
    float r = 1;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}
// The In curve turned around in time and value: for t 0.25 and n 2 it is 1 - 0.75 * 0.75 = 0.4375.
float OutPower(float t, int n) {
    return 1.0f - InPower(1.0f - t, n);
}
// Each half runs at double speed and half height. For n 2, t 0.25 gives 0.125 and t 0.75 gives
// 0.875.
float InOutPower(float t, int n) {
    if (t < 0.5f) return InPower(2.0f * t, n) * 0.5f;
    return 1.0f - InPower(2.0f - 2.0f * t, n) * 0.5f;
}

// Four parabolas of equal steepness. As n is d squared, the first reaches 1 at t = 1/d. Each later
// one is centred by its shift and raised so that it starts at 1 again: the second begins 0.5/d
// from its centre, and 0.25 + 0.75 = 1. The low points are 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Elastic curves: a sine of `period` (a fraction of the time) under an exponential envelope.
// The phase shift `s` makes the curve pass through its end points.
struct Elastic {
    float amplitude;
    float period;
    float shift;
    // An amplitude below 1 could not reach the end points, and asin(1 / a) would have no value, so
    // it is raised to 1. A quarter period is what the other branch gives for a = 1. A period of 0
    // or less selects the default.
    Elastic(float a, float p, float defaultPeriod) {
        period = p > 0 ? p : defaultPeriod;
        if (a < 1.0f) {
            amplitude = 1.0f;
            shift = period / 4.0f;
        } else {
            amplitude = a;
            shift = period / kTwoPi * std::asin(1.0f / a);
        }
    }
    // At u = 0 this is -1 / amplitude, so amplitude times Wave is -1 there; the elastic curves
    // rely on that to meet their ends.
    float Wave(float u) const { return std::sin((u - shift) * kTwoPi / period); }
};

}  // namespace

float Eases::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Makes the ends exact, which some formulas are not: InExpo at 0 would give 2^-10, about
    // 0.001.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Used by the Back curves. The elastic ones take the raw argument, because there a negative
    // value has to mean amplitude 1 and not the default overshoot.
    const float overshoot = overshootOrAmplitude < 0.0f ? kDefaultOvershoot : overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return InPower(t, 2);
        // A tween with no ease set moves as OutQuad.
        case Ease::Unset:
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            // Both halves give 0.5 at t = 0.5, where the power of two is 1.
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 0.5f * (2.0f - std::pow(2.0f, -20.0f * t + 10.0f));
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            return 0.5f * (std::sqrt(1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f)) + 1.0f);
        case Ease::InElastic: {
            Elastic e(overshootOrAmplitude, period, kDefaultPeriod);
            // u runs from -1 to 0, so the envelope grows from 2^-10 to 1 while the wave swings.
            float u = t - 1.0f;
            return -(e.amplitude * std::pow(2.0f, 10.0f * u) * e.Wave(u));
        }
        case Ease::OutElastic: {
            Elastic e(overshootOrAmplitude, period, kDefaultPeriod);
            return e.amplitude * std::pow(2.0f, -10.0f * t) * e.Wave(t) + 1.0f;
        }
        case Ease::InOutElastic: {
            Elastic e(overshootOrAmplitude, period, kDefaultPeriod * 1.5f);
            // u runs from -1 to 1 with the envelope at its peak in the middle, where both halves
            // give 0.5.
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * e.amplitude * std::pow(2.0f, 10.0f * u) * e.Wave(u);
            return 0.5f * e.amplitude * std::pow(2.0f, -10.0f * u) * e.Wave(u) + 1.0f;
        }
        case Ease::InBack:
            // Negative until t reaches overshoot / (overshoot + 1): with an overshoot of 1, t 0.25
            // gives 0.0625 * (0.5 - 1) = -0.03125.
            return t * t * ((overshoot + 1.0f) * t - overshoot);
        case Ease::OutBack: {
            // Equals 1 - InBack(1 - t), so it passes 1 before settling.
            float u = t - 1.0f;
            return u * u * ((overshoot + 1.0f) * u + overshoot) + 1.0f;
        }
        case Ease::InOutBack: {
            float s = overshoot * 1.525f;
            float u = 2.0f * t;
            // Whatever `s` is, it cancels out where the halves join: u = 1 here and u = -1 below
            // both give 0.5.
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return InBounce(2.0f * t) * 0.5f;
            return OutBounce(2.0f * t - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by a value that matches no case; it moves linearly.
    return t;
}

const char* Eases::Name(Ease ease) {
    // Indexed by the enum's numeric value, so the order must match the declaration of Ease, and a
    // new ease needs its name at the same place.
    static const char* const names[] = {
        "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
        "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
        "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
        "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
        "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
    };
    // A negative value turns into a huge index and so gives "?" as well.
    auto i = static_cast<std::size_t>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

}  // namespace sg
