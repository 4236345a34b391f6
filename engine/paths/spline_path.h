#pragma once
// A smooth path through authored control points (local to the path's object): a Catmull-Rom
// curve (centripetal by default, so it neither loops nor overshoots at uneven spacing), open or
// closed. Positions along it are percents of its world length (0 the first point, 1 the end;
// a closed path ends back at its first point), so equal steps of percent are equal distances.
// The arc-length table is built on first use and again when the points, the settings or the
// object's world transform have changed; it keeps each segment's control points and knots, so a
// look-up is a search of the table, one interpolation of the curve parameter and one point of
// the curve (with its tangent, when the direction is wanted too).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_checks.h"

namespace sg {

class SplinePath : public Component, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "SplinePath";
    enum class Type { CatmullRomCentripetal = 0, CatmullRomUniform = 1, Linear = 2 };

    // Control points in the path object's local space.
    std::vector<Vector3> points;
    // Joins the last point back to the first (with at least three points).
    bool closed = false;
    Type type = Type::CatmullRomCentripetal;
    // Straight pieces per segment in the arc-length table.
    int samplesPerSegment = 16;

    // World units.
    float length() const;
    // World point at `percent` of the length (clamped to 0..1; wrapped on a closed path).
    Vector3 Evaluate(double percent) const;
    // Unit world direction of travel at `percent` (the curve's tangent there).
    Vector3 EvaluateDirection(double percent) const;
    // Both at once, from one look-up.
    void Evaluate(double percent, Vector3& position, Vector3& direction) const;
    // Percent at which the path passes control point `index`.
    double PercentAtPoint(int index) const;
    // Percent of the point of the path nearest to a world point (within the table's accuracy).
    double Project(Vector3 world) const;
    // The percent `distance` world units further along from `percent` (not clamped).
    double Travel(double percent, double distance) const;

    // Samples the arc-length table of a path from a file may hold (about 40 bytes each).
    static constexpr long long kMaxTableSamples = 1000000;

    void Fields(FieldVisitor& v) override;
    // Segments x samplesPerSegment within kMaxTableSamples.
    void CheckFields(FieldChecks& checks) const override;

private:
    struct Sample {
        double t;         // curve parameter: segment index + fraction
        double distance;  // world units from the start
        Vector3 position;
        // Curve parameter per world unit here: at the end of the step before the sample, and at
        // the start of the one after (they differ where two segments meet).
        double slopeIn, slopeOut;
    };
    // One segment's four control points and their knots (distance^alpha apart).
    struct Segment {
        Vector3 p0, p1, p2, p3;
        float t0, t1, t2, t3;
    };
    void EnsureTable() const;
    void BuildSegments() const;
    Vector3 CurvePoint(double t) const;  // world, from the cached segments
    // The point and the derivative by the knot parameter (a tangent, not unit length).
    Vector3 CurvePoint(double t, Vector3& tangent) const;
    Vector3 SegmentPoint(int segment, float u, Vector3& tangent) const;
    // Parameter per world unit at `u` of `segment`.
    double Slope(int segment, float u) const;
    // The curve parameter at `percent` of the length (clamped or wrapped like Evaluate).
    double ParameterAt(double percent) const;
    double Wrapped(double percent) const;
    int SegmentCount() const;
    Vector3 ControlPoint(int i) const;  // world, with open ends extended

    mutable std::vector<Vector3> cachedLocal;
    mutable std::vector<Vector3> world;
    mutable std::vector<Sample> table;
    mutable std::vector<Segment> segments;
    mutable float cachedMatrix[16] = {};
    mutable std::uint64_t cachedWorldChange = 0;
    mutable bool cachedClosed = false;
    mutable Type cachedType = Type::CatmullRomCentripetal;
    mutable int cachedSamples = 0;
    mutable bool built = false;
};

}  // namespace sg
