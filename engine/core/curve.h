#pragma once
// An authored curve over [0, 1]: keys with a time, a value and the slopes (value per unit of
// time) on either side, joined by cubic Hermite pieces. Before the first key it holds the first
// key's value, after the last the last one's; with no keys it is 0. In a file:
//
//   {"keys": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1, "inTangent": 0}]}
//
// (a tangent left out is 0). Key times must not decrease; two keys at one time make a step.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/field_checks.h"
#include "engine/core/fields.h"

namespace sg {

struct CurveKey {
    // From 0 to 1.
    float time = 0;
    float value = 0;
    // Slope arriving at the key, value per unit of time.
    float inTangent = 0;
    // Slope leaving the key, value per unit of time.
    float outTangent = 0;

    void Fields(FieldVisitor& v) {
        v.Field("time", time).Range(0, 1);
        v.Field("value", value);
        v.Field("inTangent", inTangent);
        v.Field("outTangent", outTangent);
    }
};

struct Curve {
    std::vector<CurveKey> keys;

    // A straight line from `from` at 0 to `to` at 1.
    static Curve Linear(float from, float to) {
        const float slope = to - from;
        return Curve{{{0, from, slope, slope}, {1, to, slope, slope}}};
    }
    static Curve Constant(float value) { return Curve{{{0, value, 0, 0}}}; }

    // The value at `time` (clamped to 0..1).
    float Evaluate(float time) const {
        if (keys.empty()) return 0;
        if (!(time > 0)) time = 0;  // NaN as well
        if (time > 1) time = 1;
        if (time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        std::size_t i = 1;
        while (i < keys.size() && keys[i].time < time) ++i;
        const CurveKey& a = keys[i - 1];
        const CurveKey& b = keys[i];
        const float span = b.time - a.time;
        if (!(span > 0)) return b.value;
        const float s = (time - a.time) / span, s2 = s * s, s3 = s2 * s;
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * span * b.inTangent;
    }

    void Fields(FieldVisitor& v) { v.Field("keys", keys); }
    void CheckFields(FieldChecks& checks) const {
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (keys[i].time < keys[i - 1].time)
                checks.Fail("keys", "expected key times that do not decrease (key " + std::to_string(i) +
                                        " at " + FieldChecks::Number(keys[i].time) + " comes before key " +
                                        std::to_string(i - 1) + " at " +
                                        FieldChecks::Number(keys[i - 1].time) + ")");
    }
    bool operator==(const Curve& o) const {
        if (keys.size() != o.keys.size()) return false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].time != o.keys[i].time || keys[i].value != o.keys[i].value ||
                keys[i].inTangent != o.keys[i].inTangent || keys[i].outTangent != o.keys[i].outTangent)
                return false;
        return true;
    }
};

}  // namespace sg
