/*
 * The tests check the ranges, edge cases and refusals of random helpers for numbers, percentages,
 * characters, enum values, free array indexes and points. Fixed seeds make the draws repeat from
 * run to run. Where every value has to turn up, a test draws many times and collects the results
 * in a set. The enum helper draws from value lists given here as specialisations of EnumValues.
 */
#include "foundation/core/rand.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/random.h"
#include "foundation/core/game_state_type.h"

namespace Foundation {

template <>
struct EnumValues<TypeGameState> {
    static constexpr std::array values{TypeGameState::not_, TypeGameState::anim_allBody,
                                       TypeGameState::anim_hand, TypeGameState::tool};
};

namespace {

enum class Lonely { only = 0 };
}  // namespace
// The unnamed namespace is closed around this, because a specialisation has to be declared in a
// namespace that encloses the primary template.
template <>
struct EnumValues<Lonely> {
    static constexpr std::array values{Lonely::only};
};

namespace {

class RandTest : public ::testing::Test {
protected:
    // Both Rand and the engine's generator are seeded, so a draw from either one repeats and a
    // statistical bound cannot fail now and then.
    void SetUp() override {
        Rand::Seed(20240611);
        sg::Random::InitState(77);
    }
};

TEST_F(RandTest, IntStaysInItsHalfOpenRangeAndReachesEveryValue) {
    struct Case {
        int begin, end;
    };
    for (Case c : {Case{0, 1}, Case{0, 7}, Case{-3, 3}, Case{10, 12}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = c.begin == 0 ? Rand::Int(c.end) : Rand::Int(c.begin, c.end);
            ASSERT_GE(v, c.begin);
            ASSERT_LT(v, c.end);
            seen.insert(v);
        }
        // The end is left out, so the width is the number of values: [-3, 3) must give 6.
        EXPECT_EQ(static_cast<int>(seen.size()), c.end - c.begin) << c.begin << ".." << c.end;
    }
    // An empty range gives back its begin without an error; only a reversed one throws.
    EXPECT_EQ(Rand::Int(0), 0);
    EXPECT_EQ(Rand::Int(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        // INT_MAX - INT_MIN is 2^32 - 1, which does not fit in an int.
        const int v = Rand::Int(INT_MIN, INT_MAX);  // a width beyond int
        EXPECT_LT(v, INT_MAX);
    }
    EXPECT_THROW(Rand::Int(-1), std::out_of_range);
    EXPECT_THROW(Rand::Int(3, 2), std::out_of_range);
}

TEST_F(RandTest, SeedRepeatsTheIntegerStream) {
    std::vector<int> first, second;
    Rand::Seed(5);
    for (int i = 0; i < 20; ++i) first.push_back(Rand::Int(1000));
    Rand::Seed(5);
    for (int i = 0; i < 20; ++i) second.push_back(Rand::Int(1000));
    EXPECT_EQ(first, second);
}

TEST_F(RandTest, IntWithoutNeverReturnsAnExcludedValue) {
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const int v = Rand::Int_without(4, 2);
        EXPECT_NE(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 3}));
    // With 0, 1 and 3 excluded, 2 is all that is left of [0, 4).
    for (int i = 0; i < 200; ++i) EXPECT_EQ(Rand::Int_without(4, std::vector<int>{0, 1, 3}), 2);
    // Excluding everything leaves no value to return, so the call throws. The order of the
    // exclusions does not matter.
    EXPECT_THROW(Rand::Int_without(1, 0), std::invalid_argument);
    EXPECT_THROW(Rand::Int_without(3, std::vector<int>{2, 0, 1}), std::invalid_argument);
}

TEST_F(RandTest, FloatIncludesBothEndsOfItsRange) {
    for (int i = 0; i < 1000; ++i) {
        const float f = Rand::Float(2.5f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LE(f, 2.5f);
        const float g = Rand::Float(-1.0f, 1.0f);
        ASSERT_GE(g, -1.0f);
        ASSERT_LE(g, 1.0f);
    }
    EXPECT_EQ(Rand::Float(3.0f, 3.0f), 3.0f);
}

TEST_F(RandTest, BoolCountsTheDrawEqualToThePercentage) {
    const int draws = 100000;
    int trueCount = 0;
    // True covers the draws 0 to p out of 100, both included. So 0 still gives true once in a
    // hundred, 99 gives true each time, and false each time takes a negative percentage.
    for (int i = 0; i < draws; ++i) trueCount += Rand::Bool(0) ? 1 : 0;
    // Expected 1000 (1 in 100); the bound is about ten standard deviations wide.
    EXPECT_GT(trueCount, 700);
    EXPECT_LT(trueCount, 1300);
    int half = 0;
    for (int i = 0; i < draws; ++i) half += Rand::Bool(49) ? 1 : 0;
    // 49 covers 50 draws of 100. The standard deviation is about 158, so 1600 is again about ten
    // of them.
    EXPECT_NEAR(half, draws / 2, 1600);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_TRUE(Rand::Bool(99));
        EXPECT_TRUE(Rand::Bool(100));
        EXPECT_FALSE(Rand::Bool(-1));
    }
}

TEST_F(RandTest, CharIsACyrillicCapital) {
    std::set<char16_t> seen;
    for (int i = 0; i < 5000; ++i) {
        const char16_t c = Rand::Char();
        ASSERT_GE(c, u'\u0410');
        ASSERT_LE(c, u'\u042F');
        seen.insert(c);
    }
    // From 0x0410 to 0x042F there are 32 codes, both ends included.
    EXPECT_EQ(seen.size(), 32u);
}

TEST_F(RandTest, EnumWithout0NeverReturnsTheFirstValue) {
    std::set<TypeGameState> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(Rand::Enum_Without_0<TypeGameState>());
    EXPECT_EQ(seen, (std::set<TypeGameState>{TypeGameState::anim_allBody, TypeGameState::anim_hand,
                                             TypeGameState::tool}));
    EXPECT_THROW(Rand::Enum_Without_0<Lonely>(), std::logic_error);
}

TEST_F(RandTest, UniqueIntFindsTheFreeIndexOrReturnsTheLastDraw) {
    std::vector<bool> marks{true, true, false, true};
    // Index 2 is the one free place. It is returned and also marked in the caller's array.
    EXPECT_EQ(Rand::uniqueInt(marks, 1000), 2);
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true, true}));

    // Every index taken: the last draw comes back, and stays marked.
    const int again = Rand::uniqueInt(marks, 3);
    EXPECT_GE(again, 0);
    EXPECT_LT(again, 4);
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true, true}));

    // Filling a fresh array one index at a time with enough draws gives every index once.
    std::vector<bool> fresh(6, false);
    std::set<int> got;
    // Even with one place free of six, 500 draws miss it with a chance of (5/6)^500, which is
    // practically nil.
    for (int i = 0; i < 6; ++i) got.insert(Rand::uniqueInt(fresh, 500));
    EXPECT_EQ(got.size(), 6u);
}

TEST_F(RandTest, UniqueIntWithoutDrawsStaysInsideTheArray) {
    struct Case {
        int length;
        int iFor;
        int expected;
    };
    // Without draws the result is index 1, or 0 when the array has one element. It is marked like
    // a drawn one.
    for (Case c : {Case{3, 0, 1}, Case{3, -5, 1}, Case{2, 0, 1}, Case{1, 0, 0}, Case{1, -1, 0}}) {
        std::vector<bool> marks(static_cast<std::size_t>(c.length), false);
        EXPECT_EQ(Rand::uniqueInt(marks, c.iFor), c.expected) << "length " << c.length;
        std::vector<bool> expected(static_cast<std::size_t>(c.length), false);
        expected[static_cast<std::size_t>(c.expected)] = true;
        EXPECT_EQ(marks, expected) << "length " << c.length;
    }
    std::vector<bool> empty;
    // An empty array has no index to return, so it throws whatever the number of draws.
    EXPECT_THROW(Rand::uniqueInt(empty, 0), std::out_of_range);
    EXPECT_THROW(Rand::uniqueInt(empty, 3), std::out_of_range);
}

TEST_F(RandTest, RoundPointsLieInTheDiscOfRadiusSqrtDistance) {
    float farthest = 0;
    for (int i = 0; i < 2000; ++i) {
        // The argument is the squared radius: 4 gives points up to 2 away. The small margin allows
        // for rounding.
        const sg::Vector2 p = Rand::Vector2Rounnd(4.0f);
        farthest = std::max(farthest, p.magnitude());
        ASSERT_LE(p.magnitude(), 2.0f + 1e-5f);
        const sg::Vector3 q = Rand::Vector3Rounnd_y0(9.0f);
        ASSERT_EQ(q.y, 0.0f);
        ASSERT_LE(std::hypot(q.x, q.z), 3.0f + 1e-5f);
    }
    // Some point must come near the rim, so a radius that is too small shows up as well.
    EXPECT_GT(farthest, 1.9f);
}

}  // namespace
}  // namespace Foundation
