#pragma once
// The frame clock. Game time is scaled by timeScale; unscaled time is not. Times in seconds.
#include <cstdint>

namespace sg {

struct Time {
    // Seconds of game time since the previous frame (during a fixed step: fixedDeltaTime).
    float deltaTime = 0;
    // Seconds of real time since the previous frame, capped at maximumDeltaTime.
    float unscaledDeltaTime = 0;
    // Factor from real time to game time; 0 stops game time.
    float timeScale = 1;
    // Seconds of game time per fixed (physics) step; usually 0.02.
    float fixedDeltaTime = 0.02f;
    // Longest frame the clock accepts, in seconds; longer frames are cut to this.
    float maximumDeltaTime = 1.0f / 3.0f;
    // Game seconds since start; unscaled seconds since start.
    double time = 0;
    double unscaledTime = 0;
    // Game time up to which fixed steps have run.
    double fixedTime = 0;
    std::int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

}  // namespace sg
