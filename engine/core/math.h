/*
 * Provides the vectors, rotations, colours, matrices and boxes that are passed around by value,
 * with short operations inline and longer ones in math.cpp. Mathf supplies the scalar helpers the
 * types build on; Quaternion turns axes and angles into rotations and applies them to Vector3, and
 * Matrix4x4::TRS merges a position, rotation and scale into one transform. The axes are x right, y
 * up and z forward, whereas Perspective expects what is visible at negative z. Many operations
 * that divide by a length test it first and return a fixed fallback instead of NaN.
 */
#pragma once
// Math value types with the usual engine semantics: vectors compare equal when their difference
// is shorter than 1e-5; angles given to and taken from these types are degrees; rotations are
// unit quaternions composing right to left (a * b rotates by b first, then by a).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sg {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not the gap between 1 and the next float; useful only as a guard next
// to zero.
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) {
    // NaN fails both comparisons and passes through unchanged.
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // Works for a falling range too: InverseLerp(10, 0, 7.5) is -2.5 / -10 = 0.25. An empty range
    // gives 0 rather than dividing by zero.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target instead of overshooting: from 1 to 2 in steps of 0.4 gives 1.4,
    // 1.8, 2.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Wraps an angle in degrees to (-180, 180].
inline float DeltaAngle(float current, float target) {
    // The remainder lies strictly between -360 and 360, so one correction is enough. From 350 to
    // 10 it is -340, which becomes 20; -180 becomes 180.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger operand: about 0.001 at 1000. Near zero it almost
    // vanishes, so 0 and 1e-7 are not approximately equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
inline float Sign(float v) {
    // Zero counts as positive; the result is never 0.
    return v >= 0.0f ? 1.0f : -1.0f;
}
}  // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 right() { return {1, 0}; }

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector2 normalized() const {
        float m = magnitude();
        // A vector too short to have a reliable direction becomes zero, so callers can test the
        // result instead of meeting NaN.
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Unsigned angle between two vectors, in degrees.
    static float Angle(Vector2 a, Vector2 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        // Rounding can push the quotient just past 1, where acos would return NaN.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1, 1)) * Mathf::Rad2Deg;
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float m = v.magnitude();
        // The m > 0 test matters when maxLength is negative, as a zero vector would otherwise be
        // divided by its length.
        return m > maxLength && m > 0 ? Vector2(v.x / m * maxLength, v.y / m * maxLength) : v;
    }

    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares squared lengths, 1e-10 being 1e-5 squared. This equality is not transitive: 0
    // equals 0.8e-5 and that equals 1.6e-5, but 0 does not equal 1.6e-5. Do not build hashing or
    // ordering on it.
    bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector2 o) const { return !(*this == o); }
};
inline Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Lets a Vector2 be passed wherever a Vector3 is expected, at z = 0. The way back is explicit
    // because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engine's
    constexpr explicit operator Vector2() const { return {x, y}; }
    Vector2 xy() const { return {x, y}; }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }

    // Any index other than 0 or 1 selects z; there is no range check.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        // Order matters: right cross up is forward, and swapping the operands negates the result.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) {
        return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
        float m = d.magnitude();
        // Returning the target itself avoids rounding drift at the end of a movement. The zero
        // test keeps a negative step from dividing by a zero distance.
        if (m <= maxDistanceDelta || m == 0.0f) return target;
        return {current.x + d.x / m * maxDistanceDelta, current.y + d.y / m * maxDistanceDelta,
                current.z + d.z / m * maxDistanceDelta};
    }
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float s = Dot(onNormal, onNormal);
        if (s < 1e-15f) return {};
        // Dividing by the squared length lets onNormal have any length. Projecting (3, 4, 0) on
        // (2, 0, 0) gives d = 6 / 4 = 1.5, hence (3, 0, 0).
        float d = Dot(v, onNormal) / s;
        return {onNormal.x * d, onNormal.y * d, onNormal.z * d};
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
        // With a zero normal the projection is zero and v comes back unchanged.
        Vector3 p = Project(v, n);
        return {v.x - p.x, v.y - p.y, v.z - p.z};
    }
    // Unsigned angle between two vectors, in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
        if (d < 1e-15f) return 0;
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1, 1)) * Mathf::Rad2Deg;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.magnitude();
        return m > maxLength && m > 0 ? Vector3(v.x / m * maxLength, v.y / m * maxLength, v.z / m * maxLength)
                                      : v;
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        // Works axis by axis, so the result may equal neither input; Bounds uses this to grow a
        // box.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    bool operator==(Vector3 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
};
inline Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// Homogeneous coordinates for Matrix4x4: w = 1 marks a point, which translation moves, and w = 0 a
// direction, which it does not.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// The vector part is the axis times the sine of half the angle, and w is the cosine of half the
// angle. The four-float constructor stores its arguments as given, so the caller must supply unit
// length or call normalized().
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Rotation by `angle` degrees about `axis`.
    static Quaternion AngleAxis(float angle, Vector3 axis) {
        // The axis may have any length except near zero, where the result would not be a unit
        // quaternion.
        Vector3 n = axis.normalized();
        // Half the angle, because rotating a vector applies the quaternion on both sides. 90
        // degrees about y gives about (0, 0.707, 0, 0.707).
        float h = angle * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation by z degrees about z, then x about x, then y about y (angles in degrees).
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // The Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;

    // A rotation whose forward (+z) axis points along `forward` and whose up axis is as close
    // to `upwards` as it can be. A zero `forward` gives the identity.
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
    // The lengths of the two vectors do not matter. A zero vector on either side gives the
    // identity.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotates `from` towards `to` by at most `maxDegreesDelta` degrees.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0..1 carries on along the same arc beyond a or b.
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Cheaper than Slerp, but the turning speed is not constant over t. Unlike the vector and
    // colour Lerp, it does not clamp t.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    // Negating the vector part inverts the rotation only at unit length.
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle between two rotations, in degrees.
    static float Angle(Quaternion a, Quaternion b) {
        // The absolute value treats q and -q as one rotation, and the cap keeps acos within its
        // domain.
        float d = std::min(std::fabs(Dot(a, b)), 1.0f);
        // Angles under about 0.16 degrees are reported as exactly 0; RotateTowards then returns
        // its target. operator== uses the same threshold.
        return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
    }
    Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // The zero quaternion represents no rotation, so it becomes the identity.
        return m > 1e-12f ? Quaternion(x / m, y / m, z / m, w / m) : identity();
    }

    Quaternion operator*(Quaternion b) const {
        // The product is not renormalized; call normalized() after long chains so rounding does
        // not build up.
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Vector3 operator*(Vector3 v) const {
        // Expands q * v * inverse(q) into two cross products. This holds only for a unit
        // quaternion; otherwise the vector is distorted as well.
        Vector3 u(x, y, z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Same rotation (q and -q are one rotation).
    bool operator==(Quaternion o) const { return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f; }
    bool operator!=(Quaternion o) const { return !(*this == o); }
};

struct Color {
    // The default colour is opaque black, not clear.
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    bool operator==(Color o) const {
        // Each channel is compared on its own, unlike the vectors, which compare the length of the
        // difference.
        return std::fabs(r - o.r) < 1e-5f && std::fabs(g - o.g) < 1e-5f && std::fabs(b - o.b) < 1e-5f &&
               std::fabs(a - o.a) < 1e-5f;
    }
    bool operator!=(Color o) const { return !(*this == o); }
};

// Column-major 4x4 matrix: m[column * 4 + row].
struct Matrix4x4 {
    // Starts as the identity. Ortho relies on this for the elements it leaves alone, and inverse()
    // for its result on a singular matrix.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // Right-handed view-to-clip projection with the camera looking down -z; fovY in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    float& At(int row, int col) { return m[col * 4 + row]; }
    // Translation is column 3: At(0, 3) is m[12].
    float At(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
};

// Axis-aligned bounding box given by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;
    // An empty box is a point at the origin, not "nothing". Encapsulating (4, 0, 0) gives centre
    // (2, 0, 0) and still covers the origin, so start from a first point when that is unwanted.
    Bounds() = default;
    // Takes the full size but stores half: a size of (2, 4, 6) gives extents (1, 2, 3).
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        // Must be set before the centre, which is derived from it. mn must not exceed mx on any
        // axis, or extents turn negative and Contains fails.
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Both corners are computed from the old box before SetMinMax overwrites it.
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    bool Contains(Vector3 p) const {
        Vector3 a = min(), b = max();
        // Points on any face count as inside.
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
};

// Integer rectangle or float rectangle in pixels: position of the lower-left corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // The left and lower edges are inside, the right and upper ones outside, so adjoining
    // rectangles do not both claim a shared edge. With x = 0 and width = 10, 0 is in and 10 is
    // out; a zero width contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace sg
