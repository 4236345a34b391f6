#pragma once
// Tolerant comparisons of floats and vectors, and a clamped linear interpolation.
#include "engine/core/math.h"

namespace Foundation {

class Matt {
public:
    // The value at X2 on the line through (X1, Y1) and (X3, Y3), held at Y1 for X2 <= X1 and at
    // Y3 for X2 >= X3 (X1 >= X2 is tested first).
    static float Get_Y2(float X1, float X2, float X3, float Y1, float Y3);
    // True when b - p < a < b + p (strict on both sides).
    static bool Identical_float(float a, float b, float p);
    // True when every component of v1 lies strictly within p of the same component of v2.
    static bool Identical_vektor(sg::Vector2 v1, sg::Vector2 v2, float p);
    static bool Identical_vektor(sg::Vector3 v1, sg::Vector3 v2, float p);
};

}  // namespace Foundation
