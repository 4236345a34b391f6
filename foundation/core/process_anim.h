#pragma once
// Per-frame value animators. Stateless: the caller keeps the animated value (and direction) in
// its own fields and calls one of these each frame.

namespace Foundation {

class ProcessAnim {
public:
    // Ping-pong between min and max, one way taking `sec` seconds (> 0; std::invalid_argument
    // otherwise): `now` moves by (max - min) / sec * deltaTime, up while `goUp`; above max it is
    // set to max and turns down, below min it is set to min and turns up.
    static void ProcessAnimation(float min, float max, float sec, bool& goUp, float& now, float deltaTime);
    // Sawtooth from start to finish in `sec` seconds (> 0): `now` moves by
    // (finish - start) / sec * deltaTime; once past finish (above it for a rising range, below it
    // for a falling one) it jumps back to start, the overshoot dropped.
    static void ProcessAnimation2(float start, float finish, float sec, float& now, float deltaTime);
};

}  // namespace Foundation
