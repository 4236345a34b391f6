#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision_events.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace sg {

namespace {

// A trigger pair begins when its shapes overlap; a solid pair when the solver first works on it
// (its surfaces closer than the contact margin), so that the velocities it reports are those of
// the impact. Both stay in contact while the surfaces are at most kStayDistance apart (world
// units), so that resting contacts do not flicker in and out.
constexpr float kTriggerEnterDistance = 0.0f;
constexpr float kCollisionEnterDistance = 0.02f;
constexpr float kStayDistance = 0.02f;
// Ray hits this close to the origin (world units) started inside the collider and do not count.
constexpr float kInsideDistance = 1e-5f;
// Longest ray Bullet is given, world units (longer ones lose precision).
constexpr float kMaxRayLength = 1e5f;
constexpr float kMinExtent = 1e-4f;
constexpr btScalar kHullMargin = 0.005f;
// A dynamic body slower than these (world units and radians per second) for kSleepSeconds
// falls asleep: its velocities become exactly zero until something moves it again.
constexpr btScalar kSleepLinear = 0.1f;
constexpr btScalar kSleepAngular = 0.1f;
constexpr btScalar kSleepSeconds = 0.5f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Two body-local poses that differ only by rounding (the same hierarchy composed along two
// paths): a child that did not move relative to its body.
bool Near(const btTransform& a, const btTransform& b) {
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

btVector3 AbsScale(Vector3 s) {
    return {std::max(std::fabs(s.x), kMinExtent), std::max(std::fabs(s.y), kMinExtent),
            std::max(std::fabs(s.z), kMinExtent)};
}

// The collider's world pose as its transform says (rotation of the transform, centre moved
// through the transform) and its lossy scale, in one walk up the parents.
btTransform ColliderWorldPose(const Transform* leaf, Vector3 center, Vector3& scale) {
    Vector3 p = center;
    Quaternion r = Quaternion::identity();
    Vector3 s(1, 1, 1);
    for (const Transform* t = leaf; t; t = t->parent()) {
        const Quaternion lr = t->localRotation();
        const Vector3 ls = t->localScale();
        p = t->localPosition() + lr * Vector3::Scale(ls, p);
        r = lr * r;
        s = Vector3::Scale(ls, s);
    }
    scale = s;
    return Pose(p, r.normalized());
}

bool PairAllowed(const WorldObject& a, const WorldObject& b) {
    if ((a.collidesWith & b.layerBits) == 0 || (b.collidesWith & a.layerBits) == 0) return false;
    if (a.owner && a.owner == b.owner) return false;
    if (a.trigger || b.trigger) return a.owner || b.owner;
    return a.dynamic || b.dynamic;
}

// The collider a wrapper stands for: the nearest shape up its chain that belongs to a collider
// (triangles of a mesh and children of a compound are wrapped below their collider's shape).
const ColliderProxy* ProxyOf(const btCollisionObjectWrapper* w) {
    for (; w; w = w->m_parent)
        if (auto* p = static_cast<const ColliderProxy*>(w->getCollisionShape()->getUserPointer())) return p;
    return nullptr;
}

// Compound children of two different colliders meet only when their layers collide.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    return (a->collidesWith & b->layerBits) != 0 && (b->collidesWith & a->layerBits) != 0;
}

// Friction and bounciness of a new contact point from the two colliders' materials.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ColliderProxy* a = ProxyOf(w0);
    const ColliderProxy* b = ProxyOf(w1);
    if (!a || !b || !a->collider || !b->collider) return true;
    const PhysicMaterial& ma = a->collider->material;
    const PhysicMaterial& mb = b->collider->material;
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                    mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
    return true;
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
ColliderProxy* Resolve(const btCollisionObject* obj, int child) {
    auto* w = static_cast<WorldObject*>(obj->getUserPointer());
    if (!w) return nullptr;
    if (w->kind == WorldObject::kCollider) return static_cast<ColliderProxy*>(w);
    auto* b = static_cast<BodyProxy*>(w);
    if (b->direct) return b->children.front();
    auto* compound = static_cast<const btCompoundShape*>(obj->getCollisionShape());
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<ColliderProxy*>(compound->getChildShape(child)->getUserPointer());
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    bool hitTriggers;
    btScalar insideFraction;
    const ColliderProxy* best = nullptr;
    btVector3 normal{0, 0, 0};

    RayCallback(std::int32_t layerMask, bool triggers, float length)
        : mask(static_cast<std::uint32_t>(layerMask)),
          hitTriggers(triggers),
          insideFraction(kInsideDistance / length) {}

    bool Accepts(const WorldObject& w) const {
        return (w.layerBits & mask) != 0 && (hitTriggers || !w.trigger);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* w = static_cast<const WorldObject*>(obj->getUserPointer());
        return w && Accepts(*w);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* c = Resolve(r.m_collisionObject, child);
        if (!c || !Accepts(*c) || r.m_hitFraction <= insideFraction ||
            r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return m_closestHitFraction;
    }
};

// Records whether a closest-points query found the two shapes touching.
struct OverlapResult : btManifoldResult {
    bool touching = false;
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
};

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

bool KeyLess(std::uint64_t lo0, std::uint64_t hi0, std::uint64_t lo1, std::uint64_t hi1) {
    return lo0 != lo1 ? lo0 < lo1 : hi0 < hi1;
}

struct Event {
    enum Kind { TriggerExit = 0, TriggerEnter = 1, CollisionEnter = 2 };
    Kind kind = TriggerExit;
    std::uint64_t lo = 0, hi = 0;
    Ref<Collider> a, b;
    int contactBegin = 0, contactCount = 0;
    Vector3 velocityA, velocityB;
};

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsSettings settings;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    PairFilter filter;
    std::unique_ptr<btSphereShape> querySphere;
    std::unique_ptr<btCollisionObject> queryObject;

    std::vector<ColliderProxy*> colliders;  // in the world, by serial
    std::vector<BodyProxy*> bodies;         // in the world, by serial
    std::vector<std::unique_ptr<ColliderProxy>> ownedColliders;
    std::vector<std::unique_ptr<BodyProxy>> ownedBodies;
    std::uint64_t nextSerial = 1;
    bool attachAll = true;

    // Step buffers: grow once, then reused.
    std::vector<RawContact> raw;
    std::vector<Pair> current, previous;
    std::vector<Event> events;
    std::vector<ContactPoint> eventContacts;
    std::vector<ContactPoint> sideContacts;

    Impl() {
        config = std::make_unique<btDefaultCollisionConfiguration>();
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                          config.get());
        broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world->setGravity(ToBt(settings.gravity));
        // Pure functions of the shapes' colliders, so one setting serves every world.
        gCompoundChildShapePairCallback = &ChildPairAllowed;
        gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
        gContactAddedCallback = &CombineMaterials;
        gDeactivationTime = kSleepSeconds;
        querySphere = std::make_unique<btSphereShape>(1.0f);
        queryObject = std::make_unique<btCollisionObject>();
        queryObject->setCollisionShape(querySphere.get());
        raw.reserve(256);
        current.reserve(128);
        previous.reserve(128);
        events.reserve(64);
        eventContacts.reserve(256);
        sideContacts.reserve(64);
    }

    ~Impl() {
        for (auto& c : ownedColliders) {
            RemoveRep(*c);
            c->collider->world = nullptr;
            c->collider->proxy = nullptr;
        }
        for (auto& b : ownedBodies) {
            if (b->added) world->removeRigidBody(b->body.get());
            b->rb->world = nullptr;
            b->rb->proxy = nullptr;
        }
        ownedColliders.clear();
        ownedBodies.clear();
    }

    // --- membership ---

    void AddCollider(Collider& c, PhysicsWorld* owner) {
        if (!c.proxy) {
            auto p = std::make_unique<ColliderProxy>();
            p->collider = &c;
            c.proxy = p.get();
            c.world = owner;
            ownedColliders.push_back(std::move(p));
        }
        ColliderProxy* p = c.proxy;
        if (p->inWorld) return;
        p->inWorld = true;
        p->serial = nextSerial++;
        p->repDirty = true;
        p->hasPose = false;
        p->body = BodyFor(c);
        p->parentSeen = c.transform()->parent();
        colliders.push_back(p);
    }

    void RemoveCollider(Collider& c) {
        ColliderProxy* p = c.proxy;
        if (!p || !p->inWorld) return;
        RemoveRep(*p);
        p->inWorld = false;
        p->body = nullptr;
        colliders.erase(std::find(colliders.begin(), colliders.end(), p));
        // Its contacts end here, without exit events.
        previous.erase(std::remove_if(previous.begin(), previous.end(),
                                      [p](const Pair& q) { return q.a == p || q.b == p; }),
                       previous.end());
    }

    void ReleaseCollider(Collider& c) {
        if (!c.proxy) return;
        RemoveCollider(c);
        ColliderProxy* p = c.proxy;
        ownedColliders.erase(std::find_if(ownedColliders.begin(), ownedColliders.end(),
                                          [p](const auto& o) { return o.get() == p; }));
        c.proxy = nullptr;
        c.world = nullptr;
    }

    void AddBody(Rigidbody& r, PhysicsWorld* owner) {
        if (!r.proxy) {
            auto p = std::make_unique<BodyProxy>();
            p->rb = &r;
            p->compound = std::make_unique<btCompoundShape>(false, 0);
            p->placeholder = std::make_unique<btEmptyShape>();
            p->compound->addChildShape(btTransform::getIdentity(), p->placeholder.get());
            p->placeholderIn = true;
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, p->compound.get(),
                                                          btVector3(0, 0, 0));
            p->body = std::make_unique<btRigidBody>(info);
            p->body->setUserPointer(static_cast<WorldObject*>(p.get()));
            p->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
            p->body->setFlags(p->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            p->body->setDamping(0, 0);
            p->body->setCollisionFlags(p->body->getCollisionFlags() |
                                       btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            p->owner = p.get();
            r.proxy = p.get();
            r.world = owner;
            ownedBodies.push_back(std::move(p));
        }
        BodyProxy* p = r.proxy;
        if (p->inWorld) return;
        p->inWorld = true;
        p->serial = nextSerial++;
        p->structureDirty = true;
        p->appliedMass = -1;
        p->appliedConstraints = -1;
        p->configured = false;  // flags, mass and factors are set at the next sync
        p->hasWritten = false;
        bodies.push_back(p);
        attachAll = true;
    }

    void RemoveBody(Rigidbody& r) {
        BodyProxy* p = r.proxy;
        if (!p || !p->inWorld) return;
        while (!p->children.empty()) RemoveRep(*p->children.back());
        for (ColliderProxy* c : colliders)
            if (c->body == p) {
                c->body = nullptr;
                c->owner = nullptr;
                c->repDirty = true;
            }
        if (p->added) world->removeRigidBody(p->body.get());
        p->added = false;
        p->inWorld = false;
        bodies.erase(std::find(bodies.begin(), bodies.end(), p));
        attachAll = true;
    }

    void ReleaseBody(Rigidbody& r) {
        if (!r.proxy) return;
        RemoveBody(r);
        BodyProxy* p = r.proxy;
        ownedBodies.erase(std::find_if(ownedBodies.begin(), ownedBodies.end(),
                                       [p](const auto& o) { return o.get() == p; }));
        r.proxy = nullptr;
        r.world = nullptr;
    }

    static BodyProxy* BodyFor(const Collider& c) {
        Rigidbody* r = PhysicsWorld::FindBody(c);
        return r ? r->proxy : nullptr;
    }

    // --- representation of a collider ---

    void AddChild(BodyProxy& b, ColliderProxy& c, const btTransform& local) {
        if (b.placeholderIn) {
            b.compound->removeChildShapeByIndex(0);
            b.placeholderIn = false;
        }
        b.compound->addChildShape(local, c.shape.get());
        b.children.push_back(&c);
        b.structureDirty = true;
    }

    void RemoveRep(ColliderProxy& c) {
        if (c.rep == ColliderProxy::Rep::Standalone) {
            world->removeCollisionObject(c.object.get());
        } else if (c.rep == ColliderProxy::Rep::Child) {
            BodyProxy& b = *c.repBody;
            if (b.direct) {
                // The body must not keep a shape that may go away: back to the compound until
                // it is configured again.
                b.body->setCollisionShape(b.compound.get());
                b.direct = false;
            }
            auto it = std::find(b.children.begin(), b.children.end(), &c);
            int index = static_cast<int>(it - b.children.begin());
            // The compound moves its last child into the gap; the list does the same.
            b.compound->removeChildShapeByIndex(index);
            *it = b.children.back();
            b.children.pop_back();
            if (b.children.empty()) {
                b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
                b.placeholderIn = true;
            }
            b.structureDirty = true;
        }
        c.rep = ColliderProxy::Rep::None;
        c.repBody = nullptr;
        c.hasPose = false;
    }

    static void FitBoxMargin(btBoxShape& box, const btVector3& worldHalf) {
        btScalar m = std::min<btScalar>(0.04f, 0.1f * worldHalf[worldHalf.minAxis()]);
        box.setMargin(m);
    }

    static bool Rescalable(ColliderShape::Kind k) { return k != ColliderShape::Kind::Capsule; }

    void BuildShape(ColliderProxy& c, const ColliderShape& d, const btVector3& s) {
        c.shape.reset();
        c.meshShape.reset();
        c.meshArray.reset();
        c.desc = d;
        c.hasDesc = true;
        c.scale = s;
        switch (d.kind) {
            case ColliderShape::Kind::Box: {
                btVector3 half(std::max(std::fabs(d.size.x) * 0.5f, kMinExtent),
                               std::max(std::fabs(d.size.y) * 0.5f, kMinExtent),
                               std::max(std::fabs(d.size.z) * 0.5f, kMinExtent));
                auto box = std::make_unique<btBoxShape>(half);
                box->setLocalScaling(s);
                FitBoxMargin(*box, half * s);
                c.shape = std::move(box);
                break;
            }
            case ColliderShape::Kind::Sphere: {
                auto sphere = std::make_unique<btSphereShape>(std::max(d.radius, kMinExtent));
                btScalar m = s[s.maxAxis()];
                sphere->setLocalScaling(btVector3(m, m, m));
                c.shape = std::move(sphere);
                break;
            }
            case ColliderShape::Kind::Capsule: {
                int axis = std::clamp(d.direction, 0, 2);
                btScalar radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
                btScalar r = std::max(d.radius * radial, kMinExtent);
                btScalar cylinder = std::max<btScalar>(0, d.height * s[axis] - 2 * r);
                if (axis == 0)
                    c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                else if (axis == 1)
                    c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                else
                    c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                break;
            }
            case ColliderShape::Kind::Mesh: {
                if (!d.vertices || d.vertices->empty()) break;
                if (d.convex) {
                    auto hull = std::make_unique<btConvexHullShape>();
                    for (const Vector3& v : *d.vertices) hull->addPoint(ToBt(v), false);
                    hull->recalcLocalAabb();
                    hull->setLocalScaling(s);
                    hull->setMargin(kHullMargin);
                    c.shape = std::move(hull);
                } else {
                    if (!d.indices || d.indices->size() < 3) break;
                    c.meshIndices.assign(d.indices->begin(), d.indices->end());
                    c.meshVertices.clear();
                    c.meshVertices.reserve(d.vertices->size() * 3);
                    for (const Vector3& v : *d.vertices) {
                        c.meshVertices.push_back(v.x);
                        c.meshVertices.push_back(v.y);
                        c.meshVertices.push_back(v.z);
                    }
                    c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                        static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                        static_cast<int>(3 * sizeof(int)), static_cast<int>(d.vertices->size()),
                        c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
                    c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true, true);
                    c.shape = std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), s);
                }
                break;
            }
        }
        if (c.shape) c.shape->setUserPointer(&c);
    }

    static void ApplyScale(ColliderProxy& c) {
        const btVector3& s = c.scale;
        switch (c.desc.kind) {
            case ColliderShape::Kind::Box: {
                auto* box = static_cast<btBoxShape*>(c.shape.get());
                btVector3 half(std::max(std::fabs(c.desc.size.x) * 0.5f, kMinExtent),
                               std::max(std::fabs(c.desc.size.y) * 0.5f, kMinExtent),
                               std::max(std::fabs(c.desc.size.z) * 0.5f, kMinExtent));
                box->setLocalScaling(s);
                FitBoxMargin(*box, half * s);
                break;
            }
            case ColliderShape::Kind::Sphere: {
                btScalar m = s[s.maxAxis()];
                c.shape->setLocalScaling(btVector3(m, m, m));
                break;
            }
            case ColliderShape::Kind::Mesh:
                c.shape->setLocalScaling(s);
                break;
            case ColliderShape::Kind::Capsule:
                break;
        }
    }

    // Re-reads a collider's layer, trigger flag, shape and scale; rebuilds what changed.
    void UpdateCollider(ColliderProxy& c) {
        Collider& col = *c.collider;
        int layer = std::clamp(col.gameObject()->layer, 0, PhysicsSettings::kLayerCount - 1);
        bool trigger = col.isTrigger;
        ColliderShape d = col.Shape();
        Vector3 lossy;
        c.worldPose = ColliderWorldPose(col.transform(), d.center, lossy);
        btVector3 s = AbsScale(lossy);
        bool shapeChanged = !c.hasDesc || !d.SameAs(c.desc);
        bool scaleChanged = s != c.scale;
        if (shapeChanged || (scaleChanged && !Rescalable(d.kind))) {
            RemoveRep(c);
            BuildShape(c, d, s);
            c.repDirty = true;
        } else if (scaleChanged) {
            c.scale = s;
            if (c.shape) ApplyScale(c);
            if (c.rep == ColliderProxy::Rep::Child) {
                c.repBody->compound->recalculateLocalAabb();
                c.repBody->appliedMass = -1;  // inertia follows the new size
                c.repBody->aabbDirty = true;
            }
            c.hasPose = false;
        }
        c.desc.center = d.center;
        // A body's own collider that got a centre needs the compound again.
        if (c.rep == ColliderProxy::Rep::Child && c.repBody->direct && !DirectFits(*c.repBody, c))
            c.repBody->structureDirty = true;
        if (layer != c.layer || trigger != c.appliedTrigger) c.repDirty = true;
        if (c.repDirty) Place(c, layer, trigger);
    }

    // Puts a collider into the world: into its body's compound, or as an object of its own.
    void Place(ColliderProxy& c, int layer, bool trigger) {
        RemoveRep(c);
        c.repDirty = false;
        c.layer = layer;
        c.appliedTrigger = trigger;
        c.layerBits = 1u << layer;
        c.collidesWith = settings.collisionMasks[static_cast<std::size_t>(layer)];
        c.trigger = trigger;
        c.dynamic = false;
        c.owner = c.body;
        if (!c.shape) return;
        bool meshOnly = c.desc.kind == ColliderShape::Kind::Mesh && !c.desc.convex;
        if (c.body && !trigger && !meshOnly) {
            const Transform* bt = c.body->rb->transform();
            btTransform local = Pose(bt->position(), bt->rotation()).inverse() * c.worldPose;
            AddChild(*c.body, c, local);
            c.rep = ColliderProxy::Rep::Child;
            c.repBody = c.body;
            c.pose = local;
            c.hasPose = true;
            return;
        }
        if (!c.object) {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setUserPointer(static_cast<WorldObject*>(&c));
            c.object->setActivationState(DISABLE_DEACTIVATION);
        }
        c.object->setCollisionShape(c.shape.get());
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                    (c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c.object->setCollisionFlags(flags);
        btTransform pose = StandalonePose(c);
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        world->addCollisionObject(c.object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        c.rep = ColliderProxy::Rep::Standalone;
        c.pose = pose;
        c.hasPose = true;
    }

    // A collider of its own object: at its transform's pose, or, when it belongs to a body, at
    // the same place relative to the body as its transform is to the body's transform.
    btTransform StandalonePose(const ColliderProxy& c) const {
        const btTransform& w = c.worldPose;
        if (!c.body) return w;
        const Transform* bt = c.body->rb->transform();
        btTransform local = Pose(bt->position(), bt->rotation()).inverse() * w;
        return c.body->body->getWorldTransform() * local;
    }

    // --- bodies ---

    static bool DirectFits(const BodyProxy& b, const ColliderProxy& c) {
        return c.collider->transform() == b.rb->transform() && Same(c.desc.center, Vector3());
    }

    void ConfigureBody(BodyProxy& b) {
        Rigidbody& r = *b.rb;
        btRigidBody& body = *b.body;
        bool readd = b.structureDirty || !b.added;
        if (!b.configured || r.isKinematic != b.appliedKinematic) {
            b.configured = true;
            b.appliedKinematic = r.isKinematic;
            int flags = body.getCollisionFlags();
            if (r.isKinematic)
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            else
                flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
            body.setCollisionFlags(flags);
            // Kinematic bodies never sleep; dynamic ones may.
            body.forceActivationState(r.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            b.appliedMass = -1;
            b.hasWritten = false;
            readd = true;
        }
        bool direct = b.direct;
        if (b.structureDirty) {
            b.compound->recalculateLocalAabb();
            direct = b.children.size() == 1 && DirectFits(b, *b.children.front());
            b.layerBits = 0;
            b.collidesWith = 0;
            for (const ColliderProxy* c : b.children) {
                b.layerBits |= c->layerBits;
                b.collidesWith |= c->collidesWith;
            }
            b.appliedMass = -1;
        }
        float mass = std::max(r.mass, 1e-6f);
        int cons = static_cast<int>(r.constraints);
        const bool wake = mass != b.appliedMass || cons != b.appliedConstraints;
        if (mass != b.appliedMass) {
            btVector3 inertia(0, 0, 0);
            if (r.isKinematic) {
                body.setMassProps(0, inertia);
            } else {
                btCollisionShape* shape = direct ? b.children.front()->shape.get() : b.compound.get();
                if (!b.children.empty()) shape->calculateLocalInertia(mass, inertia);
                body.setMassProps(mass, inertia);
            }
            body.updateInertiaTensor();
            b.appliedMass = mass;
        }
        if (cons != b.appliedConstraints) {
            auto free = [&](RigidbodyConstraints f) { return HasFlag(r.constraints, f) ? 0.0f : 1.0f; };
            body.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                           free(RigidbodyConstraints::FreezePositionY),
                                           free(RigidbodyConstraints::FreezePositionZ)));
            body.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                            free(RigidbodyConstraints::FreezeRotationY),
                                            free(RigidbodyConstraints::FreezeRotationZ)));
            b.appliedConstraints = cons;
        }
        b.trigger = false;
        b.dynamic = !r.isKinematic;
        b.owner = &b;
        if (direct != b.direct) readd = true;
        if (readd) {
            if (b.added) world->removeRigidBody(&body);
            b.direct = direct;
            body.setCollisionShape(direct ? b.children.front()->shape.get()
                                          : static_cast<btCollisionShape*>(b.compound.get()));
            world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
            b.added = true;
        }
        if (readd || wake) body.activate(true);
        b.structureDirty = false;
    }

    void PoseBody(BodyProxy& b, bool forStep, float dt) {
        Rigidbody& r = *b.rb;
        btRigidBody& body = *b.body;
        const Transform* t = r.transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        bool changed = false;
        // Moved by code (or first seen): teleport, keeping the velocity.
        if (!b.hasWritten || !Same(p, b.writtenPosition) || !Same(q, b.writtenRotation)) {
            btTransform pose = Pose(p, q);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            b.writtenPosition = p;
            b.writtenRotation = q;
            b.hasWritten = true;
            changed = true;
        }
        if (forStep && (r.hasMovePosition || r.hasMoveRotation)) {
            btTransform target =
                Pose(r.hasMovePosition ? r.movePosition : p, r.hasMoveRotation ? r.moveRotation : q);
            body.setWorldTransform(target);
            // A kinematic body gets the velocity of the move from its previous pose.
            if (!r.isKinematic) {
                body.setInterpolationWorldTransform(target);
                r.hasMovePosition = r.hasMoveRotation = false;
            }
            changed = true;
        }
        btTransform inverse = Pose(p, q).inverse();
        bool childChanged = false;
        for (std::size_t i = 0; !b.direct && i < b.children.size(); ++i) {
            ColliderProxy& c = *b.children[i];
            btTransform local = inverse * c.worldPose;
            if (!c.hasPose || !Near(local, c.pose)) {
                b.compound->updateChildTransform(static_cast<int>(i), local, false);
                c.pose = local;
                c.hasPose = true;
                childChanged = true;
            }
        }
        if (childChanged) {
            b.compound->recalculateLocalAabb();
            b.appliedMass = -1;
        }
        if (changed || childChanged || b.aabbDirty) world->updateSingleAabb(&body);
        b.aabbDirty = false;
        if (!forStep) return;
        if (r.isKinematic) {
            b.velocityBefore = btVector3(0, 0, 0);
            return;
        }
        // Anything but the world's own results wakes a sleeping body.
        if (changed || !Same(r.linearVelocity, b.readVelocity) || !Same(r.spin, b.readSpin) ||
            r.useGravity != b.readGravity || !Same(r.force, Vector3()) || !Same(r.torque, Vector3()) ||
            !Same(r.torqueImpulse, Vector3()) || !Same(r.angularAcceleration, Vector3()))
            body.activate(true);
        Vector3 v = r.linearVelocity * (1.0f / (1.0f + std::max(r.drag, 0.0f) * dt));
        Vector3 w =
            r.spin * (1.0f / (1.0f + std::max(r.angularDrag, 0.0f) * dt)) + r.angularAcceleration * dt;
        v = r.FrozenLinear(v);
        w = r.FrozenAngular(w);
        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        body.setGravity(r.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
        body.applyCentralForce(ToBt(r.force));
        body.applyTorque(ToBt(r.torque));
        body.applyTorqueImpulse(ToBt(r.torqueImpulse));
        r.force = r.torque = r.torqueImpulse = r.angularAcceleration = Vector3();
        b.velocityBefore = ToBt(v);
        b.originBefore = body.getWorldTransform().getOrigin();
        b.rotationBefore = body.getWorldTransform().getRotation();
    }

    void PoseCollider(ColliderProxy& c) {
        if (c.rep != ColliderProxy::Rep::Standalone) return;
        btTransform pose = StandalonePose(c);
        if (c.hasPose && pose == c.pose) return;
        c.object->setWorldTransform(pose);
        c.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(c.object.get());
        c.pose = pose;
        c.hasPose = true;
    }

    void Sync(bool forStep, float dt) {
        // Which body each collider belongs to: looked up again when bodies came or went, or
        // when the collider's parent changed.
        for (ColliderProxy* c : colliders) {
            const void* parent = c->collider->transform()->parent();
            if (attachAll || parent != c->parentSeen) {
                c->parentSeen = parent;
                BodyProxy* b = BodyFor(*c->collider);
                if (b != c->body) {
                    RemoveRep(*c);
                    c->body = b;
                    c->repDirty = true;
                }
            }
            UpdateCollider(*c);
        }
        attachAll = false;
        for (BodyProxy* b : bodies) ConfigureBody(*b);
        for (BodyProxy* b : bodies) PoseBody(*b, forStep, dt);
        for (ColliderProxy* c : colliders) PoseCollider(*c);
    }

    void AfterStep() {
        for (BodyProxy* b : bodies) {
            Rigidbody& r = *b->rb;
            btRigidBody& body = *b->body;
            Transform* t = r.transform();
            if (r.isKinematic) {
                if (r.hasMovePosition || r.hasMoveRotation) {
                    const btTransform& pose = body.getWorldTransform();
                    t->SetPosition(FromBt(pose.getOrigin()));
                    t->SetRotation(FromBt(pose.getRotation()));
                    r.hasMovePosition = r.hasMoveRotation = false;
                    b->writtenPosition = t->position();
                    b->writtenRotation = t->rotation();
                }
                continue;
            }
            btTransform pose = body.getWorldTransform();
            btVector3 origin = pose.getOrigin();
            // Frozen axes stay exactly where they were.
            const RigidbodyConstraints cons = r.constraints;
            if (HasFlag(cons, RigidbodyConstraints::FreezePositionX)) origin.setX(b->originBefore.x());
            if (HasFlag(cons, RigidbodyConstraints::FreezePositionY)) origin.setY(b->originBefore.y());
            if (HasFlag(cons, RigidbodyConstraints::FreezePositionZ)) origin.setZ(b->originBefore.z());
            pose.setOrigin(origin);
            if (HasFlag(cons, RigidbodyConstraints::FreezeRotation)) pose.setRotation(b->rotationBefore);
            body.setWorldTransform(pose);
            body.setInterpolationWorldTransform(pose);
            t->SetPosition(FromBt(pose.getOrigin()));
            t->SetRotation(FromBt(pose.getRotation()));
            b->writtenPosition = t->position();
            b->writtenRotation = t->rotation();
            r.linearVelocity = r.FrozenLinear(FromBt(body.getLinearVelocity()));
            r.spin = r.FrozenAngular(FromBt(body.getAngularVelocity()));
            b->readVelocity = r.linearVelocity;
            b->readSpin = r.spin;
            b->readGravity = r.useGravity;
        }
    }

    // --- events ---

    static Vector3 VelocityOf(const ColliderProxy& c) {
        if (!c.body) return {};
        if (c.body->rb->isKinematic) return FromBt(c.body->body->getLinearVelocity());
        return FromBt(c.body->velocityBefore);
    }

    bool WasInContact(std::uint64_t lo, std::uint64_t hi) const {
        auto it =
            std::lower_bound(previous.begin(), previous.end(), Pair{lo, hi, nullptr, nullptr, false},
                             [](const Pair& x, const Pair& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
        return it != previous.end() && it->lo == lo && it->hi == hi;
    }

    void Gather() {
        raw.clear();
        events.clear();
        eventContacts.clear();
        std::uint32_t seq = 0;
        const int manifolds = dispatcher->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            for (int j = 0; j < n; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderProxy* c0 = Resolve(m->getBody0(), pt.m_index0);
                ColliderProxy* c1 = Resolve(m->getBody1(), pt.m_index1);
                if (!c0 || !c1 || c0 == c1 || !c0->inWorld || !c1->inWorld) continue;
                if (pt.getDistance() > kStayDistance) continue;
                btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
                bool trigger = c0->trigger || c1->trigger;
                // The normal on B points from B toward A.
                if (c0->serial < c1->serial)
                    raw.push_back({c0->serial, c1->serial, c0, c1, point, pt.m_normalWorldOnB,
                                   pt.getDistance(), seq++, trigger});
                else
                    raw.push_back({c1->serial, c0->serial, c1, c0, point, -pt.m_normalWorldOnB,
                                   pt.getDistance(), seq++, trigger});
            }
        }
        std::sort(raw.begin(), raw.end(), [](const RawContact& x, const RawContact& y) {
            if (x.lo != y.lo || x.hi != y.hi) return KeyLess(x.lo, x.hi, y.lo, y.hi);
            return x.seq < y.seq;
        });
        current.clear();
        for (std::size_t i = 0; i < raw.size();) {
            std::size_t end = i;
            float nearest = raw[i].distance;
            while (end < raw.size() && raw[end].lo == raw[i].lo && raw[end].hi == raw[i].hi) {
                nearest = std::min(nearest, raw[end].distance);
                ++end;
            }
            const RawContact& first = raw[i];
            bool was = WasInContact(first.lo, first.hi);
            float enter = first.trigger ? kTriggerEnterDistance : kCollisionEnterDistance;
            if (was || nearest <= enter) {
                current.push_back({first.lo, first.hi, first.a, first.b, first.trigger});
                if (!was) {
                    Event e;
                    e.kind = first.trigger ? Event::TriggerEnter : Event::CollisionEnter;
                    e.lo = first.lo;
                    e.hi = first.hi;
                    e.a = first.a->collider;
                    e.b = first.b->collider;
                    if (!first.trigger) {
                        e.contactBegin = static_cast<int>(eventContacts.size());
                        for (std::size_t k = i; k < end; ++k) {
                            ContactPoint cp;
                            cp.point = FromBt(raw[k].point);
                            cp.normal = FromBt(raw[k].normalTowardA);
                            cp.separation = raw[k].distance;
                            eventContacts.push_back(cp);
                        }
                        e.contactCount = static_cast<int>(eventContacts.size()) - e.contactBegin;
                        e.velocityA = VelocityOf(*first.a);
                        e.velocityB = VelocityOf(*first.b);
                    }
                    events.push_back(e);
                }
            }
            i = end;
        }
        // Trigger pairs of the previous step that are gone now.
        std::size_t k = 0;
        for (const Pair& p : previous) {
            while (k < current.size() && KeyLess(current[k].lo, current[k].hi, p.lo, p.hi)) ++k;
            bool still = k < current.size() && current[k].lo == p.lo && current[k].hi == p.hi;
            if (!still && p.trigger) {
                Event e;
                e.kind = Event::TriggerExit;
                e.lo = p.lo;
                e.hi = p.hi;
                e.a = p.a->collider;
                e.b = p.b->collider;
                events.push_back(e);
            }
        }
        previous.swap(current);
        std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
            if (x.kind != y.kind) return x.kind < y.kind;
            return KeyLess(x.lo, x.hi, y.lo, y.hi);
        });
    }

    static bool Live(const Ref<Collider>& r, std::uint64_t serial) {
        Collider* c = r.get();
        return c && c->proxy && c->proxy->inWorld && c->proxy->serial == serial;
    }

    // Calls the handlers of one object; stops when the object or the other collider goes away.
    static void CallHandlers(GameObject* go, Event::Kind kind, const Ref<Collider>& other,
                             const Collision* collision) {
        Ref<GameObject> alive(go);
        for (std::size_t i = 0; alive && i < go->Components().size(); ++i) {
            Component* comp = go->Components()[i].get();
            if (!comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
            auto* h = dynamic_cast<ICollisionHandler*>(comp);
            if (!h) continue;
            Collider* o = other.get();
            if (!o) return;
            switch (kind) {
                case Event::TriggerEnter:
                    h->OnTriggerEnter(*o);
                    break;
                case Event::TriggerExit:
                    h->OnTriggerExit(*o);
                    break;
                case Event::CollisionEnter:
                    h->OnCollisionEnter(*collision);
                    break;
            }
        }
    }

    void DeliverSide(const Event& e, bool sideA) {
        const Ref<Collider>& self = sideA ? e.a : e.b;
        const Ref<Collider>& other = sideA ? e.b : e.a;
        const std::uint64_t selfSerial = sideA ? e.lo : e.hi;
        const std::uint64_t otherSerial = sideA ? e.hi : e.lo;
        if (!Live(self, selfSerial) || !Live(other, otherSerial)) return;
        Collider* s = self.get();
        Collider* o = other.get();
        Collision collision;
        if (e.kind == Event::CollisionEnter) {
            sideContacts.clear();
            for (int i = 0; i < e.contactCount; ++i) {
                ContactPoint cp =
                    eventContacts[static_cast<std::size_t>(e.contactBegin) + static_cast<std::size_t>(i)];
                if (!sideA) cp.normal = -cp.normal;
                cp.thisCollider = s;
                cp.otherCollider = o;
                sideContacts.push_back(cp);
            }
            collision.collider = o;
            collision.rigidbody = o->proxy->body ? o->proxy->body->rb : nullptr;
            collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
            collision.contacts = sideContacts.data();
            collision.contactCount = static_cast<int>(sideContacts.size());
        }
        GameObject* own = s->gameObject();
        GameObject* bodyObject = s->proxy->body ? s->proxy->body->rb->gameObject() : nullptr;
        CallHandlers(own, e.kind, other, &collision);
        if (bodyObject && bodyObject != own && Live(self, selfSerial))
            CallHandlers(bodyObject, e.kind, other, &collision);
    }

    void Deliver() {
        // Handlers may switch colliders off or destroy objects: every event checks that both
        // colliders are still in the world before each side is told.
        for (std::size_t i = 0; i < events.size(); ++i) {
            DeliverSide(events[i], true);
            DeliverSide(events[i], false);
        }
    }

    void Step(float dt) {
        Sync(true, dt);
        if (dt > 0) world->stepSimulation(dt, 0, dt);
        AfterStep();
        Gather();
        Deliver();
    }

    // --- queries ---

    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::UseGlobal ? settings.queriesHitTriggers
                                                       : q == QueryTriggerInteraction::Collide;
    }

    // The leaf world pose of a collider that is in the world.
    btTransform LeafPose(const ColliderProxy& c, const btCollisionObject*& owner, int& index) const {
        if (c.rep == ColliderProxy::Rep::Child && c.repBody->direct) {
            owner = c.repBody->body.get();
            index = -1;
            return owner->getWorldTransform();
        }
        if (c.rep == ColliderProxy::Rep::Child) {
            owner = c.repBody->body.get();
            auto it = std::find(c.repBody->children.begin(), c.repBody->children.end(), &c);
            index = static_cast<int>(it - c.repBody->children.begin());
            return owner->getWorldTransform() * c.repBody->compound->getChildTransform(index);
        }
        owner = c.object.get();
        index = -1;
        return owner->getWorldTransform();
    }
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetLayers(const PhysicsSettings& settings) {
    impl->settings = settings;
    impl->world->setGravity(ToBt(settings.gravity));
    // Every collider is placed again so that the pair filter sees the new matrix.
    for (ColliderProxy* c : impl->colliders) c->repDirty = true;
    for (BodyProxy* b : impl->bodies) b->structureDirty = true;
}

const PhysicsSettings& PhysicsWorld::layers() const {
    return impl->settings;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl->settings.gravity = gravity;
    impl->world->setGravity(ToBt(gravity));
}

Vector3 PhysicsWorld::gravity() const {
    return impl->settings.gravity;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::int32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    impl->Sync(false, 0);
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(layerMask, impl->HitsTriggers(triggers), length);
    impl->world->rayTest(from, to, cb);
    if (!cb.best) return false;
    hit.point = FromBt(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = FromBt(cb.normal.fuzzyZero() ? btVector3(0, 0, 0) : cb.normal.normalized());
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = cb.best->collider;
    return true;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::int32_t layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size,
                                        std::int32_t layerMask, QueryTriggerInteraction triggers) {
    if (!results || size <= 0 || radius < 0) return 0;
    impl->Sync(false, 0);
    const bool hitTriggers = impl->HitsTriggers(triggers);
    const auto mask = static_cast<std::uint32_t>(layerMask);
    impl->querySphere->setUnscaledRadius(std::max(radius, kMinExtent));
    btTransform sphereT(btQuaternion::getIdentity(), ToBt(center));
    impl->queryObject->setWorldTransform(sphereT);
    btVector3 sMin = ToBt(center) - btVector3(radius, radius, radius);
    btVector3 sMax = ToBt(center) + btVector3(radius, radius, radius);
    btCollisionObjectWrapper sphereWrap(nullptr, impl->querySphere.get(), impl->queryObject.get(), sphereT,
                                        -1, -1);
    int count = 0;
    for (ColliderProxy* c : impl->colliders) {
        if (c->rep == ColliderProxy::Rep::None || (c->layerBits & mask) == 0 || (c->trigger && !hitTriggers))
            continue;
        const btCollisionObject* owner = nullptr;
        int index = -1;
        btTransform leaf = impl->LeafPose(*c, owner, index);
        btVector3 aMin, aMax;
        c->shape->getAabb(leaf, aMin, aMax);
        if (!TestAabbAgainstAabb2(aMin, aMax, sMin, sMax)) continue;
        btCollisionObjectWrapper leafWrap(nullptr, c->shape.get(), owner, leaf, -1, index);
        btCollisionAlgorithm* algorithm =
            impl->dispatcher->findAlgorithm(&sphereWrap, &leafWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) continue;
        OverlapResult result(&sphereWrap, &leafWrap);
        result.m_closestPointDistanceThreshold = 0;
        algorithm->processCollision(&sphereWrap, &leafWrap, impl->world->getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        impl->dispatcher->freeCollisionAlgorithm(algorithm);
        if (result.touching) {
            results[count++] = c->collider;
            if (count == size) break;
        }
    }
    return count;
}

void PhysicsWorld::SyncTransforms() {
    impl->Sync(false, 0);
}

void PhysicsWorld::Step(float dt) {
    impl->Step(dt);
}

void PhysicsWorld::FixedStep(Engine& engine) {
    impl->Step(engine.time().fixedDeltaTime);
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(impl->colliders.size());
}
int PhysicsWorld::BodyCount() const {
    return static_cast<int>(impl->bodies.size());
}

void PhysicsWorld::AddCollider(Collider& c) {
    impl->AddCollider(c, this);
}
void PhysicsWorld::RemoveCollider(Collider& c) {
    impl->RemoveCollider(c);
}
void PhysicsWorld::ReleaseCollider(Collider& c) {
    impl->ReleaseCollider(c);
}
void PhysicsWorld::AddBody(Rigidbody& b) {
    impl->AddBody(b, this);
}
void PhysicsWorld::RemoveBody(Rigidbody& b) {
    impl->RemoveBody(b);
}
void PhysicsWorld::ReleaseBody(Rigidbody& b) {
    impl->ReleaseBody(b);
}

Rigidbody* PhysicsWorld::FindBody(const Collider& c) {
    for (const GameObject* g = c.gameObject(); g; g = g->Parent())
        for (const auto& comp : g->Components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && BodyInWorld(*r)) return r;
    return nullptr;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) const {
    const ColliderProxy* p = c.proxy;
    if (!p || !p->inWorld || p->rep == ColliderProxy::Rep::None) return {};
    const btCollisionObject* owner = nullptr;
    int index = -1;
    btTransform leaf = impl->LeafPose(*p, owner, index);
    btVector3 mn, mx;
    p->shape->getAabb(leaf, mn, mx);
    Bounds b;
    b.SetMinMax(FromBt(mn), FromBt(mx));
    return b;
}

bool PhysicsWorld::ColliderInWorld(const Collider& c) {
    return c.proxy && c.proxy->inWorld;
}
bool PhysicsWorld::BodyInWorld(const Rigidbody& b) {
    return b.proxy && b.proxy->inWorld;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace sg
