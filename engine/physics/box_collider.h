#pragma once
#include "engine/physics/collider.h"

namespace sg {

// A box, centred at `center`, of `size` (both in local space).
class BoxCollider : public Collider, public ICheckedFields {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    Vector3 center;
    // Local units, each axis.
    Vector3 size{1, 1, 1};

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
    // Its object is not scaled to nothing along an axis.
    void CheckFields(FieldChecks& checks) const override { CheckScale(checks); }
};

}  // namespace sg
