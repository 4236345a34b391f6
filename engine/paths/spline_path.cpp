/*
 * Evaluates a spline by distance travelled rather than by raw curve parameter. EnsureTable caches
 * the world-space control points and a table of cumulative distances; ParameterAt turns a percent
 * into a distance, finds it in the table and refines it to a curve parameter, and CurvePoint turns
 * that into a position. The private helpers read the caches without checking them, so a public
 * method must call EnsureTable first. The caches are mutable and const calls may rebuild them, so
 * calls on one path must not run concurrently.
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
    // Mirrors SegmentCount on the authored fields, without needing a table. An open path of 1001
    // points at 1000 samples gives exactly 1000000 and passes; one more point fails.
    const long long segments = n < 2 ? 0 : (closed && n >= 3 ? n : n - 1);
    if (segments * samplesPerSegment > kMaxTableSamples)
        checks.Fail("points", "expected at most " + std::to_string(kMaxTableSamples) +
                                  " samples in the arc-length table (points x samplesPerSegment), not " +
                                  std::to_string(segments) + " segments x " +
                                  std::to_string(samplesPerSegment));
}

int SplinePath::SegmentCount() const {
    const int n = static_cast<int>(world.size());
    if (n < 2) return 0;
    return cachedClosed ? n : n - 1;
}

Vector3 SplinePath::ControlPoint(int i) const {
    const int n = static_cast<int>(world.size());
    // The second modulo handles negative indices: with n = 4, i = -1 gives 3.
    if (cachedClosed) return world[static_cast<std::size_t>(((i % n) + n) % n)];
    // Open ends get an extra point by mirroring the neighbour through the end point. This needs
    // two points, which CurvePoint ensures by returning early when there are no segments.
    if (i < 0) return world[0] * 2.0f - world[1];
    if (i >= n) return world[static_cast<std::size_t>(n - 1)] * 2.0f - world[static_cast<std::size_t>(n - 2)];
    return world[static_cast<std::size_t>(i)];
}

Vector3 SplinePath::CurvePoint(double t) const {
    const int segments = SegmentCount();
    if (segments == 0) return world.empty() ? Vector3() : world[0];
    int seg = static_cast<int>(std::floor(t));
    // The path's end has t equal to the segment count, so it is read as the last segment with u =
    // 1: for three segments, t = 3 becomes segment 2.
    if (seg >= segments) seg = segments - 1;
    if (seg < 0) seg = 0;
    const float u = static_cast<float>(t - seg);
    const Vector3 p0 = ControlPoint(seg - 1), p1 = ControlPoint(seg), p2 = ControlPoint(seg + 1),
                  p3 = ControlPoint(seg + 2);
    if (cachedType == Type::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    // Barry and Goldman's pyramid over knots spaced by distance^alpha.
    const float alpha = cachedType == Type::CatmullRomCentripetal ? 0.5f : 0.0f;
    // Centripetal spacing is the square root of the distance (4 gives 2); with alpha 0 each knot
    // step is 1. The lower bound keeps mix from dividing by zero when neighbouring points
    // coincide.
    auto knot = [alpha](Vector3 a, Vector3 b) {
        float d = std::pow(Vector3::Distance(a, b), alpha);
        return d < 1e-4f ? 1e-4f : d;
    };
    const float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    // Maps u onto the middle knot interval, so the curve passes through p1 at u = 0 and p2 at u =
    // 1.
    const float tt = t1 + (t2 - t1) * u;
    auto mix = [](Vector3 a, Vector3 b, float ta, float tb, float x) {
        return a * ((tb - x) / (tb - ta)) + b * ((x - ta) / (tb - ta));
    };
    const Vector3 a1 = mix(p0, p1, t0, t1, tt), a2 = mix(p1, p2, t1, t2, tt), a3 = mix(p2, p3, t2, t3, tt);
    const Vector3 b1 = mix(a1, a2, t0, t2, tt), b2 = mix(a2, a3, t1, t3, tt);
    return mix(b1, b2, t1, t2, tt);
}

void SplinePath::EnsureTable() const {
    const Matrix4x4 m = transform()->localToWorldMatrix();
    // The table holds world positions, so the object's matrix is part of the comparison and moving
    // the object forces a rebuild.
    if (built && cachedLocal == points && cachedClosed == closed && cachedType == type &&
        cachedSamples == samplesPerSegment && std::memcmp(cachedMatrix, m.m, sizeof m.m) == 0)
        return;
    cachedLocal = points;
    // The settings and world points must be cached before the sampling below, because SegmentCount
    // and CurvePoint read them.
    cachedClosed = closed && points.size() >= 3;
    cachedType = type;
    cachedSamples = samplesPerSegment;
    std::memcpy(cachedMatrix, m.m, sizeof m.m);
    world.clear();
    for (const auto& p : points) world.push_back(m.MultiplyPoint3x4(p));
    table.clear();
    const int segments = SegmentCount();
    const int per = std::max(1, samplesPerSegment);
    double distance = 0;
    Vector3 prev = world.empty() ? Vector3() : world[0];
    // The starting sample is added even for a path without points, so table.back() is valid after
    // this call.
    table.push_back({0.0, 0.0, prev});
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= per; ++k) {
            // k starts at 1 because a segment's start is already the previous sample. Control
            // point i therefore sits at table index i * per, which PercentAtPoint relies on.
            const double t = s + static_cast<double>(k) / per;
            const Vector3 p = CurvePoint(t);
            distance += Vector3::Distance(prev, p);
            table.push_back({t, distance, p});
            prev = p;
        }
    built = true;
}

float SplinePath::length() const {
    EnsureTable();
    return static_cast<float>(table.back().distance);
}

double SplinePath::ParameterAt(double percent) const {
    const double total = table.back().distance;
    // Without length there is no distance to search by, so percent is spread evenly over the
    // segments.
    if (table.size() < 2 || total <= 0) return percent * SegmentCount();
    const double d = percent * total;
    // The first sample at or past the distance.
    std::size_t lo = 0, hi = table.size() - 1;
    // With distances 0, 2, 5, 9 and percent 0.5, d is 4.5 and the search stops at index 2; the
    // refinement then looks for 2.5 units past the sample at 2.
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
    // Inside one table step the curve's speed still varies: find the parameter whose distance
    // from the step's start is the one wanted (the step is short enough to measure by chord).
    const double want = d - a.distance;
    double t0 = a.t, t1 = b.t;
    // Twenty halvings narrow the interval to about a millionth of a table step.
    for (int i = 0; i < 20; ++i) {
        const double mid = 0.5 * (t0 + t1);
        if (Vector3::Distance(a.position, CurvePoint(mid)) < want)
            t0 = mid;
        else
            t1 = mid;
    }
    return 0.5 * (t0 + t1);
}

Vector3 SplinePath::Evaluate(double percent) const {
    EnsureTable();
    if (world.empty()) throw EngineError(Path() + ": the spline path has no points");
    if (cachedClosed) {
        // Keeps the fraction, so 1.25 becomes 0.25, -0.25 becomes 0.75 and 1 becomes 0, the same
        // place on a closed path.
        percent -= std::floor(percent);
    } else {
        percent = percent < 0 ? 0 : (percent > 1 ? 1 : percent);
    }
    return CurvePoint(ParameterAt(percent));
}

Vector3 SplinePath::EvaluateDirection(double percent) const {
    EnsureTable();
    const double total = table.back().distance;
    if (world.size() < 2 || total <= 0) return Vector3::forward();
    // A central difference over a small stretch of the path, kept inside an open path.
    const double h = std::min(0.01, 0.05 / total * 1.0) + 1e-6;
    double a = percent - h, b = percent + h;
    // Near an open end the window slides instead of shrinking: percent 0.004 with h near 0.01
    // samples 0 to about 0.02. A closed path needs no such step, since Evaluate wraps.
    if (!cachedClosed) {
        if (a < 0) {
            a = 0;
            b = std::min(1.0, 2 * h);
        }
        if (b > 1) {
            b = 1;
            a = std::max(0.0, 1 - 2 * h);
        }
    }
    const Vector3 d = Evaluate(b) - Evaluate(a);
    // Samples that coincide have no direction to normalize, so forward stands in.
    return d.sqrMagnitude() > 1e-12f ? d.normalized() : Vector3::forward();
}

double SplinePath::PercentAtPoint(int index) const {
    EnsureTable();
    const int n = static_cast<int>(world.size());
    if (index < 0 || index >= n)
        throw EngineError(Path() + ": the spline path has no control point " + std::to_string(index));
    const double total = table.back().distance;
    if (total <= 0) return 0;
    const int per = std::max(1, cachedSamples);
    // With 16 samples per segment, point 2 is table[32]. Point 0 gives 0 on a closed path too, not
    // 1.
    return table[static_cast<std::size_t>(index * per)].distance / total;
}

double SplinePath::Project(Vector3 p) const {
    EnsureTable();
    const double total = table.back().distance;
    if (total <= 0) return 0;
    double best = 0;
    // Negative means no piece has been measured yet.
    float bestD = -1;
    for (std::size_t i = 0; i + 1 < table.size(); ++i) {
        const Vector3 a = table[i].position, b = table[i + 1].position;
        const Vector3 ab = b - a;
        const float len2 = ab.sqrMagnitude();
        // The fraction along this straight piece nearest to p, held to its ends; a piece of zero
        // length uses its start.
        const float f = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0;
        const float d = (a + ab * f - p).sqrMagnitude();
        // The strict comparison keeps the earliest piece on a tie.
        if (bestD < 0 || d < bestD) {
            bestD = d;
            // Halfway along a piece from distance 4 to 6, on a path of length 20, gives 0.25.
            best = (table[i].distance + (table[i + 1].distance - table[i].distance) * f) / total;
        }
    }
    return best;
}

double SplinePath::Travel(double percent, double distance) const {
    // length() refreshes the table first. On a length of 20, travelling 5 from 0.25 gives 0.5; a
    // negative distance goes back.
    const double total = length();
    if (total <= 0) return distance >= 0 ? 1.0 : 0.0;
    return percent + distance / total;
}

}  // namespace sg
