#pragma once
// The spider's physical body: the object that carries its rigid body. Walking writes the body's
// velocity; the jump moves this object's transform, and its first child's forward direction is
// where a laid web begins.
#include "engine/core/object.h"
#include "foundation/core/abstract_behaviour.h"

namespace sg {
class Rigidbody;
}

namespace silkgrove {

class PL_Mesh : public Foundation::AbstractBehaviour {
public:
    static constexpr std::string_view kTypeName = "PL_Mesh";
    // The rigid body on this object, found at creation.
    sg::Ref<sg::Rigidbody> rigidBody;

    void Awake() override;
};

}  // namespace silkgrove
