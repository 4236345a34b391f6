#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/tween/ease.h"

using namespace sg;

namespace {

struct EaseCase {
    Ease ease;
    float atHalf;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, StartsAtZeroEndsAtOneAndPassesItsMidpoint) {
    const EaseCase c = GetParam();
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 1.0f), 1.0f);
    EXPECT_NEAR(Eases::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, -0.5f), 0.0f) << "time before the start clamps";
    EXPECT_FLOAT_EQ(Eases::Evaluate(c.ease, 1.5f), 1.0f) << "time after the end clamps";
}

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

float Peak(Ease ease, float overshoot = -1.0f) {
    float peak = -10;
    for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Eases::Evaluate(ease, i / 1000.0f, overshoot));
    return peak;
}

TEST(EaseShapeTest, ElasticAndBackOvershootTheEnd) {
    EXPECT_GT(Peak(Ease::OutElastic), 1.3f) << "OutElastic swings well past the end first";
    EXPECT_NEAR(Eases::Evaluate(Ease::OutElastic, 0.1f), 1.25f, 1e-4f);
    EXPECT_GT(Peak(Ease::OutBack), 1.09f);
    EXPECT_LT(Peak(Ease::OutBack), 1.11f) << "the default overshoot is about 10%";
    EXPECT_GT(Peak(Ease::OutBack, 3.0f), Peak(Ease::OutBack)) << "a larger overshoot swings further";
    EXPECT_LE(Peak(Ease::OutQuad), 1.0f) << "the plain curves stay within the way";
    EXPECT_LE(Peak(Ease::OutBounce), 1.0f);
}

}  // namespace
