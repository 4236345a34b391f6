#pragma once
// A rigid body: the colliders on its object and below it (up to the next rigid body) move with
// it. A dynamic body is moved by the physics world, which writes its pose to the transform after
// each step; code that sets the transform teleports it. A kinematic body follows its transform
// (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed.
//
// Values set here apply at the next physics step (or query); velocities are kept by the
// component, so they read back what was set until a step changes them.
//
// A dynamic body slower than 0.1 units (and radians) per second for half a second falls asleep:
// its velocities read exactly zero until code moves it, sets a velocity, adds a force, or a
// moving body touches it.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sg {

class PhysicsWorld;
struct BodyProxy;

// Axes a body may not move along or turn about (world axes), as flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

enum class ForceMode {
    // Newtons, spread over the step (uses the mass).
    Force = 0,
    // Newton seconds, at once (uses the mass).
    Impulse = 1,
    // World units per second, at once (ignores the mass).
    VelocityChange = 2,
    // World units per second squared, over the step (ignores the mass).
    Acceleration = 5,
};

class Rigidbody : public Component {
public:
    static constexpr std::string_view kTypeName = "Rigidbody";
    Rigidbody() = default;
    ~Rigidbody() override;

    // Kilograms.
    float mass = 1.0f;
    // Linear damping per second: each step multiplies the velocity by 1 / (1 + drag * dt).
    float drag = 0.0f;
    // The same for the angular velocity.
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // World units per second.
    Vector3 velocity() const { return linearVelocity; }
    void SetVelocity(Vector3 v);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const { return spin; }
    void SetAngularVelocity(Vector3 w);

    // Adds a force (see ForceMode for the units). Ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The same for torque about the world axes (Newton metres, or radians per second for
    // VelocityChange, radians per second squared for Acceleration).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position (rotation) during the next step: a kinematic body moves
    // there with the matching velocity and pushes what is in the way; a dynamic body is placed
    // there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // The body takes part in the world now.
    bool IsInWorld() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    Vector3 FrozenLinear(Vector3 v) const;
    Vector3 FrozenAngular(Vector3 v) const;

    PhysicsWorld* world = nullptr;
    BodyProxy* proxy = nullptr;
    int constraintsField = 0;  // `constraints` as Fields visits it
    Vector3 linearVelocity;
    Vector3 spin;
    // Accumulated until the next step (Newtons, Newton metres, Newton metre seconds).
    Vector3 force;
    Vector3 torque;
    Vector3 torqueImpulse;
    // Radians per second squared, applied over the next step.
    Vector3 angularAcceleration;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
};

}  // namespace sg
