#pragma once
// PhysicsWorld::Impl, the world's Bullet side, for the physics sources only. Its parts live in
// their own sources: physics_world.cpp (membership, the step and the public facade),
// physics_sync.cpp (shapes and poses from the transforms, poses back after a step),
// physics_contacts.cpp (contacts compared across steps, trigger and collision events) and
// physics_queries.cpp (ray casts, sphere overlaps, bounds).
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace sg {
namespace physics_detail {

// A trigger pair begins when its shapes overlap; a solid pair when the solver first works on it
// (its surfaces closer than the contact margin), so that the velocities it reports are those of
// the impact. Both stay in contact while the surfaces are at most kStayDistance apart (world
// units), so that resting contacts do not flicker in and out.
inline constexpr float kTriggerEnterDistance = 0.0f;
inline constexpr float kCollisionEnterDistance = 0.02f;
inline constexpr float kStayDistance = 0.02f;
// Ray hits this close to the origin (world units) started inside the collider and do not count.
inline constexpr float kInsideDistance = 1e-5f;
// Longest ray Bullet is given, world units (longer ones lose precision).
inline constexpr float kMaxRayLength = 1e5f;
inline constexpr float kMinExtent = 1e-4f;
inline constexpr btScalar kHullMargin = 0.005f;
// A dynamic body slower than these (world units and radians per second) for kSleepSeconds
// falls asleep: its velocities become exactly zero until something moves it again.
inline constexpr btScalar kSleepLinear = 0.1f;
inline constexpr btScalar kSleepAngular = 0.1f;
inline constexpr btScalar kSleepSeconds = 0.5f;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}

inline bool PairAllowed(const WorldObject& a, const WorldObject& b) {
    if ((a.collidesWith & b.layerBits) == 0 || (b.collidesWith & a.layerBits) == 0) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.owner || b.owner;
    return a.dynamic || b.dynamic;
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const WorldObject*>(o0->getUserPointer());
        auto* b = static_cast<const WorldObject*>(o1->getUserPointer());
        return a && b && PairAllowed(*a, *b);
    }
};

// The collider behind one side of a contact or hit: the object itself, or the compound child
// with index `child`.
inline ColliderProxy* Resolve(const btCollisionObject* obj, int child) {
    auto* w = static_cast<WorldObject*>(obj->getUserPointer());
    if (!w) return nullptr;
    if (w->kind == WorldObject::kCollider) return static_cast<ColliderProxy*>(w);
    auto* b = static_cast<BodyProxy*>(w);
    if (b->direct) return b->children.front();
    auto* compound = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(compound->getChildShape(child)->getUserPointer());
}

struct RawContact {
    std::uint64_t lo, hi;
    ColliderProxy* a;  // the side with serial lo
    ColliderProxy* b;
    btVector3 point;
    btVector3 normalTowardA;
    float distance;
    std::uint32_t seq;
    bool trigger;
};

struct Pair {
    std::uint64_t lo, hi;
    ColliderProxy* a;
    ColliderProxy* b;
    bool trigger;
};

struct Event {
    enum Kind { TriggerExit = 0, TriggerEnter = 1, CollisionEnter = 2 };
    Kind kind = TriggerExit;
    std::uint64_t lo = 0, hi = 0;
    Ref<Collider> a, b;
    int contactBegin = 0, contactCount = 0;
    Vector3 velocityA, velocityB;
};

// Bullet's tree broadphase, keeping what an object taken out of the world leaves (its proxy, its
// leaf and the branch node it hung from) for the next one added: removing objects and adding
// them (colliders switched off and on) allocates nothing, where the plain tree frees and
// allocates a proxy and nodes each time. What is kept is out of the tree and of every list, so
// nothing meets it and no step pays for it. Reserve makes proxies ahead for the objects to come.
class Broadphase : public btDbvtBroadphase {
public:
    Broadphase() = default;
    ~Broadphase() override;
    Broadphase(const Broadphase&) = delete;
    Broadphase& operator=(const Broadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    // Room for `count` proxies in all, in use or kept.
    void Reserve(int count);

private:
    // A leaf into the dynamic tree beside its nearest leaf, and out of it again.
    void Link(btDbvtNode* leaf);
    void Unlink(btDbvtNode* leaf);
    btDbvtNode* NewNodeOrKept();
    std::vector<btDbvtProxy*> kept;     // each with its own leaf
    std::vector<btDbvtNode*> branches;  // internal nodes
    int inUse = 0;
};

// Bullet's contact solver with room made ahead in its per-step pools of bodies, contacts and
// their friction rows (they grow to the busiest step so far, and keep their size).
class ConstraintSolver : public btSequentialImpulseConstraintSolver {
public:
    void Reserve(int bodies, int contacts) {
        m_tmpSolverBodyPool.reserve(bodies);
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
    }
};

// Bullet's dynamics world with room made ahead in its lists of objects, moving bodies and the
// contacts its islands are built from.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Reserve(int objects, int manifolds);
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
    using Event = physics_detail::Event;
    using PairFilter = physics_detail::PairFilter;
    using Pair = physics_detail::Pair;
    using RawContact = physics_detail::RawContact;

    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<physics_detail::Broadphase> broadphase;
    std::unique_ptr<physics_detail::ConstraintSolver> solver;
    std::unique_ptr<physics_detail::DynamicsWorld> world;
    PairFilter filter;
    std::unique_ptr<btSphereShape> querySphere;
    std::unique_ptr<btCollisionObject> queryObject;

    std::vector<ColliderProxy*> colliders;  // in the world, by serial
    std::vector<BodyProxy*> bodies;         // in the world, by serial
    // Every collider attached to this world (the proxies are the colliders' own).
    std::vector<ColliderProxy*> attached;
    // The colliders and bodies of the engine's scenes, active or not, are attached and Bullet has
    // room for them before their first enable (an object loaded inactive joins mid-play without
    // allocating): looked for at the first step after a collider attached that had not been.
    std::uint64_t attachSerial = 0;
    std::uint64_t preparedSerial = 0;
    std::vector<Collider*> foundColliders;
    std::vector<Rigidbody*> foundBodies;
    std::vector<std::unique_ptr<BodyProxy>> ownedBodies;
    std::uint64_t nextSerial = 1;
    bool attachAll = true;
    // Open query batches, and whether a query of the open batch synced already.
    int queryBatches = 0;
    bool batchSynced = false;

    // Step buffers: grow once, then reused.
    std::vector<RawContact> raw;
    std::vector<Pair> current, previous;
    std::vector<Event> events;
    std::vector<ContactPoint> eventContacts;
    std::vector<ContactPoint> sideContacts;

    Impl();
    ~Impl();

    // --- membership and the step (physics_world.cpp) ---
    void Attach(Collider& c, PhysicsWorld* owner);
    void MakeBody(Rigidbody& r, PhysicsWorld* owner);
    void Prepare(Engine& engine, PhysicsWorld* owner);
    void AddCollider(Collider& c, PhysicsWorld* owner);
    void RemoveCollider(Collider& c);
    void ReleaseCollider(Collider& c);
    void AddBody(Rigidbody& r, PhysicsWorld* owner);
    void RemoveBody(Rigidbody& r);
    void ReleaseBody(Rigidbody& r);
    static BodyProxy* BodyFor(const Collider& c);
    void AddChild(BodyProxy& b, ColliderProxy& c, const btTransform& local);
    // Takes a collider out of the Bullet world or its body's compound.
    void RemoveRep(ColliderProxy& c);
    // Sync, one Bullet step, poses back, contacts, events.
    void Step(float dt);

    // --- sync (physics_sync.cpp) ---
    static void FitBoxMargin(btBoxShape& box, const btVector3& worldHalf);
    static bool Rescalable(ColliderShape::Kind k) { return k != ColliderShape::Kind::Capsule; }
    void BuildShape(ColliderProxy& c, const ColliderShape& d, const btVector3& s);
    static void ApplyScale(ColliderProxy& c);
    // Re-reads a collider's layer, trigger flag, shape and scale; rebuilds what changed.
    void UpdateCollider(ColliderProxy& c);
    // Puts a collider into the world: into its body's compound, or as an object of its own.
    void Place(ColliderProxy& c, int layer, bool trigger);
    // A collider of its own object: at its transform's pose, or, when it belongs to a body, at
    // the same place relative to the body as its transform is to the body's transform.
    btTransform StandalonePose(const ColliderProxy& c) const;
    static bool DirectFits(const BodyProxy& b, const ColliderProxy& c);
    void ConfigureBody(BodyProxy& b);
    void PoseBody(BodyProxy& b, bool forStep, float dt);
    void PoseCollider(ColliderProxy& c);
    // Every collider and body from its transform; `forStep` also prepares the bodies for a step.
    void Sync(bool forStep, float dt);
    // Dynamic bodies (and moved kinematic ones) write their poses back to their transforms.
    void AfterStep();

    // --- contacts and events (physics_contacts.cpp) ---
    static Vector3 VelocityOf(const ColliderProxy& c);
    bool WasInContact(std::uint64_t lo, std::uint64_t hi) const;
    // The step's contacts by pair, compared with the previous step's: the events to deliver.
    void Gather();
    static bool Live(const Ref<Collider>& r, std::uint64_t serial);
    // Calls the handlers of one object; stops when the object or the other collider goes away.
    static void CallHandlers(GameObject* go, Event::Kind kind, const Ref<Collider>& other,
                             const Collision* collision);
    void DeliverSide(const Event& e, bool sideA);
    void Deliver();

    // --- queries (physics_queries.cpp) ---
    // The sync before a query: only the first of an open batch syncs.
    void SyncForQuery();
    bool HitsTriggers(QueryTriggerInteraction q) const;
    // The leaf world pose of a collider that is in the world.
    btTransform LeafPose(const ColliderProxy& c, const btCollisionObject*& owner, int& index) const;
};

}  // namespace sg
