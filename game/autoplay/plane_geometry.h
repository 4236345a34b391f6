#pragma once
// Segments in the tree's plane, as the jump planner weighs them.
#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace silkgrove::plane {

inline float Cross(sg::Vector2 a, sg::Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Where segments ab and cd cross: the fraction along ab, or a negative number.
inline float Crossing(sg::Vector2 a, sg::Vector2 b, sg::Vector2 c, sg::Vector2 d) {
    const sg::Vector2 r = b - a, s = d - c;
    const float den = Cross(r, s);
    if (std::fabs(den) < 1e-6f) return -1;
    const float t = Cross(c - a, s) / den;
    const float u = Cross(c - a, r) / den;
    if (t < 0 || t > 1 || u < 0 || u > 1) return -1;
    return t;
}

inline float DistanceToSegment(sg::Vector2 p, sg::Vector2 a, sg::Vector2 b) {
    const sg::Vector2 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float t = len2 > 0 ? std::clamp(sg::Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return sg::Vector2::Distance(p, a + ab * t);
}

// Whether the boxes around segments ab and cd, the first grown by `margin`, overlap.
inline bool BoxesMeet(sg::Vector2 a, sg::Vector2 b, sg::Vector2 c, sg::Vector2 d, float margin) {
    return std::max(a.x, b.x) + margin >= std::min(c.x, d.x) &&
           std::min(a.x, b.x) - margin <= std::max(c.x, d.x) &&
           std::max(a.y, b.y) + margin >= std::min(c.y, d.y) &&
           std::min(a.y, b.y) - margin <= std::max(c.y, d.y);
}

}  // namespace silkgrove::plane
