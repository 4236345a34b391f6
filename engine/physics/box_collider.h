#pragma once
#include "engine/physics/collider.h"

namespace sg {

// A box, centred at `center`, of `size` (both in local space).
class BoxCollider : public Collider {
public:
    Vector3 center;
    // Local units, each axis.
    Vector3 size{1, 1, 1};

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
