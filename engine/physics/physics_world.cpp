#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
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

// --- the broadphase ---

namespace physics_detail {

namespace {

btDbvtNode* NewNode() {
    return new (btAlignedAlloc(sizeof(btDbvtNode), 16)) btDbvtNode();
}

int ChildIndex(const btDbvtNode* parent, const btDbvtNode* child) {
    return parent->childs[1] == child ? 1 : 0;
}

}  // namespace

Broadphase::~Broadphase() {
    // Nodes in the tree are the tree's to free; these are out of it.
    for (btDbvtProxy* p : kept) {
        btAlignedFree(p->leaf);
        btAlignedFree(p);
    }
    for (btDbvtNode* n : branches) btAlignedFree(n);
}

void Broadphase::Link(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[0];
    ++tree.m_leaves;
    if (!tree.m_root) {
        tree.m_root = leaf;
        leaf->parent = nullptr;
        return;
    }
    // Down to the leaf nearest the new one, which the two then share a branch under.
    btDbvtNode* at = tree.m_root;
    while (at->isinternal())
        at = at->childs[Select(leaf->volume, at->childs[0]->volume, at->childs[1]->volume)];
    btDbvtNode* branch = NewNodeOrKept();
    btDbvtNode* up = at->parent;
    branch->parent = up;
    branch->childs[0] = at;
    branch->childs[1] = leaf;
    Merge(at->volume, leaf->volume, branch->volume);
    at->parent = branch;
    leaf->parent = branch;
    if (!up) {
        tree.m_root = branch;
        return;
    }
    up->childs[ChildIndex(up, at)] = branch;
    // The volumes above grow until one already holds the new leaf.
    for (btDbvtNode* n = up; n && !n->volume.Contain(leaf->volume); n = n->parent)
        Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
}

void Broadphase::Unlink(btDbvtNode* leaf) {
    btDbvt& tree = m_sets[0];
    --tree.m_leaves;
    if (leaf == tree.m_root) {
        tree.m_root = nullptr;
        return;
    }
    // The sibling takes its branch's place; the branch is kept.
    btDbvtNode* branch = leaf->parent;
    btDbvtNode* sibling = branch->childs[1 - ChildIndex(branch, leaf)];
    btDbvtNode* up = branch->parent;
    sibling->parent = up;
    leaf->parent = nullptr;
    branches.push_back(branch);
    if (!up) {
        tree.m_root = sibling;
        return;
    }
    up->childs[ChildIndex(up, branch)] = sibling;
    // The volumes above shrink until one stays as it was.
    for (btDbvtNode* n = up; n; n = n->parent) {
        const btDbvtVolume before = n->volume;
        Merge(n->childs[0]->volume, n->childs[1]->volume, n->volume);
        if (!NotEqual(before, n->volume)) break;
    }
}

btDbvtNode* Broadphase::NewNodeOrKept() {
    if (branches.empty()) return NewNode();
    btDbvtNode* n = branches.back();
    branches.pop_back();
    return n;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    ++inUse;
    if (kept.empty())
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    btDbvtProxy* p = kept.back();
    kept.pop_back();
    p->m_clientObject = userPtr;
    p->m_collisionFilterGroup = collisionFilterGroup;
    p->m_collisionFilterMask = collisionFilterMask;
    p->m_uniqueId = ++m_gid;
    p->leaf->volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    Link(p->leaf);
    // Into the current stage, as a new proxy goes; the forced update then collects its pairs
    // (moving a leaf within the tree keeps its nodes).
    p->stage = m_stageCurrent;
    p->links[0] = nullptr;
    p->links[1] = m_stageRoots[m_stageCurrent];
    if (p->links[1]) p->links[1]->links[0] = p;
    m_stageRoots[m_stageCurrent] = p;
    setAabbForceUpdate(p, aabbMin, aabbMax, dispatcher);
    return p;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    auto* p = static_cast<btDbvtProxy*>(proxy);
    --inUse;
    // A proxy of the fixed set (an object left unmoved, which the world's steps do not make)
    // goes as the tree would have it.
    if (p->stage == STAGECOUNT) {
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
        return;
    }
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        m_stageRoots[p->stage] = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    p->links[0] = p->links[1] = nullptr;
    m_paircache->removeOverlappingPairsContainingProxy(p, dispatcher);
    Unlink(p->leaf);
    p->m_clientObject = nullptr;
    p->stage = -1;
    m_needcleanup = true;
    kept.push_back(p);
}

void Broadphase::Reserve(int count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    kept.reserve(n);
    branches.reserve(n);
    while (inUse + static_cast<int>(kept.size()) < count) {
        auto* p = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
            btDbvtProxy(btVector3(0, 0, 0), btVector3(0, 0, 0), nullptr, 0, 0);
        p->leaf = NewNode();
        p->leaf->data = p;
        p->stage = -1;
        kept.push_back(p);
        branches.push_back(NewNode());
    }
}

void DynamicsWorld::Reserve(int objects, int manifolds) {
    getCollisionObjectArray().reserve(objects);
    m_nonStaticRigidBodies.reserve(objects);
    // The island manager keeps its list of the step's contacts to itself and grows it to the
    // busiest step so far. It is shown that many contacts once, between two stand-in bodies in a
    // world of their own, and then none (its islands are found afresh at every step).
    struct Listing : btCollisionDispatcher {
        using btCollisionDispatcher::btCollisionDispatcher;
        btPersistentManifold* one = nullptr;
        int count = 0;
        int getNumManifolds() const override { return count; }
        btPersistentManifold* getManifoldByIndexInternal(int) override { return one; }
    };
    btCollisionObject a, b;
    a.setCollisionFlags(0);  // dynamic: the pair needs a response
    btPersistentManifold manifold(&a, &b, 0, 0, 0);
    Listing listing(getDispatcher()
                        ? static_cast<btCollisionDispatcher*>(getDispatcher())->getCollisionConfiguration()
                        : nullptr);
    listing.one = &manifold;
    listing.count = manifolds;
    btCollisionWorld standIn(&listing, getBroadphase(), listing.getCollisionConfiguration());
    btSimulationIslandManager& islands = *getSimulationIslandManager();
    islands.getUnionFind().reset(0);
    islands.buildIslands(&listing, &standIn);
    listing.count = 0;
    islands.buildIslands(&listing, &standIn);
}

}  // namespace physics_detail

// --- the world ---

PhysicsWorld::Impl::Impl() {
    // Room for a busy level's colliders from the start: enabling a pooled object mid-play
    // allocates nothing.
    colliders.reserve(1024);
    attached.reserve(1024);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    // Room for the pairs and contacts of a busy level from the start.
    dispatcher = std::make_unique<Dispatcher>(config.get(), 1024);
    pairCache = std::make_unique<PairCache>(1024);
    broadphase = std::make_unique<Broadphase>(pairCache.get());
    solver = std::make_unique<ConstraintSolver>();
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world->setGravity(ToBt(settings.gravity));
    // Each island of touching bodies is solved on its own (they share nothing, so the results
    // are those of solving them together), without the batch lists Bullet grows per step.
    world->getSolverInfo().m_minimumSolverBatchSize = 1;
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
    // The colliders outlive the world with proxies that are in no world.
    for (ColliderProxy* c : attached) {
        RemoveRep(*c);
        c->inWorld = false;
        c->body = nullptr;
        c->owner = nullptr;
        c->collider->world = nullptr;
    }
    for (auto& b : ownedBodies) {
        if (b->added) world->removeRigidBody(b->body.get());
        b->rb->world = nullptr;
        b->rb->proxy = nullptr;
    }
    attached.clear();
    ownedBodies.clear();
}

// --- membership ---

void PhysicsWorld::Impl::Attach(Collider& c, PhysicsWorld* owner) {
    c.world = owner;
    attached.push_back(c.proxy);
    ++attachSerial;
}

void PhysicsWorld::Impl::MakeBody(Rigidbody& r, PhysicsWorld* owner) {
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
    p->body->setCollisionFlags(p->body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    p->owner = p.get();
    r.proxy = p.get();
    r.world = owner;
    ownedBodies.push_back(std::move(p));
}

void PhysicsWorld::Impl::Prepare(Engine& engine, PhysicsWorld* owner) {
    if (preparedSerial == attachSerial) return;
    engine.FindObjectsOfType<Collider>(foundColliders, true);
    engine.FindObjectsOfType<Rigidbody>(foundBodies, true);
    for (Collider* c : foundColliders)
        if (!c->world) Attach(*c, owner);
    for (Rigidbody* r : foundBodies)
        if (!r->proxy) MakeBody(*r, owner);
    // At most one Bullet object per collider (a collision object of its own) and per body.
    const int objects = static_cast<int>(attached.size() + ownedBodies.size());
    colliders.reserve(attached.size());
    bodies.reserve(ownedBodies.size());
    broadphase->Reserve(objects);
    world->Reserve(objects, 8 * objects);
    // A body touches a few others at up to four points each.
    solver->Reserve(objects + 1, 16 * objects);
    foundColliders.clear();
    foundBodies.clear();
    preparedSerial = attachSerial;
}

void PhysicsWorld::Impl::AddCollider(Collider& c, PhysicsWorld* owner) {
    if (!c.world) Attach(c, owner);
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
    RemoveCollider(c);
    attached.erase(std::find(attached.begin(), attached.end(), c.proxy));
    c.world = nullptr;
}

void PhysicsWorld::Impl::AddBody(Rigidbody& r, PhysicsWorld* owner) {
    if (!r.proxy) MakeBody(r, owner);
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
    b.compound->addChildShape(local, c.shape);
    b.children.push_back(&c);
    b.structureDirty = true;
}

void PhysicsWorld::Impl::RemoveRep(ColliderProxy& c) {
    if (c.rep == ColliderProxy::Rep::Standalone) {
        world->removeCollisionObject(&c.object);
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
    impl->Prepare(engine, this);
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
            if (auto* r = ComponentAs<Rigidbody>(comp.get()); r && BodyInWorld(*r)) return r;
    return nullptr;
}

bool PhysicsWorld::ColliderInWorld(const Collider& c) {
    return c.proxy && c.proxy->inWorld;
}
bool PhysicsWorld::BodyInWorld(const Rigidbody& b) {
    return b.proxy && b.proxy->inWorld;
}

}  // namespace sg
