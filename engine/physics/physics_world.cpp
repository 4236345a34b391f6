#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace sg {

using namespace physics_detail;

namespace {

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

}  // namespace

PhysicsWorld::Impl::Impl() {
    // Room for a busy level's colliders from the start: enabling a pooled object mid-play
    // allocates nothing.
    colliders.reserve(1024);
    ownedColliders.reserve(1024);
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

PhysicsWorld::Impl::~Impl() {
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

void PhysicsWorld::Impl::AddCollider(Collider& c, PhysicsWorld* owner) {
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

void PhysicsWorld::Impl::RemoveCollider(Collider& c) {
    ColliderProxy* p = c.proxy;
    if (!p || !p->inWorld) return;
    RemoveRep(*p);
    p->inWorld = false;
    p->body = nullptr;
    colliders.erase(std::find(colliders.begin(), colliders.end(), p));
    // Its contacts end here, without exit events.
    previous.erase(
        std::remove_if(previous.begin(), previous.end(), [p](const Pair& q) { return q.a == p || q.b == p; }),
        previous.end());
}

void PhysicsWorld::Impl::ReleaseCollider(Collider& c) {
    if (!c.proxy) return;
    RemoveCollider(c);
    ColliderProxy* p = c.proxy;
    ownedColliders.erase(std::find_if(ownedColliders.begin(), ownedColliders.end(),
                                      [p](const auto& o) { return o.get() == p; }));
    c.proxy = nullptr;
    c.world = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& r, PhysicsWorld* owner) {
    if (!r.proxy) {
        auto p = std::make_unique<BodyProxy>();
        p->rb = &r;
        p->compound = std::make_unique<btCompoundShape>(false, 0);
        p->placeholder = std::make_unique<btEmptyShape>();
        p->compound->addChildShape(btTransform::getIdentity(), p->placeholder.get());
        p->placeholderIn = true;
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, p->compound.get(), btVector3(0, 0, 0));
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

void PhysicsWorld::Impl::RemoveBody(Rigidbody& r) {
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

void PhysicsWorld::Impl::ReleaseBody(Rigidbody& r) {
    if (!r.proxy) return;
    RemoveBody(r);
    BodyProxy* p = r.proxy;
    ownedBodies.erase(
        std::find_if(ownedBodies.begin(), ownedBodies.end(), [p](const auto& o) { return o.get() == p; }));
    r.proxy = nullptr;
    r.world = nullptr;
}

BodyProxy* PhysicsWorld::Impl::BodyFor(const Collider& c) {
    Rigidbody* r = PhysicsWorld::FindBody(c);
    return r ? r->proxy : nullptr;
}

void PhysicsWorld::Impl::AddChild(BodyProxy& b, ColliderProxy& c, const btTransform& local) {
    if (b.placeholderIn) {
        b.compound->removeChildShapeByIndex(0);
        b.placeholderIn = false;
    }
    b.compound->addChildShape(local, c.shape.get());
    b.children.push_back(&c);
    b.structureDirty = true;
}

void PhysicsWorld::Impl::RemoveRep(ColliderProxy& c) {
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

void PhysicsWorld::Impl::Step(float dt) {
    batchSynced = false;
    Sync(true, dt);
    if (dt > 0) world->stepSimulation(dt, 0, dt);
    AfterStep();
    Gather();
    Deliver();
}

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

bool PhysicsWorld::ColliderInWorld(const Collider& c) {
    return c.proxy && c.proxy->inWorld;
}
bool PhysicsWorld::BodyInWorld(const Rigidbody& b) {
    return b.proxy && b.proxy->inWorld;
}

}  // namespace sg
