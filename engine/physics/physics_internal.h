#pragma once
// The world's Bullet side (only the physics sources include this). Each collider has a
// ColliderProxy from its construction on (joining a world allocates nothing): its shape and, in
// the world, either a collision object of its own (static colliders, triggers, non-convex meshes)
// or a place in its rigid body's compound shape (solid colliders of a body). Each rigid body has
// a BodyProxy: a Bullet rigid body over a compound shape.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_settings.h"

namespace sg {

class Collider;
class Rigidbody;
struct BodyProxy;

// What the pair filter knows of a Bullet collision object (its user pointer points here) and of
// a collider's shape (its user pointer points at the ColliderProxy).
struct WorldObject {
    enum Kind { kCollider = 1, kBody = 2 };
    explicit WorldObject(Kind k) : kind(k) {}
    Kind kind;
    std::uint32_t layerBits = 0;     // the layers this object's colliders are on
    std::uint32_t collidesWith = 0;  // the layers those collide with
    bool trigger = false;
    bool dynamic = false;
    const BodyProxy* owner = nullptr;  // the body the object moves with
};

struct ColliderProxy : WorldObject {
    explicit ColliderProxy(Collider& c) : WorldObject(kCollider), collider(&c) {
        object.setUserPointer(static_cast<WorldObject*>(this));
        object.setActivationState(DISABLE_DEACTIVATION);
    }
    ColliderProxy(const ColliderProxy&) = delete;
    ColliderProxy& operator=(const ColliderProxy&) = delete;
    enum class Rep { None, Standalone, Child };

    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // order of joining the world; new on every join
    bool inWorld = false;
    int layer = -1;
    bool appliedTrigger = false;
    bool repDirty = true;

    ColliderShape desc;
    bool hasDesc = false;
    btVector3 scale{1, 1, 1};
    // The shape: a primitive built in place (building one allocates nothing), or a mesh shape.
    btCollisionShape* shape = nullptr;
    std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShapeX, btCapsuleShape, btCapsuleShapeZ>
        primitive;
    std::unique_ptr<btCollisionShape> meshOwned;
    // Triangle mesh data (own copies) behind a non-convex mesh shape.
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btBvhTriangleMeshShape> meshShape;

    btCollisionObject object;  // in the Bullet world as Rep::Standalone
    Rep rep = Rep::None;
    BodyProxy* repBody = nullptr;  // Rep::Child: the compound it is in
    BodyProxy* body = nullptr;     // the body it belongs to
    const void* parentSeen = nullptr;
    btTransform worldPose = btTransform::getIdentity();  // from the transforms, at the last sync
    // The transform worldPose and scale were read from, and its change count then: a sync skips
    // a collider whose transform, shape, layer and trigger flag are what they were.
    const void* seenTransform = nullptr;
    std::uint64_t seenChange = 0;
    bool worldPoseFresh = true;  // worldPose was read again since the collider was last posed
    btTransform pose = btTransform::getIdentity();       // world (standalone) or body-local (child)
    bool hasPose = false;
};

struct BodyProxy : WorldObject {
    BodyProxy() : WorldObject(kBody) {}
    Rigidbody* rb = nullptr;
    std::uint64_t serial = 0;
    bool inWorld = false;
    bool added = false;  // in the Bullet world
    bool structureDirty = true;
    bool aabbDirty = false;  // a child's scale changed
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> placeholder;  // the compound's only child while it has no solid collider
    bool placeholderIn = false;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderProxy*> children;  // same order as the compound's children
    // The body's shape is its only child's shape itself (a collider on the body's own object,
    // centred): no compound in its pairs. The compound still lists the child.
    bool direct = false;

    bool configured = false;
    bool appliedKinematic = false;
    float appliedMass = -1;
    int appliedConstraints = -1;
    // The transform's pose as last read or written by the world.
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool hasWritten = false;
    btVector3 velocityBefore{0, 0, 0};  // at the start of the step
    // Velocities read back after the last step: a body at rest that is given other ones wakes.
    Vector3 readVelocity;
    Vector3 readSpin;
    bool readGravity = true;
    btVector3 originBefore{0, 0, 0};
    btQuaternion rotationBefore = btQuaternion::getIdentity();
};

}  // namespace sg
