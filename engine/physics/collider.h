#pragma once
// The base of every collider. A collider takes part in the physics world while it is enabled and
// its object is active; it follows its transform's world position, rotation and lossy scale
// (read before each physics step and before each query), and it belongs to the nearest rigid
// body on its object or an ancestor (none: a static collider, which may still be moved by code).
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_checks.h"
#include "engine/core/math.h"
#include "engine/physics/physic_material.h"

namespace sg {

class PhysicsWorld;
class Rigidbody;
struct ColliderProxy;

// What the world builds a collision shape from. Lengths are in the collider's local space
// (scaled by the transform's lossy scale).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 center;
    Vector3 size;                                    // box
    float radius = 0;                                // sphere, capsule
    float height = 0;                                // capsule, end to end
    int direction = 1;                               // capsule axis: 0 x, 1 y, 2 z
    bool convex = false;                             // mesh
    const std::vector<Vector3>* vertices = nullptr;  // mesh
    const std::vector<int>* indices = nullptr;       // mesh, three per triangle
    std::uint32_t meshVersion = 0;                   // mesh: changes whenever the data changes

    // Same shape (mesh data compared by version).
    bool SameAs(const ColliderShape& o) const;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    // A trigger reports overlaps and pushes nothing.
    bool isTrigger = false;
    PhysicMaterial material;

    // The rigid body this collider moves with: the nearest one in the world on its object or an
    // ancestor, or nullptr.
    Rigidbody* attachedRigidbody() const;
    // The collider takes part in the world now (enabled, active, and of a usable shape once the
    // world has built it).
    bool IsInWorld() const;
    // World-space box around the collider's shape as of the world's last sync (step or query);
    // empty bounds when it has none yet.
    Bounds bounds() const;

    virtual ColliderShape Shape() const = 0;
    // Fails when the file scales the collider's object to 0 along an axis (no shape can be built).
    static void CheckScale(FieldChecks& checks);

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;  // the world it has joined
    // The world's side of the collider, made with it so that joining a world allocates nothing.
    ColliderProxy* proxy = nullptr;
};

}  // namespace sg
