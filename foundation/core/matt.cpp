/*
 * Stateless float helpers; the vector comparisons apply the scalar test to each component.
 */
#include "foundation/core/matt.h"

namespace Foundation {

float Matt::Get_Y2(float X1, float X2, float X3, float Y1, float Y3) {
    if (X1 >= X2) return Y1;
    if (X2 >= X3) return Y3;
    // The tests above leave X1 < X2 < X3, so the divisor is positive: X 0, 5, 10 with Y 2 and 4
    // gives 3.
    return Y1 + (X2 - X1) * (Y3 - Y1) / (X3 - X1);
}

bool Matt::Identical_float(float a, float b, float p) {
    return b - p < a && a < b + p;
}

bool Matt::Identical_vektor(sg::Vector2 v1, sg::Vector2 v2, float p) {
    return Identical_float(v1.x, v2.x, p) && Identical_float(v1.y, v2.y, p);
}

bool Matt::Identical_vektor(sg::Vector3 v1, sg::Vector3 v2, float p) {
    return Identical_float(v1.x, v2.x, p) && Identical_float(v1.y, v2.y, p) && Identical_float(v1.z, v2.z, p);
}

}  // namespace Foundation
