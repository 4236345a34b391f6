/*
 * Tables of single steps check two functions that move a value by its range times deltaTime over
 * sec and write it back through a reference. One goes back and forth, keeping its direction in a
 * flag; the other runs one way and starts again. Both refuse a duration of zero or less.
 */
#include "foundation/core/process_anim.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Foundation {
namespace {

TEST(ProcessAnim, PingPongMovesAndTurnsAtTheEnds) {
    struct Case {
        float min, max, sec;
        bool goUp;
        float now, deltaTime;
        bool goUpAfter;
        float nowAfter;
    };
    // From 0 to 1 in 2 seconds, half a second moves 0.25. So 0.9 would reach 1.15 and is held at
    // 1.
    const Case cases[] = {
        {0, 1, 2, true, 0.9f, 0.5f, false, 1.0f},  // clamped at max, turns down
        {0, 1, 2, true, 0.2f, 0.5f, true, 0.45f},  // a quarter of the way per half second
        {0, 1, 2, false, 0.2f, 0.5f, true, 0.0f},  // clamped at min, turns up
        {0, 1, 2, false, 0.8f, 0.5f, false, 0.55f},
        {-2, 2, 1, true, 2.0f, 0.0f, true, 2.0f},  // exactly at max: still going up
        {10, 20, 5, true, 12, 1, true, 14},
    };
    for (const Case& c : cases) {
        bool goUp = c.goUp;
        float now = c.now;
        ProcessAnim::ProcessAnimation(c.min, c.max, c.sec, goUp, now, c.deltaTime);
        EXPECT_FLOAT_EQ(now, c.nowAfter) << "from " << c.now;
        EXPECT_EQ(goUp, c.goUpAfter) << "from " << c.now;
    }
}

TEST(ProcessAnim, SawtoothJumpsBackToStartWithoutTheOvershoot) {
    struct Case {
        float start, finish, sec, now, deltaTime, nowAfter;
    };
    // 0.9 + 0.25 passes 1 and restarts at 0, while 0.75 + 0.25 lands on the finish and stays. With
    // start above finish the value falls: 0.6 - 0.25 = 0.35.
    const Case cases[] = {
        {0, 1, 2, 0.2f, 0.5f, 0.45f}, {0, 1, 2, 0.9f, 0.5f, 0.0f},  {0, 1, 2, 0.75f, 0.5f, 1.0f},
        {1, 0, 2, 0.2f, 0.5f, 1.0f},  {1, 0, 2, 0.6f, 0.5f, 0.35f}, {5, 5, 1, 5.0f, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        float now = c.now;
        ProcessAnim::ProcessAnimation2(c.start, c.finish, c.sec, now, c.deltaTime);
        EXPECT_FLOAT_EQ(now, c.nowAfter) << c.start << "->" << c.finish << " from " << c.now;
    }
}

TEST(ProcessAnim, DurationMustBePositive) {
    bool goUp = true;
    float now = 0;
    EXPECT_THROW(ProcessAnim::ProcessAnimation(0, 1, 0, goUp, now, 0.1f), std::invalid_argument);
    EXPECT_THROW(ProcessAnim::ProcessAnimation2(0, 1, -1, now, 0.1f), std::invalid_argument);
}

}  // namespace
}  // namespace Foundation
