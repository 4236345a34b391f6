/*
 * Turns requests from game code into body state. A change of velocity is applied here at once,
 * while forces, torques and move targets are stored for the next physics step. Joining and leaving
 * the physics world follows the component's enable and disable calls.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_world.h"

namespace sg {

Rigidbody::~Rigidbody() {
    // Null unless a world holds the body, so a body that never joined one is destroyed without a
    // call.
    if (world) world->ReleaseBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(engine()).AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->RemoveBody(*this);
}

bool Rigidbody::IsInWorld() const {
    return PhysicsWorld::BodyInWorld(*this);
}

Vector3 Rigidbody::FrozenLinear(Vector3 v) const {
    // Each axis has its own bit, so FreezePosition (14 = 2 + 4 + 8) passes all three tests and the
    // result is zero.
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasFlag(constraints, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vector3 Rigidbody::FrozenAngular(Vector3 v) const {
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationX)) v.x = 0;
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationY)) v.y = 0;
    if (HasFlag(constraints, RigidbodyConstraints::FreezeRotationZ)) v.z = 0;
    return v;
}

void Rigidbody::SetVelocity(Vector3 v) {
    linearVelocity = v;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    spin = w;
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps the division below finite for a zero or negative mass.
    const float m = mass > 1e-6f ? mass : 1e-6f;
    switch (mode) {
        case ForceMode::Force:
            force += f;
            break;
        case ForceMode::Acceleration:
            // Multiplied by the mass to share the Newton accumulator: 2 units/s² on 3 kg adds 6 N.
            force += f * m;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on 2 kg adds 5 units per second, less any frozen axes.
            linearVelocity += FrozenLinear(f / m);
            break;
        case ForceMode::VelocityChange:
            linearVelocity += FrozenLinear(f);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            torque += t;
            break;
        case ForceMode::Acceleration:
            angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            // Kept apart from `torque` because this is a whole push, not a rate over the step.
            torqueImpulse += t;
            break;
        case ForceMode::VelocityChange:
            spin += FrozenAngular(t);
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    // Outside the world no step would pick up the target, so the transform is written directly.
    if (!IsInWorld()) {
        transform()->SetPosition(position);
        return;
    }
    // A second call before the step replaces the first target.
    movePosition = position;
    hasMovePosition = true;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (!IsInWorld()) {
        transform()->SetRotation(rotation);
        return;
    }
    moveRotation = rotation.normalized();
    hasMoveRotation = true;
}

void Rigidbody::Fields(FieldVisitor& v) {
    static const std::vector<EnumName> constraintNames = {
        {"None", 0},
        {"FreezePositionX", 2},
        {"FreezePositionY", 4},
        {"FreezePositionZ", 8},
        {"FreezeRotationX", 16},
        {"FreezeRotationY", 32},
        {"FreezeRotationZ", 64},
        {"FreezePosition", 14},
        {"FreezeRotation", 112},
        {"FreezeAll", 126},
    };
    v.Field("mass", mass).Positive();
    v.Field("drag", drag).Min(0);
    v.Field("angularDrag", angularDrag).Min(0);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    // Visited through a member: a copying visitor keeps a pointer to the visited value.
    constraintsField = static_cast<int>(constraints);
    v.Enum("constraints", constraintsField, constraintNames);
    // Copied back so that a visitor that writes the int changes the real constraints.
    constraints = static_cast<RigidbodyConstraints>(constraintsField);
}

}  // namespace sg
