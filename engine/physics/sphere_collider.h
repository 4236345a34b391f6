#pragma once
#include "engine/physics/collider.h"

namespace sg {

// A sphere, centred at `center`; the largest axis of the lossy scale scales its radius.
class SphereCollider : public Collider {
public:
    Vector3 center;
    // Local units.
    float radius = 0.5f;

    ColliderShape Shape() const override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace sg
