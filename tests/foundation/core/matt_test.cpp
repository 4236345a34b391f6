/*
 * Checks the small numeric helpers: a linear interpolation that is held at its end values, and
 * comparisons of numbers and vectors within a bound.
 */
#include "foundation/core/matt.h"

#include <gtest/gtest.h>

namespace Foundation {
namespace {

// Row {2, 3, 6, 10, 2}: 3 is a quarter of the way from 2 to 6, so the result is 10 + 0.25 x (2 -
// 10) = 8. When both ends are equal, one of the end tests applies first and no division by a zero
// span takes place.
TEST(Matt, GetY2InterpolatesAndHoldsTheEndValues) {
    struct Case {
        float x1, x2, x3, y1, y3, expected;
    };
    const Case cases[] = {
        {0, 5, 10, 0, 100, 50},   {0, 0, 10, 0, 100, 0},  {0, 10, 10, 0, 100, 100},
        {0, 15, 10, 0, 100, 100}, {0, -3, 10, 0, 100, 0}, {2, 3, 6, 10, 2, 8},
        {5, 5, 5, 1, 2, 1},       {5, 6, 5, 1, 2, 2},  // X1 >= X2 is tested before X2 >= X3
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Matt::Get_Y2(c.x1, c.x2, c.x3, c.y1, c.y3), c.expected) << "X2 " << c.x2;
}

// A difference equal to the bound does not count, so with a bound of 0 even equal numbers are not
// identical. The rows around 0.5 are exact in binary and hit the bound precisely.
TEST(Matt, IdenticalFloatIsStrictOnBothSides) {
    struct Case {
        float a, b, p;
        bool expected;
    };
    const Case cases[] = {
        {1.0f, 1.1f, 0.1f, false}, {1.0f, 1.05f, 0.1f, true}, {1.0f, 1.0f, 0.0f, false},
        {0.5f, 1.0f, 0.5f, false}, {1.5f, 1.0f, 0.5f, false}, {1.4f, 1.0f, 0.5f, true},
        {0.6f, 1.0f, 0.5f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matt::Identical_float(c.a, c.b, c.p), c.expected)
            << c.a << " vs " << c.b << " within " << c.p;
}

// One component outside the bound is enough to fail: in the second line x differs by 0.05 but y by
// 0.2.
TEST(Matt, IdenticalVektorNeedsEveryComponentWithinTheBound) {
    EXPECT_TRUE(Matt::Identical_vektor(sg::Vector2(1, 2), sg::Vector2(1.05f, 1.95f), 0.1f));
    EXPECT_FALSE(Matt::Identical_vektor(sg::Vector2(1, 2), sg::Vector2(1.05f, 2.2f), 0.1f));
    EXPECT_TRUE(Matt::Identical_vektor(sg::Vector3(1, 2, 3), sg::Vector3(1, 2, 3.05f), 0.1f));
    EXPECT_FALSE(Matt::Identical_vektor(sg::Vector3(1, 2, 3), sg::Vector3(1, 2, 3.5f), 0.1f));
    EXPECT_FALSE(Matt::Identical_vektor(sg::Vector3(1, 2, 3), sg::Vector3(1.5f, 2, 3), 0.1f));
}

}  // namespace
}  // namespace Foundation
