#pragma once
// Contact events of the physics world. They are found once per physics step, collected into
// buffers the world owns, and delivered after the step, in a stable order, to every enabled
// component that implements ICollisionHandler on the collider's object and on the object of the
// rigid body the collider belongs to.
//
// A pair of colliders has trigger events when one of them is a trigger and at least one of them
// belongs to a rigid body (kinematic or dynamic); it has collision events when neither is a
// trigger and at least one belongs to a dynamic body. A collider that leaves the world (disabled,
// its object deactivated or destroyed) ends its contacts without an exit event.
#include <cstdint>

#include "engine/core/math.h"

namespace sg {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    // World position of the contact.
    Vector3 point;
    // Unit normal pointing from the other collider toward this one.
    Vector3 normal;
    // Distance between the surfaces at the point, in world units (negative: overlap).
    float separation = 0;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collider that received OnCollisionEnter touched. Valid during the call only.
struct Collision {
    // The other collider and the rigid body it belongs to (nullptr for a static collider).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // Velocity of the other body relative to this one at the start of the step, in world units
    // per second.
    Vector3 relativeVelocity;
    const ContactPoint* contacts = nullptr;
    int contactCount = 0;

    const ContactPoint& GetContact(int i) const { return contacts[i]; }
    GameObject* gameObject() const;
    Transform* transform() const;
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    // `other` began to overlap a trigger of this object (or this trigger).
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    // `other` stopped overlapping (it did not leave the world).
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace sg
