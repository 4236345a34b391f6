#pragma once
// The physics world of one engine, on Bullet. It steps once per fixed step of the engine (one
// Bullet step of the fixed delta, no sub-steps), after the fixed callbacks:
//   1. sync: every collider's pose and scale from its transform; kinematic bodies to their
//      transforms (or MovePosition targets); dynamic bodies teleported where code moved them;
//   2. step;
//   3. dynamic bodies write their pose back to their transforms;
//   4. contacts are compared with the previous step's; trigger exits, trigger enters and
//      collision enters are delivered, each group in a stable order (by the colliders' order of
//      joining the world).
// A step finds the contacts of the poses it began with (where the sync put everything), so a
// dynamic body moving on its own velocity is reported touching one step after it got there;
// kinematic and static colliders placed by code are reported at the step that follows the move.
// Queries sync the poses first, so they see colliders where their transforms are now.
//
// A steady step allocates nothing: the contact, pair and event buffers are members that grow
// once and are then reused; Bullet's pair and contact caches are pooled. Nor does switching
// colliders and bodies off and on: each collider has its world side from its construction, the
// broadphase keeps what a removed object leaves for the next one added, and the first step after
// new colliders appear makes room for every collider and body of the scenes, active or not (an
// object loaded inactive joins mid-play without allocating).
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/physics/physics_settings.h"

namespace sg {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
    // As PhysicsSettings::queriesHitTriggers says.
    UseGlobal = 0,
    Ignore = 1,
    Collide = 2,
};

struct RaycastHit {
    // World position of the hit.
    Vector3 point;
    // Unit surface normal at the hit, facing the ray.
    Vector3 normal;
    // World units from the ray's origin.
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world.
    static PhysicsWorld& Of(Engine& engine) { return engine.System<PhysicsWorld>(); }

    // Layer names, the collision matrix, gravity and the queries' trigger default.
    void SetLayers(const PhysicsSettings& settings);
    const PhysicsSettings& layers() const;
    // World units per second squared.
    void SetGravity(Vector3 gravity);
    Vector3 gravity() const;

    // The first collider the ray hits within maxDistance (world units) on the layers of
    // `layerMask`. Colliders that contain the origin are not hit.
    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::int32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool Raycast(Vector3 origin, Vector3 direction,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::int32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Writes up to `size` colliders touching or inside the sphere into `results` (in the order
    // they joined the world) and returns how many it wrote.
    int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size,
                              std::int32_t layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Reads every collider's and body's pose from its transform (queries and steps do it).
    void SyncTransforms();
    // While a batch is open, only its first query syncs: for a caller that asks many queries in
    // a row and moves, adds and removes nothing in between. Batches nest; a step ends the sync's
    // validity (the next query syncs again).
    void BeginQueryBatch();
    void EndQueryBatch();
    // One physics step of `dt` seconds of game time with its events (FixedStep does this).
    void Step(float dt);
    void FixedStep(Engine& engine) override;

    // Counts for tests and benchmarks.
    int ColliderCount() const;
    int BodyCount() const;

    // --- called by the components ---
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ReleaseCollider(Collider& c);
    void AddBody(Rigidbody& b);
    void RemoveBody(Rigidbody& b);
    void ReleaseBody(Rigidbody& b);
    // The nearest rigid body in this world on the collider's object or an ancestor.
    static Rigidbody* FindBody(const Collider& c);
    Bounds ColliderBounds(const Collider& c) const;
    static bool ColliderInWorld(const Collider& c);
    static bool BodyInWorld(const Rigidbody& b);

    struct Impl;

private:
    std::unique_ptr<Impl> impl;
};
// Every engine has one from its construction on (the order: SystemOrder in engine/core/engine.h).
inline const bool physicsWorldDeclared = DeclareSystem<PhysicsWorld>(SystemOrder::Physics);

}  // namespace sg
