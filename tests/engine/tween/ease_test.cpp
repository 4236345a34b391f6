/*
 * Checks the easing functions in three ways: by their ends and midpoint, by closed forms at six
 * interior points, and by how far they overshoot. The first check runs once per curve as a
 * parameterized test, and the second walks a table of double precision formulas written
 * independently of the engine. The formulas build on three helpers for bounce, elastic and back,
 * which are mirrored for the in curves and halved for the in-out ones. The last check samples a
 * curve densely and looks at its highest value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/ease.h"

using namespace sg;

namespace {

struct EaseCase {
    Ease ease;
    // Expected value at t = 0.5, where the in and out forms of a curve differ: InQuad gives 0.25
    // and OutQuad 0.75.
    float atHalf;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 1.0f), 1.0f);
    // Near rather than equal, because the sine, circle, elastic and back values are rounded.
    EXPECT_NEAR(Eases::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, -0.5f), 0.0f) << "time before the start clamps";
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 1.5f), 1.0f) << "time after the end clamps";
}

// The midpoints come from the formulas. InExpo is 2^-5 = 0.03125, and InBack is 0.25 * (2.70158 *
// 0.5 - 1.70158) = -0.0876975, below zero because the curve first pulls back. Unset expects 0.75,
// the same midpoint as OutQuad. The curve's name becomes the test's name, so names must be unique
// and valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    AllCurves, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InSine, 1.0f - std::sqrt(0.5f)},
                      EaseCase{Ease::OutSine, std::sqrt(0.5f)}, EaseCase{Ease::InOutSine, 0.5f},
                      EaseCase{Ease::InQuad, 0.25f}, EaseCase{Ease::OutQuad, 0.75f},
                      EaseCase{Ease::InOutQuad, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                      EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::InOutCubic, 0.5f},
                      EaseCase{Ease::InQuart, 0.0625f}, EaseCase{Ease::OutQuart, 0.9375f},
                      EaseCase{Ease::InOutQuart, 0.5f}, EaseCase{Ease::InQuint, 0.03125f},
                      EaseCase{Ease::OutQuint, 0.96875f}, EaseCase{Ease::InOutQuint, 0.5f},
                      EaseCase{Ease::InExpo, 0.03125f}, EaseCase{Ease::OutExpo, 0.96875f},
                      EaseCase{Ease::InOutExpo, 0.5f}, EaseCase{Ease::InCirc, 1.0f - std::sqrt(0.75f)},
                      EaseCase{Ease::OutCirc, std::sqrt(0.75f)}, EaseCase{Ease::InOutCirc, 0.5f},
                      EaseCase{Ease::InElastic, -0.015625f}, EaseCase{Ease::OutElastic, 1.015625f},
                      EaseCase{Ease::InOutElastic, 0.5f}, EaseCase{Ease::InBack, -0.0876975f},
                      EaseCase{Ease::OutBack, 1.0876975f}, EaseCase{Ease::InOutBack, 0.5f},
                      EaseCase{Ease::InBounce, 0.234375f}, EaseCase{Ease::OutBounce, 0.765625f},
                      EaseCase{Ease::InOutBounce, 0.5f}, EaseCase{Ease::Unset, 0.75f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return std::string(Eases::Name(info.param.ease)); });

// Each curve at interior points of both halves against its closed form, evaluated here in double
// precision. For an in-out curve the points past the middle check the second half on its own:
// symmetry about the midpoint does not give it.
struct ClosedForm {
    Ease ease;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    double (*f)(double t);
};

constexpr double kPi = 3.14159265358979323846;

double OutBounceForm(double t) {
    // Parabolas of height 1 - 1/4^k meeting the end at 1/2.75, 2/2.75, 2.5/2.75 and 1.
    const double n = 7.5625, d = 2.75;
    // n equals d squared, so this first piece reaches exactly 1 at t = 1/d.
    if (t < 1 / d) return n * t * t;
    // The midpoint falls here: 0.5 lies between 0.364 and 0.727, and 7.5625 * (0.5 - 0.5455)^2 +
    // 0.75 = 0.765625.
    if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
// At t = 0 the sine is -1 and the result 0. At t = 1 a small rest remains, about 0.0005 for a
// period of 0.3, so this form is only compared at interior points.
double ElasticForm(double t, double period) {
    // Amplitude 1: the sine is shifted by a quarter period so that it passes through the ends.
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}
// Negative while t < s / (s + 1), about 0.63 for s = 1.70158, which is the pull back before the
// way forward.
double BackForm(double t, double s) {
    return t * t * ((s + 1) * t - s);
}

// An in curve is its out curve turned around, 1 - out(1 - t). An in-out curve squeezes the in form
// into the first half and the out form into the second, each at half height.
const ClosedForm kClosedForms[] = {
    {Ease::Linear, [](double t) { return t; }},
    {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
    {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
    {Ease::InOutSine, [](double t) { return (1 - std::cos(t * kPi)) / 2; }},
    {Ease::InQuad, [](double t) { return t * t; }},
    {Ease::OutQuad, [](double t) { return t * (2 - t); }},
    {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }},
    {Ease::InCubic, [](double t) { return t * t * t; }},
    {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
    {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * std::pow(t, 3) : 1 - 4 * std::pow(1 - t, 3); }},
    {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
    {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
    {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(1 - t, 4); }},
    {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
    {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - 16 * std::pow(1 - t, 5); }},
    {Ease::InExpo, [](double t) { return std::pow(2.0, 10 * t - 10); }},
    {Ease::OutExpo, [](double t) { return 1 - std::pow(2.0, -10 * t); }},
    {Ease::InOutExpo,
     [](double t) { return t < 0.5 ? std::pow(2.0, 20 * t - 10) / 2 : 1 - std::pow(2.0, 10 - 20 * t) / 2; }},
    {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
    {Ease::OutCirc, [](double t) { return std::sqrt(t * (2 - t)); }},
    {Ease::InOutCirc,
     [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (1 + std::sqrt(1 - 4 * (1 - t) * (1 - t))) / 2;
     }},
    {Ease::InElastic, [](double t) { return 1 - ElasticForm(1 - t, 0.3); }},
    {Ease::OutElastic, [](double t) { return ElasticForm(t, 0.3); }},
    {Ease::InOutElastic,
     [](double t) {
         // The in-out form has a longer period than the 0.3 of the single curves. Both branches
         // give 0.5 at the middle to within the small rest of the elastic form.
         return t < 0.5 ? (1 - ElasticForm(1 - 2 * t, 0.45)) / 2 : ElasticForm(2 * t - 1, 0.45) / 2 + 0.5;
     }},
    {Ease::InBack, [](double t) { return BackForm(t, 1.70158); }},
    {Ease::OutBack, [](double t) { return 1 - BackForm(1 - t, 1.70158); }},
    {Ease::InOutBack,
     [](double t) {
         // The in-out form uses a larger overshoot than the single curves, about 2.595, since each
         // half is scaled down by two.
         const double s = 1.70158 * 1.525;
         return t < 0.5 ? BackForm(2 * t, s) / 2 : 1 - BackForm(2 - 2 * t, s) / 2;
     }},
    {Ease::InBounce, [](double t) { return 1 - OutBounceForm(1 - t); }},
    {Ease::OutBounce, OutBounceForm},
    {Ease::InOutBounce,
     [](double t) {
         return t < 0.5 ? (1 - OutBounceForm(1 - 2 * t)) / 2 : OutBounceForm(2 * t - 1) / 2 + 0.5;
     }},
};

TEST(EaseShapeTest, EveryCurveFollowsItsClosedFormOnBothHalves) {
    for (const ClosedForm& c : kClosedForms) {
        SCOPED_TRACE(Eases::Name(c.ease));
        // Three points on each side of the middle. The tolerance leaves room for the engine's
        // single precision.
        for (double t : {0.1, 0.25, 0.4, 0.6, 0.75, 0.9})
            EXPECT_NEAR(Eases::Evaluate(c.ease, static_cast<float>(t)), c.f(t), 2e-5) << "at " << t;
    }
}

// Highest value over 1001 evenly spaced samples, both ends included. The negative overshoot
// selects the curve's default, as the 10% check on OutBack shows.
float Peak(Ease ease, float overshoot = -1.0f) {
    float peak = -10;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Eases::Evaluate(ease, i / 1000.0f, overshoot));
    return peak;
}

TEST(EaseShapeTest, ElasticAndBackOvershootTheEnd) {
    EXPECT_GT(Peak(Ease::OutElastic), 1.3f) << "OutElastic swings well past the end first";
    // By the closed form: 2^-1 * sin(30 degrees) + 1 = 1.25.
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.1f), 1.25f, 1e-4f);
    EXPECT_GT(Peak(Ease::OutBack), 1.09f);
    EXPECT_LT(Peak(Ease::OutBack), 1.11f) << "the default overshoot is about 10%";
    // By the back form the peak is 1 + 4s^3 / (27(s + 1)^2): about 1.10 for 1.70158 and 1.25 for
    // 3.
    EXPECT_GT(Peak(Ease::OutBack, 3.0f), Peak(Ease::OutBack)) << "a larger overshoot swings further";
    EXPECT_LE(Peak(Ease::OutQuad), 1.0f) << "the plain curves stay within the way";
    EXPECT_LE(Peak(Ease::OutBounce), 1.0f);
}

}  // namespace
