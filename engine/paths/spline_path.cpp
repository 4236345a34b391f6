/*
 * Evaluates a curve through control points by the share of its length covered instead of by its
 * raw parameter. EnsureTable moves the points to world space, has BuildSegments prepare each
 * segment, and samples the curve into a table of running distances. A percent then passes through
 * Wrapped, ParameterAt, which looks the distance up in the table, and CurvePoint, which hands one
 * segment to SegmentPoint. Evaluate, PercentAtPoint, Project and length call EnsureTable first;
 * the helpers read the cached points, segments and table as they stand and depend on that order.
 */
#include "engine/paths/spline_path.h"

#include <cmath>
#include <cstring>

#include "engine/core/engine.h"

namespace sg {

void SplinePath::Fields(FieldVisitor& v) {
    v.Field("points", points);
    v.Field("closed", closed);
    v.Field("type", type, {{"CatmullRomCentripetal", 0}, {"CatmullRomUniform", 1}, {"Linear", 2}});
    v.Field("samplesPerSegment", samplesPerSegment).Range(1, 1000);
}

void SplinePath::CheckFields(FieldChecks& checks) const {
    const long long n = static_cast<long long>(points.size());
    // Works from the authored fields, not the caches. Five points make 4 segments when open and 5
    // when closed; fewer than three points cannot close. The wide type keeps the product below
    // from overflowing an int.
    const long long segments = n < 2 ? 0 : (closed && n >= 3 ? n : n - 1);
    if (segments * samplesPerSegment > kMaxTableSamples)
        checks.Fail("points", "expected at most " + std::to_string(kMaxTableSamples) +
                                  " samples in the arc-length table (points x samplesPerSegment), not " +
                                  std::to_string(segments) + " segments x " +
                                  std::to_string(samplesPerSegment));
}

// Counts from the cached points and flag, so it agrees with the table even if the fields have
// changed since.
int SplinePath::SegmentCount() const {
    const int n = static_cast<int>(world.size());
    if (n < 2) return 0;
    return cachedClosed ? n : n - 1;
}

// Gives the curve neighbours beyond its ends. A closed path wraps around, and the added n is
// needed because % keeps the sign: -1 of 4 points becomes 3. An open path mirrors the second point
// through the end point, so points at 0 and 3 on an axis get a neighbour at -3. The open case
// needs at least two points.
Vector3 SplinePath::ControlPoint(int i) const {
    const int n = static_cast<int>(world.size());
    if (cachedClosed) return world[static_cast<std::size_t>(((i % n) + n) % n)];
    if (i < 0) return world[0] * 2.0f - world[1];
    if (i >= n) return world[static_cast<std::size_t>(n - 1)] * 2.0f - world[static_cast<std::size_t>(n - 2)];
    return world[static_cast<std::size_t>(i)];
}

void SplinePath::BuildSegments() const {
    segments.clear();
    const int count = SegmentCount();
    // Centripetal knots are spaced by the square root of the distance, so points 4 apart are 2
    // apart in knots. An exponent of 0 makes each gap 1, which is the uniform curve; Linear does
    // not use its knots.
    const float alpha = cachedType == Type::CatmullRomCentripetal ? 0.5f : 0.0f;
    auto knot = [alpha](Vector3 a, Vector3 b) {
        float d = std::pow(Vector3::Distance(a, b), alpha);
        // Coinciding points would give a gap of zero, and SegmentPoint divides by these gaps.
        return d < 1e-4f ? 1e-4f : d;
    };
    for (int seg = 0; seg < count; ++seg) {
        Segment s;
        s.p0 = ControlPoint(seg - 1);
        s.p1 = ControlPoint(seg);
        s.p2 = ControlPoint(seg + 1);
        s.p3 = ControlPoint(seg + 2);
        s.t0 = 0;
        s.t1 = s.t0 + knot(s.p0, s.p1);
        s.t2 = s.t1 + knot(s.p1, s.p2);
        s.t3 = s.t2 + knot(s.p2, s.p3);
        segments.push_back(s);
    }
}

Vector3 SplinePath::CurvePoint(double t) const {
    Vector3 unused;
    return CurvePoint(t, unused);
}

// The whole part of t picks the segment and the rest is the place within it: 2.25 is a quarter
// into segment 2.
Vector3 SplinePath::CurvePoint(double t, Vector3& tangent) const {
    const int count = static_cast<int>(segments.size());
    if (count == 0) {
        tangent = Vector3();
        return world.empty() ? Vector3() : world[0];
    }
    int seg = static_cast<int>(std::floor(t));
    // t equal to the segment count is the end of the path; it becomes the last segment at u = 1.
    if (seg >= count) seg = count - 1;
    if (seg < 0) seg = 0;
    return SegmentPoint(seg, static_cast<float>(t - seg), tangent);
}

// Rate of parameter per world distance, the inverse of the speed at u: a Linear segment 4 long
// gives 0.25. Where the curve stands still the result is 0 instead of a division by zero.
double SplinePath::Slope(int segment, float u) const {
    Vector3 tangent;
    SegmentPoint(segment, u, tangent);
    const Segment& s = segments[static_cast<std::size_t>(segment)];
    // The tangent is by knot parameter; a segment's u runs over (t2 - t1) of it.
    const double speed =
        static_cast<double>(tangent.magnitude()) * (cachedType == Type::Linear ? 1.0 : (s.t2 - s.t1));
    return speed > 1e-9 ? 1.0 / speed : 0.0;
}

// Runs from p1 at u = 0 to p2 at u = 1; p0 and p3 only shape the curve between them. The tangent
// is not of unit length, and its scale depends on the curve type, which Slope makes up for.
Vector3 SplinePath::SegmentPoint(int seg, float u, Vector3& tangent) const {
    const Segment& s = segments[static_cast<std::size_t>(seg)];
    if (cachedType == Type::Linear) {
        tangent = s.p2 - s.p1;
        return Vector3::LerpUnclamped(s.p1, s.p2, u);
    }
    // Barry and Goldman's pyramid over knots spaced by distance^alpha, and its derivative.
    const float t0 = s.t0, t1 = s.t1, t2 = s.t2, t3 = s.t3;
    const float tt = t1 + (t2 - t1) * u;
    auto mix = [](Vector3 a, Vector3 b, float ta, float tb, float x) {
        return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
    };
    // d/dx of mix(a, b) whose ends move at da and db.
    auto slope = [](Vector3 a, Vector3 b, Vector3 da, Vector3 db, float ta, float tb, float x) {
        return (b - a) * (1.0f / (tb - ta)) + da * ((tb - x) / (tb - ta)) + db * ((x - ta) / (tb - ta));
    };
    const Vector3 a1 = mix(s.p0, s.p1, t0, t1, tt), a2 = mix(s.p1, s.p2, t1, t2, tt),
                  a3 = mix(s.p2, s.p3, t2, t3, tt);
    const Vector3 b1 = mix(a1, a2, t0, t2, tt), b2 = mix(a2, a3, t1, t3, tt);
    const Vector3 da1 = (s.p1 - s.p0) * (1.0f / (t1 - t0)), da2 = (s.p2 - s.p1) * (1.0f / (t2 - t1)),
                  da3 = (s.p3 - s.p2) * (1.0f / (t3 - t2));
    // Each level's derivative needs the points and derivatives of the level below, so this follows
    // the same pyramid as the position.
    const Vector3 db1 = slope(a1, a2, da1, da2, t0, t2, tt), db2 = slope(a2, a3, da2, da3, t1, t3, tt);
    tangent = slope(b1, b2, db1, db2, t1, t2, tt);
    return mix(b1, b2, t1, t2, tt);
}

void SplinePath::EnsureTable() const {
    const Transform* tr = transform();
    const std::uint64_t change = tr->worldChangeCount();
    // The quick way out: the transform's change counter and the copied fields all match. The point
    // list is compared last because it costs the most.
    if (built && change == cachedWorldChange && cachedClosed == (closed && points.size() >= 3) &&
        cachedType == type && cachedSamples == samplesPerSegment && cachedLocal == points)
        return;
    const Matrix4x4 m = tr->localToWorldMatrix();
    // Stored before the matrix test, so a transform that changed but ended up with the same matrix
    // takes the quick way out next time.
    cachedWorldChange = change;
    if (built && cachedLocal == points && cachedClosed == (closed && points.size() >= 3) && cachedType == type &&
        cachedSamples == samplesPerSegment && std::memcmp(cachedMatrix, m.m, sizeof m.m) == 0)
        return;
    cachedLocal = points;
    cachedClosed = closed && points.size() >= 3;
    cachedType = type;
    cachedSamples = samplesPerSegment;
    std::memcpy(cachedMatrix, m.m, sizeof m.m);
    world.clear();
    for (const auto& p : points) world.push_back(m.MultiplyPoint3x4(p));
    BuildSegments();
    table.clear();
    const int count = SegmentCount();
    const int per = std::max(1, samplesPerSegment);
    double distance = 0;
    Vector3 prev = world.empty() ? Vector3() : world[0];
    const double first = count > 0 ? Slope(0, 0.0f) : 0.0;
    // Pushed even when there are no points, so table.back() is valid for the callers. With 3
    // segments of 10 samples the table holds 31 entries, and control point i sits at index i *
    // per.
    table.push_back({0.0, 0.0, prev, first, first});
    for (int s = 0; s < count; ++s)
        for (int k = 1; k <= per; ++k) {
            const double t = s + static_cast<double>(k) / per;
            const Vector3 p = CurvePoint(t);
            // Adds up straight chords, so the length comes out slightly short on bends and gets
            // closer with more samples.
            distance += Vector3::Distance(prev, p);
            const float u = static_cast<float>(k) / static_cast<float>(per);
            const double in = Slope(s, u);
            // A sample on a joint belongs to two segments whose rates may differ: the step before
            // it uses slopeIn, the step after it slopeOut.
            const double out = k == per && s + 1 < count ? Slope(s + 1, 0.0f) : in;
            table.push_back({t, distance, p, in, out});
            prev = p;
        }
    built = true;
}

float SplinePath::length() const {
    EnsureTable();
    return static_cast<float>(table.back().distance);
}

// Closed paths go round, so 1.25 becomes 0.25, -0.25 becomes 0.75 and 1 becomes 0; open paths stop
// at their ends.
double SplinePath::Wrapped(double percent) const {
    if (cachedClosed) return percent - std::floor(percent);
    return percent < 0 ? 0 : (percent > 1 ? 1 : percent);
}

double SplinePath::ParameterAt(double percent) const {
    const double total = table.back().distance;
    // Without any length there is no distance to look up, so the percent is spread evenly over the
    // segments.
    if (table.size() < 2 || total <= 0) return percent * SegmentCount();
    const double d = percent * total;
    // The first sample at or past the distance.
    std::size_t lo = 0, hi = table.size() - 1;
    // With distances 0, 2, 5, 9 and d = 6 this ends at index 3, so the step used is 5 to 9 and x
    // below is 0.25.
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (table[mid].distance < d)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return 0;
    const Sample& a = table[lo - 1];
    const Sample& b = table[lo];
    const double span = b.distance - a.distance;
    if (span <= 0) return a.t;
    // Inside one table step the parameter follows a cubic through both ends with the curve's
    // own rate of parameter per distance there (Hermite): no further points of the curve are
    // needed, and a step whose speed varies is still walked at an even pace.
    const double x = (d - a.distance) / span;
    const double x2 = x * x, x3 = x2 * x;
    // The slopes are per distance and x runs over the whole step, hence the factor span. At an
    // even speed, t from 0 to 1 over a span of 4 with both slopes 0.25, x = 0.5 gives exactly 0.5.
    const double t = (2 * x3 - 3 * x2 + 1) * a.t + (x3 - 2 * x2 + x) * span * a.slopeOut +
                     (-2 * x3 + 3 * x2) * b.t + (x3 - x2) * span * b.slopeIn;
    // Steep end slopes can make the cubic overshoot; the clamp keeps the result inside its step.
    return t < a.t ? a.t : (t > b.t ? b.t : t);
}

Vector3 SplinePath::Evaluate(double percent) const {
    EnsureTable();
    if (world.empty()) throw EngineError(Path() + ": the spline path has no points");
    return CurvePoint(ParameterAt(Wrapped(percent)));
}

void SplinePath::Evaluate(double percent, Vector3& position, Vector3& direction) const {
    EnsureTable();
    if (world.empty()) throw EngineError(Path() + ": the spline path has no points");
    Vector3 tangent;
    position = CurvePoint(ParameterAt(Wrapped(percent)), tangent);
    // A single point, a path without length or a vanishing tangent has no direction to normalise,
    // so forward stands in.
    direction = world.size() >= 2 && table.back().distance > 0 && tangent.sqrMagnitude() > 1e-12f
                    ? tangent.normalized()
                    : Vector3::forward();
}

Vector3 SplinePath::EvaluateDirection(double percent) const {
    Vector3 position, direction;
    // Must come before the test for points, since it fills the list being tested. A path without
    // points gives forward here, whereas Evaluate would throw.
    EnsureTable();
    if (world.empty()) return Vector3::forward();
    Evaluate(percent, position, direction);
    return direction;
}

double SplinePath::PercentAtPoint(int index) const {
    EnsureTable();
    const int n = static_cast<int>(world.size());
    if (index < 0 || index >= n)
        throw EngineError(Path() + ": the spline path has no control point " + std::to_string(index));
    const double total = table.back().distance;
    if (total <= 0) return 0;
    const int per = std::max(1, cachedSamples);
    // Works because each segment adds exactly per samples: with 10 per segment, point 2 is entry
    // 20. On a closed path the last point stays below 1, because the closing segment follows it.
    return table[static_cast<std::size_t>(index * per)].distance / total;
}

// Finds the nearest place on the chords between samples, not on the curve itself, so precision
// follows the sample count. On a tie the earliest place along the path wins.
double SplinePath::Project(Vector3 p) const {
    EnsureTable();
    const double total = table.back().distance;
    if (total <= 0) return 0;
    double best = 0;
    float bestD = -1;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const Vector3 a = table[i].position, b = table[i + 1].position;
        const Vector3 ab = b - a;
        const float len2 = ab.sqrMagnitude();
        const float f = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
        const float d = (a + ab * f - p).sqrMagnitude();
        if (bestD < 0 || d < bestD) {
            bestD = d;
            // Blends the distances at the chord's ends: halfway between 4 and 6 on a path 10 long
            // gives 0.5.
            best = (table[i].distance + (table[i + 1].distance - table[i].distance) * f) / total;
        }
    }
    return best;
}

// The result is neither wrapped nor clamped: 5 further from 0.9 on a path 20 long is 1.15, so a
// caller can tell that the end was passed. Without length it goes straight to an end, with a
// distance of zero counting as forward.
double SplinePath::Travel(double percent, double distance) const {
    const double total = length();
    if (total <= 0) return distance >= 0 ? 1.0 : 0.0;
    return percent + distance / total;
}

}  // namespace sg
