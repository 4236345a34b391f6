#pragma once
#include "engine/physics/collider.h"

namespace sg {

// A capsule along one local axis: `height` end to end (at least two radii), its radius scaled by
// the larger of the lossy scale's two other axes.
class CapsuleCollider : public Collider, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    Vector3 center;
    // Local units.
    float radius = 0.5f;
    // Local units, end to end.
    float height = 2.0f;
    // 0 along x, 1 along y, 2 along z.
    int direction = 1;

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
    // Its object is not scaled to nothing along an axis.
    void CheckFields(FieldChecks& checks) const override { CheckScale(checks); }
};

}  // namespace sg
