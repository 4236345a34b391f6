// Queries: ray casts, sphere overlaps and collider bounds, each on poses synced first.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace sg {

using namespace physics_detail;

namespace {

// Filters twice: needsCollision tests the whole Bullet object, where a body carries the combined
// layers of its children, and addSingleResult tests the single collider that was hit. A body with
// children on layers 3 and 5 passes a mask for layer 5, but its layer 3 child is still turned
// down.
struct RayCallback : btCollisionWorld::RayResultCallback {
    std::uint32_t mask;
    bool hitTriggers;
    // kInsideDistance as a fraction of this ray's length, because Bullet reports hits as
    // fractions. Hits at or before it are dropped, so a ray that starts in or on a collider does
    // not report it at distance zero.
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
        // For a compound, Bullet puts the child's index in m_triangleIndex; for a mesh the same
        // field holds a triangle number. A plain convex shape comes with no shape info, hence -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* c = Resolve(r.m_collisionObject, child);
        // Returning the unchanged fraction discards the hit and leaves the ray as long as it was.
        // Of two hits at the same fraction the first one stays.
        if (!c || !Accepts(*c) || r.m_hitFraction <= insideFraction ||
            r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Shortens the ray, so that shapes farther away than this hit no longer count.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        // A local normal is turned by the object's rotation alone, since a direction must not take
        // on the position.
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
    // Looks at the sign of the distance alone and stores no contact, so no manifold is needed.
    // Penetration is negative and exact touching is 0, so both count; a gap of 0.01 does not.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0) touching = true;
    }
};

}  // namespace

bool PhysicsWorld::Impl::HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? settings.queriesHitTriggers
                                                   : q == QueryTriggerInteraction::Collide;
}

// Gives the world pose of a collider's shape, the Bullet object that carries it and its index in
// the compound, or -1 when there is no compound in between. Callers rule out Rep::None first,
// since the last branch takes whatever is left as standalone.
btTransform PhysicsWorld::Impl::LeafPose(const ColliderProxy& c, const btCollisionObject*& owner,
                                         int& index) const {
    // Tested before the general child case: the compound still lists a direct child, but the
    // body's object carries the shape itself, without an offset.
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
    owner = &c.object;
    index = -1;
    return owner->getWorldTransform();
}

// Outside a batch each query syncs. Inside one the first query syncs and the rest reuse its poses,
// so ten ray casts cost one sync but miss transforms moved in between.
void PhysicsWorld::Impl::SyncForQuery() {
    if (queryBatches > 0 && batchSynced) return;
    Sync(false, 0);
    batchSynced = queryBatches > 0;
}

void PhysicsWorld::BeginQueryBatch() {
    // Batches nest: only the outermost Begin and End reset the flag, so an inner batch keeps the
    // poses already synced.
    if (impl->queryBatches++ == 0) impl->batchSynced = false;
}

void PhysicsWorld::EndQueryBatch() {
    // The count is tested first, so an End without a Begin cannot take it below zero.
    if (impl->queryBatches > 0 && --impl->queryBatches == 0) impl->batchSynced = false;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           std::int32_t layerMask, QueryTriggerInteraction triggers) {
    Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused too. On any false return hit is left
    // untouched.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    impl->SyncForQuery();
    // An infinite maxDistance passes the test above and is cut down here, since the ray needs a
    // finite end point.
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * length);
    RayCallback cb(layerMask, impl->HitsTriggers(triggers), length);
    impl->world->rayTest(from, to, cb);
    if (!cb.best) return false;
    // The fraction runs along the shortened ray: with length 50 and fraction 0.2 the hit is 10
    // units from the origin.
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

// Walks all colliders, from the cheapest test to the dearest: layer and trigger, then boxes, then
// Bullet's exact shape test. Results come in the order of the collider list, not by distance, and
// stop without notice once size is reached.
int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int size,
                                        std::int32_t layerMask, QueryTriggerInteraction triggers) {
    if (!results || size <= 0 || radius < 0) return 0;
    impl->SyncForQuery();
    const bool hitTriggers = impl->HitsTriggers(triggers);
    const auto mask = static_cast<std::uint32_t>(layerMask);
    // The shape is kept at kMinExtent or more, so a radius of 0 still works as a point query,
    // while the box below uses the radius as given.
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
        btCollisionObjectWrapper leafWrap(nullptr, c->shape, owner, leaf, -1, index);
        // Asks Bullet for the algorithm that fits this pair of shapes, outside its normal pair
        // cache. It lives in the dispatcher's memory, so it is destroyed by hand and then given
        // back rather than deleted.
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
// Starts no sync: the box comes from the pose Bullet already holds. A collider outside the world,
// or one with no shape placed in it, gives default Bounds.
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

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
Transform* RaycastHit::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace sg
