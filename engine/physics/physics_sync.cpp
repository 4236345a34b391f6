// The world's sync: every collider's shape, layer and pose from its transform, bodies configured
// and posed before a step, and dynamic bodies' poses and velocities written back after it.
#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace sg {

using namespace physics_detail;

namespace {

// Exact on purpose: PoseBody compares against values it or AfterStep stored, so even the smallest
// write by game code counts as a change.
bool Same(Vector3 a, Vector3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// Compared part by part, so q and -q count as different although they are the same rotation; that
// only costs a needless re-pose.
bool Same(Quaternion a, Quaternion b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
btTransform Pose(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// Two body-local poses that differ only by rounding (the same hierarchy composed along two
// paths): a child that did not move relative to its body.
bool Near(const btTransform& a, const btTransform& b) {
    // Lengths are compared squared, against eps squared, which saves the square roots.
    constexpr btScalar eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

// Mirrored axes lose their sign and flat ones are raised to kMinExtent, so no shape gets a zero or
// negative size: (-2, 0, 3) becomes (2, kMinExtent, 3).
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
        // p is in the space of t here; scaling, rotating and then translating takes it to the
        // parent's space. A centre (1, 0, 0) under scale 2 and position (5, 0, 0) becomes (7, 0,
        // 0), which the parent then transforms in turn.
        p = t->localPosition() + lr * Vector3::Scale(ls, p);
        r = lr * r;
        // Scales multiply per axis without regard to the rotations between them, so the result is
        // approximate when a rotated child sits under an unevenly scaled parent.
        s = Vector3::Scale(ls, s);
    }
    scale = s;
    // A product of many rotations drifts from unit length, and Bullet's basis is built from this
    // one.
    return Pose(p, r.normalized());
}

}  // namespace

// The margin is a tenth of the smallest half extent, at most 0.04: half extents (1, 0.1, 1) give
// 0.01, (1, 1, 1) give 0.04. Bullet takes a box's margin out of its inner size, so the outer size
// stays the same while thin boxes avoid a margin thicker than themselves.
void PhysicsWorld::Impl::FitBoxMargin(btBoxShape& box, const btVector3& worldHalf) {
    btScalar m = std::min<btScalar>(0.04f, 0.1f * worldHalf[worldHalf.minAxis()]);
    box.setMargin(m);
}

// Destroys the old shape and builds the new one, so the caller must first take the collider out of
// the Bullet world with RemoveRep. A mesh without usable data leaves shape null; desc is stored
// even so, which keeps UpdateCollider from trying again at every sync.
void PhysicsWorld::Impl::BuildShape(ColliderProxy& c, const ColliderShape& d, const btVector3& s) {
    c.shape = nullptr;
    c.primitive.emplace<std::monostate>();
    // Outermost first: the scaled wrapper points to the mesh shape, which points to the vertex
    // array.
    c.meshOwned.reset();
    c.meshShape.reset();
    c.meshArray.reset();
    c.desc = d;
    c.hasDesc = true;
    c.scale = s;
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            // Half extents before scaling; the scale goes in through setLocalScaling so that
            // ApplyScale can change it later without a new shape.
            btVector3 half(std::max(std::fabs(d.size.x) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.y) * 0.5f, kMinExtent),
                           std::max(std::fabs(d.size.z) * 0.5f, kMinExtent));
            auto& box = c.primitive.emplace<btBoxShape>(half);
            box.setLocalScaling(s);
            FitBoxMargin(box, half * s);
            c.shape = &box;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            auto& sphere = c.primitive.emplace<btSphereShape>(std::max(d.radius, kMinExtent));
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 under scale (1,
            // 3, 2) becomes 1.5.
            btScalar m = s[s.maxAxis()];
            sphere.setLocalScaling(btVector3(m, m, m));
            c.shape = &sphere;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            // The direction picks x, y or z as 0, 1 or 2. The scale is worked into the radius and
            // length here, the radius taking the larger of the two axes across the capsule.
            int axis = std::clamp(d.direction, 0, 2);
            btScalar radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            btScalar r = std::max(d.radius * radial, kMinExtent);
            // The collider's height includes both caps, while Bullet wants the part between them.
            // Radius 0.5 and height 2 along y under scale (1, 2, 1) give 4 - 1 = 3; a height below
            // two radii gives 0, which is a sphere.
            btScalar cylinder = std::max<btScalar>(0, d.height * s[axis] - 2 * r);
            if (axis == 0)
                c.shape = &c.primitive.emplace<btCapsuleShapeX>(r, cylinder);
            else if (axis == 1)
                c.shape = &c.primitive.emplace<btCapsuleShape>(r, cylinder);
            else
                c.shape = &c.primitive.emplace<btCapsuleShapeZ>(r, cylinder);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!d.vertices || d.vertices->empty()) break;
            if (d.convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounds, which are then computed once after the last
                // point.
                for (const Vector3& v : *d.vertices) hull->addPoint(ToBt(v), false);
                hull->recalcLocalAabb();
                hull->setLocalScaling(s);
                hull->setMargin(kHullMargin);
                c.meshOwned = std::move(hull);
            } else {
                if (!d.indices || d.indices->size() < 3) break;
                // Bullet's vertex array keeps pointers, not data, so these copies must stay alive
                // and unresized as long as meshArray is in use.
                c.meshIndices.assign(d.indices->begin(), d.indices->end());
                c.meshVertices.clear();
                c.meshVertices.reserve(d.vertices->size() * 3);
                for (const Vector3& v : *d.vertices) {
                    c.meshVertices.push_back(v.x);
                    c.meshVertices.push_back(v.y);
                    c.meshVertices.push_back(v.z);
                }
                // The division drops an incomplete last triangle: 7 indices make 2 triangles.
                c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(),
                    static_cast<int>(3 * sizeof(int)), static_cast<int>(d.vertices->size()),
                    c.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
                c.meshShape = std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true, true);
                // The scale sits in a wrapper, so a new scale leaves the bounding volume tree of
                // the mesh shape as it is.
                c.meshOwned = std::make_unique<btScaledBvhTriangleMeshShape>(c.meshShape.get(), s);
            }
            c.shape = c.meshOwned.get();
            break;
        }
    }
    // ProxyOf and ChildPairAllowed cast this pointer straight back to ColliderProxy, so it must be
    // exactly that type and not the WorldObject base that the collision object carries.
    if (c.shape) c.shape->setUserPointer(&c);
}

// Changes the existing shape in place, so whatever points to it stays valid. The new scale must
// already be in c.scale and the shape must not be null.
void PhysicsWorld::Impl::ApplyScale(ColliderProxy& c) {
    const btVector3& s = c.scale;
    switch (c.desc.kind) {
        case ColliderShape::Kind::Box: {
            auto* box = static_cast<btBoxShape*>(c.shape);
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
        // BuildShape worked the scale into the radius and length, so there is no scaling to set.
        case ColliderShape::Kind::Capsule:
            break;
    }
}

// Brings one proxy up to date with its collider. A new shape means leaving the world and being
// placed again, a new scale alone is applied in place where the shape allows it, and a new pose is
// only recorded in worldPose for PoseBody and PoseCollider to apply.
void PhysicsWorld::Impl::UpdateCollider(ColliderProxy& c) {
    Collider& col = *c.collider;
    // The layer is used as a shift count and an array index, so it must stay within 0 to 31.
    int layer = std::clamp(col.gameObject()->layer, 0, PhysicsSettings::kLayerCount - 1);
    bool trigger = col.isTrigger;
    ColliderShape d = col.Shape();
    const Transform* t = col.transform();
    const std::uint64_t change = t->worldChangeCount();
    // Still since the last sync (most of a level: the tree's parts): nothing to rebuild or re-pose.
    if (c.hasDesc && !c.repDirty && c.seenTransform == t && c.seenChange == change && d.SameAs(c.desc) &&
        Same(d.center, c.desc.center) && layer == c.layer && trigger == c.appliedTrigger)
        return;
    c.seenTransform = t;
    c.seenChange = change;
    c.worldPoseFresh = true;
    Vector3 lossy;
    c.worldPose = ColliderWorldPose(t, d.center, lossy);
    btVector3 s = AbsScale(lossy);
    bool shapeChanged = !c.hasDesc || !d.SameAs(c.desc);
    bool scaleChanged = s != c.scale;
    if (shapeChanged || (scaleChanged && !Rescalable(d.kind))) {
        // Must come before BuildShape, which frees the shape that the collision object or compound
        // still points to.
        RemoveRep(c);
        BuildShape(c, d, s);
        c.repDirty = true;
    } else if (scaleChanged) {
        c.scale = s;
        if (c.shape) ApplyScale(c);
        if (c.rep == ColliderProxy::Rep::Child) {
            c.repBody->compound->recalculateLocalAabb();
            // ConfigureBody never applies a mass below 1e-6, so -1 always differs and forces the
            // mass properties to be computed again.
            c.repBody->appliedMass = -1;  // inertia follows the new size
            c.repBody->aabbDirty = true;
        }
        // Makes a standalone collider go through PoseCollider even if it did not move, which
        // refreshes its bounds in the broadphase.
        c.hasPose = false;
    }
    // A centre moves the pose and not the shape, so it is stored without a rebuild; DirectFits
    // reads it just below.
    c.desc.center = d.center;
    // A body's own collider that got a centre needs the compound again.
    if (c.rep == ColliderProxy::Rep::Child && c.repBody->direct && !DirectFits(*c.repBody, c))
        c.repBody->structureDirty = true;
    if (layer != c.layer || trigger != c.appliedTrigger) c.repDirty = true;
    if (c.repDirty) Place(c, layer, trigger);
}

// Chooses how the collider enters Bullet: a solid collider of a body becomes a child of its
// compound, the others get a collision object of their own.
void PhysicsWorld::Impl::Place(ColliderProxy& c, int layer, bool trigger) {
    RemoveRep(c);
    c.repDirty = false;
    c.layer = layer;
    c.appliedTrigger = trigger;
    c.layerBits = 1u << layer;
    // A copy of the matrix row, which is why SetLayers marks the colliders dirty to have them
    // placed again.
    c.collidesWith = settings.collisionMasks[static_cast<std::size_t>(layer)];
    c.trigger = trigger;
    c.dynamic = false;
    c.owner = c.body;
    // Nothing goes into the world without a shape, but the layer and trigger flag are recorded
    // above, so the next sync sees no change.
    if (!c.shape) return;
    bool meshOnly = c.desc.kind == ColliderShape::Kind::Mesh && !c.desc.convex;
    // Triggers stay out of the compound because the no-response flag belongs to a whole collision
    // object, and triangle meshes because Bullet does not support them on moving dynamic bodies.
    if (c.body && !trigger && !meshOnly) {
        const Transform* bt = c.body->rb->transform();
        // The pose relative to the body: with the body at (10, 0, 0) and the collider at (12, 1,
        // 0), both unrotated, it is (2, 1, 0).
        btTransform local = Pose(bt->position(), bt->rotation()).inverse() * c.worldPose;
        AddChild(*c.body, c, local);
        c.rep = ColliderProxy::Rep::Child;
        c.repBody = c.body;
        c.pose = local;
        c.hasPose = true;
        return;
    }
    c.object.setCollisionShape(c.shape);
    // The callback flag makes Bullet call CombineMaterials for new contacts. An object that
    // follows a body is kinematic rather than static because it moves.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                (c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    c.object.setCollisionFlags(flags);
    btTransform pose = StandalonePose(c);
    c.object.setWorldTransform(pose);
    c.object.setInterpolationWorldTransform(pose);
    // Bullet's own group masks let everything through; the filter callback set on the pair cache
    // decides by layer.
    world->addCollisionObject(&c.object, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    c.rep = ColliderProxy::Rep::Standalone;
    c.pose = pose;
    c.hasPose = true;
}

// Follows the Bullet body and not its transform, since the two differ while a requested move is
// pending: with the transform at x = 0, the body already at 2 and the collider at 1, the result is
// 3.
btTransform PhysicsWorld::Impl::StandalonePose(const ColliderProxy& c) const {
    const btTransform& w = c.worldPose;
    if (!c.body) return w;
    const Transform* bt = c.body->rb->transform();
    btTransform local = Pose(bt->position(), bt->rotation()).inverse() * w;
    return c.body->body->getWorldTransform() * local;
}

// Same transform and no centre offset mean an identity pose in the body, so the shape can stand in
// for the compound.
bool PhysicsWorld::Impl::DirectFits(const BodyProxy& b, const ColliderProxy& c) {
    return c.collider->transform() == b.rb->transform() && Same(c.desc.center, Vector3());
}

// Applies the Rigidbody's settings and the current set of children to the Bullet body. Sync runs
// it after the colliders were placed and before PoseBody, which relies on the mass set here.
void PhysicsWorld::Impl::ConfigureBody(BodyProxy& b) {
    Rigidbody& r = *b.rb;
    btRigidBody& body = *b.body;
    bool readd = b.structureDirty || !b.added;
    if (!b.configured || r.isKinematic != b.appliedKinematic) {
        b.configured = true;
        b.appliedKinematic = r.isKinematic;
        int flags = body.getCollisionFlags();
        // Bullet marks a body given zero mass as static, so a body turning dynamic has to lose
        // that flag along with the kinematic one.
        if (r.isKinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        body.setCollisionFlags(flags);
        // Kinematic bodies never sleep; dynamic ones may.
        body.forceActivationState(r.isKinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        b.appliedMass = -1;
        // Makes PoseBody take the pose from the transform again.
        b.hasWritten = false;
        readd = true;
    }
    bool direct = b.direct;
    if (b.structureDirty) {
        b.compound->recalculateLocalAabb();
        direct = b.children.size() == 1 && DirectFits(b, *b.children.front());
        // The body carries the union of its children's layers, as layers 3 and 5 give 8 | 32 = 40.
        // ChildPairAllowed later tests the single children of a compound.
        b.layerBits = 0;
        b.collidesWith = 0;
        for (const ColliderProxy* c : b.children) {
            b.layerBits |= c->layerBits;
            b.collidesWith |= c->collidesWith;
        }
        b.appliedMass = -1;
    }
    // Bullet treats zero mass as immovable, so a dynamic body keeps at least a tiny one.
    float mass = std::max(r.mass, 1e-6f);
    int cons = static_cast<int>(r.constraints);
    // Taken before the applied values are updated below, or the change would be lost.
    const bool wake = mass != b.appliedMass || cons != b.appliedConstraints;
    if (mass != b.appliedMass) {
        btVector3 inertia(0, 0, 0);
        if (r.isKinematic) {
            body.setMassProps(0, inertia);
        } else {
            // Uses the new choice of shape, which b.direct does not hold yet. Without children the
            // inertia stays zero, which Bullet takes as a body that torque cannot turn.
            btCollisionShape* shape = direct ? b.children.front()->shape : b.compound.get();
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
        // Removing the body drops its cached pairs, whose collision algorithms were chosen for the
        // old shape; adding it back finds them afresh.
        if (b.added) world->removeRigidBody(&body);
        b.direct = direct;
        body.setCollisionShape(direct ? b.children.front()->shape
                                      : static_cast<btCollisionShape*>(b.compound.get()));
        world->addRigidBody(&body, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
        b.added = true;
    }
    // A kinematic body stays exempt from sleep, because Bullet does not let this call replace
    // DISABLE_DEACTIVATION.
    if (readd || wake) body.activate(true);
    b.structureDirty = false;
}

// Moves the Bullet body and its children to where the transforms are. With forStep it also hands
// over the requested move, velocities and forces; without it these stay pending for the next step.
void PhysicsWorld::Impl::PoseBody(BodyProxy& b, bool forStep, float dt) {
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
        // With both transforms equal, Bullet sees no motion and derives no velocity from the
        // teleport.
        body.setInterpolationWorldTransform(pose);
        b.writtenPosition = p;
        b.writtenRotation = q;
        b.hasWritten = true;
        changed = true;
    }
    if (forStep && (r.hasMovePosition || r.hasMoveRotation)) {
        btTransform target =
            Pose(r.hasMovePosition ? r.movePosition : p, r.hasMoveRotation ? r.moveRotation : q);
        // For a kinematic body the interpolation transform stays behind, and Bullet divides the
        // difference by the step: 0.1 units in 0.02 s is a velocity of 5.
        body.setWorldTransform(target);
        // A kinematic body gets the velocity of the move from its previous pose.
        if (!r.isKinematic) {
            body.setInterpolationWorldTransform(target);
            // A kinematic body keeps its request, which tells AfterStep to write the target to the
            // transform.
            r.hasMovePosition = r.hasMoveRotation = false;
        }
        changed = true;
    }
    // Taken from the transform and not the move target, because the children's world poses were
    // read from the transforms too. With the body at 0, its target at 2 and a child at 1, the
    // offset must stay 1.
    btTransform inverse = Pose(p, q).inverse();
    bool childChanged = false;
    for (std::size_t i = 0; !b.direct && i < b.children.size(); ++i) {
        ColliderProxy& c = *b.children[i];
        btTransform local = inverse * c.worldPose;
        if (!c.hasPose || !Near(local, c.pose)) {
            // The index holds for both lists because AddChild and RemoveRep keep them in the same
            // order. Passing false leaves the bounds to the single recalculation after the loop.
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
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // 10.4 at drag 2 and dt 0.02 becomes 10. Bullet's own damping is set to zero in MakeBody.
    Vector3 v = r.linearVelocity * (1.0f / (1.0f + std::max(r.drag, 0.0f) * dt));
    Vector3 w = r.spin * (1.0f / (1.0f + std::max(r.angularDrag, 0.0f) * dt)) + r.angularAcceleration * dt;
    v = r.FrozenLinear(v);
    w = r.FrozenAngular(w);
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
    // Set per body at each step, since MakeBody opts bodies out of the world's gravity; a changed
    // setting thus takes effect at the next step.
    body.setGravity(r.useGravity ? ToBt(settings.gravity) : btVector3(0, 0, 0));
    body.applyCentralForce(ToBt(r.force));
    body.applyTorque(ToBt(r.torque));
    // An impulse changes the angular velocity at once, so it must follow setAngularVelocity, which
    // would overwrite it.
    body.applyTorqueImpulse(ToBt(r.torqueImpulse));
    // What was gathered counts for one step only.
    r.force = r.torque = r.torqueImpulse = r.angularAcceleration = Vector3();
    b.velocityBefore = ToBt(v);
    // Read after any teleport or move, so that frozen axes hold the new place and not the one
    // before it.
    b.originBefore = body.getWorldTransform().getOrigin();
    b.rotationBefore = body.getWorldTransform().getRotation();
}

// Poses colliders with a collision object of their own; children were handled by PoseBody. One
// that belongs to a body is checked at every sync, as the body can move without the collider's
// transform changing.
void PhysicsWorld::Impl::PoseCollider(ColliderProxy& c) {
    if (c.rep != ColliderProxy::Rep::Standalone) return;
    // Without a body the pose is the transform's: nothing to do while that did not change.
    if (!c.body && c.hasPose && !c.worldPoseFresh) return;
    c.worldPoseFresh = false;
    btTransform pose = StandalonePose(c);
    if (c.hasPose && pose == c.pose) return;
    c.object.setWorldTransform(pose);
    c.object.setInterpolationWorldTransform(pose);
    world->updateSingleAabb(&c.object);
    c.pose = pose;
    c.hasPose = true;
}

// The order matters: colliders first, as placing them changes their bodies' children, then the
// configuration of bodies, then their poses, and last the standalone colliders, which read those
// poses.
void PhysicsWorld::Impl::Sync(bool forStep, float dt) {
    // Which body each collider belongs to: looked up again when bodies came or went, or
    // when the collider's parent changed.
    for (ColliderProxy* c : colliders) {
        const void* parent = c->collider->transform()->parent();
        if (attachAll || parent != c->parentSeen) {
            c->parentSeen = parent;
            BodyProxy* b = BodyFor(*c->collider);
            if (b != c->body) {
                // Leaves the old body's compound before the new body is recorded; UpdateCollider
                // then places the collider under the new one.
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

// Writes the results of the step back to the transforms and Rigidbodies and remembers them, so
// that the next PoseBody can tell them from changes made by game code.
void PhysicsWorld::Impl::AfterStep() {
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
                // Read back from the transform, because converting through its parents can round
                // the value; storing Bullet's own pose could look like a move by code and wake the
                // body.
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
        // Bullet gets the corrected pose as well, or drift along frozen axes would carry over into
        // the next step.
        body.setWorldTransform(pose);
        body.setInterpolationWorldTransform(pose);
        t->SetPosition(FromBt(pose.getOrigin()));
        t->SetRotation(FromBt(pose.getRotation()));
        b->writtenPosition = t->position();
        b->writtenRotation = t->rotation();
        r.linearVelocity = r.FrozenLinear(FromBt(body.getLinearVelocity()));
        r.spin = r.FrozenAngular(FromBt(body.getAngularVelocity()));
        // Stored after the frozen axes were cleared, to match exactly what the Rigidbody holds;
        // otherwise PoseBody would see a difference and keep the body from sleeping.
        b->readVelocity = r.linearVelocity;
        b->readSpin = r.spin;
        b->readGravity = r.useGravity;
    }
}

}  // namespace sg
