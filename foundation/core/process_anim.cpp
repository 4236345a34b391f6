/*
 * Moves a caller-owned value by one frame's step and then handles the ends of its range, after
 * rejecting an unusable duration.
 */
#include "foundation/core/process_anim.h"

#include <stdexcept>
#include <string>

namespace Foundation {
namespace {
void RequirePositive(float sec, const char* where) {
    // The negated comparison also rejects NaN, which `sec <= 0` would let through.
    if (!(sec > 0.0f))
        throw std::invalid_argument(std::string("ProcessAnim::") + where + ": duration " +
                                    std::to_string(sec) + " s is not positive");
}
}  // namespace

void ProcessAnim::ProcessAnimation(float min, float max, float sec, bool& goUp, float& now, float deltaTime) {
    RequirePositive(sec, "ProcessAnimation");
    const float step = (max - min) / sec * deltaTime;
    now += goUp ? step : -step;
    if (now > max) {
        now = max;
        goUp = false;
    }
    if (now < min) {
        now = min;
        goUp = true;
    }
}

void ProcessAnim::ProcessAnimation2(float start, float finish, float sec, float& now, float deltaTime) {
    RequirePositive(sec, "ProcessAnimation2");
    now += (finish - start) / sec * deltaTime;
    // With start equal to finish the step is zero and neither test applies, so `now` keeps its
    // value.
    if (finish > start ? now > finish : (finish < start && now < finish)) now = start;
}

}  // namespace Foundation
