#pragma once
#include "engine/physics/collider.h"

namespace sg {

// A sphere, centred at `center`; the largest axis of the lossy scale scales its radius.
class SphereCollider : public Collider, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    Vector3 center;
    // Local units.
    float radius = 0.5f;

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
    // Its object is not scaled to nothing along an axis.
    void CheckFields(FieldChecks& checks) const override { CheckScale(checks); }
};

}  // namespace sg
