// Contacts and events: the step's contacts gathered by collider pair, compared with the previous
// step's, and delivered as trigger exits, trigger enters and collision enters in a stable order.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/physics_impl.h"
#include "engine/physics/rigidbody.h"

namespace sg {

using namespace physics_detail;

namespace {

// Orders pairs by lower serial, then by higher one. The sort of contacts, the binary search in
// WasInContact and the merge over `previous` all depend on this same order.
bool KeyLess(std::uint64_t lo0, std::uint64_t hi0, std::uint64_t lo1, std::uint64_t hi1) {
    return lo0 != lo1 ? lo0 < lo1 : hi0 < hi1;
}

}  // namespace

// Zero for a collider without a body. A dynamic body reports the velocity saved in
// `velocityBefore`, since the solver has already altered its current one by the time contacts are
// gathered.
Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderProxy& c) {
    if (!c.body) return {};
    if (c.body->rb->isKinematic) return FromBt(c.body->body->getLinearVelocity());
    return FromBt(c.body->velocityBefore);
}

// Binary search, so `previous` must be sorted by KeyLess. Gather keeps it so by filling `current`
// from sorted contacts and swapping the two only after its last look-up.
bool PhysicsWorld::Impl::WasInContact(std::uint64_t lo, std::uint64_t hi) const {
    auto it = std::lower_bound(previous.begin(), previous.end(), Pair{lo, hi, nullptr, nullptr, false},
                               [](const Pair& x, const Pair& y) { return KeyLess(x.lo, x.hi, y.lo, y.hi); });
    return it != previous.end() && it->lo == lo && it->hi == hi;
}

// Turns Bullet's manifolds into events: contact points go to `raw`, are sorted so that each pair
// forms one run, and each run becomes at most one entry of `current`. Comparing that with
// `previous` gives the enters and exits.
void PhysicsWorld::Impl::Gather() {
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
            // Resolved per point, not per manifold: the two sides may be compounds, whose points
            // can belong to different child colliders.
            ColliderProxy* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderProxy* c1 = Resolve(m->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1 || !c0->inWorld || !c1->inWorld) continue;
            // Dropping distant points is what ends a contact: a pair left with none never reaches
            // `current`.
            if (pt.getDistance() > kStayDistance) continue;
            btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            bool trigger = c0->trigger || c1->trigger;
            // The normal on B points from B toward A.
            if (c0->serial < c1->serial)
                raw.push_back({c0->serial, c1->serial, c0, c1, point, pt.m_normalWorldOnB, pt.getDistance(),
                               seq++, trigger});
            else
                raw.push_back({c1->serial, c0->serial, c1, c0, point, -pt.m_normalWorldOnB, pt.getDistance(),
                               seq++, trigger});
        }
    }
    // `seq` breaks ties because std::sort is not stable; it keeps a pair's points in the order
    // they were read.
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
        // Entering can be stricter than staying. A trigger pair 0.01 apart passes the 0.02 stay
        // limit but not the enter limit of 0, so it is kept if it was in contact before and
        // otherwise ignored until it overlaps.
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
                    // An index rather than a pointer, because `eventContacts` may reallocate as
                    // later pairs add to it.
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
    // Both lists are sorted, so `k` only moves forward. With previous (1,2), (1,5) and current
    // (1,5), the first finds no match and exits if it is a trigger pair; the second matches. Solid
    // pairs end silently.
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
    // Kinds sort by enum value: trigger exits, trigger enters, then collision enters. A pair
    // yields at most one event per step, so no two events tie.
    std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        if (x.kind != y.kind) return x.kind < y.kind;
        return KeyLess(x.lo, x.hi, y.lo, y.hi);
    });
}

// The serial must match too, so a collider now in the world under another serial does not receive
// the old event.
bool PhysicsWorld::Impl::Live(const Ref<Collider>& r, std::uint64_t serial) {
    Collider* c = r.get();
    return c && c->proxy && c->proxy->inWorld && c->proxy->serial == serial;
}

void PhysicsWorld::Impl::CallHandlers(GameObject* go, Event::Kind kind, const Ref<Collider>& other,
                                      const Collision* collision) {
    Ref<GameObject> alive(go);
    // The component count is read again on each turn, and `alive` is tested before `go` is used,
    // since a handler may change the components or destroy the object.
    for (std::size_t i = 0; alive && i < go->Components().size(); ++i) {
        Component* comp = go->Components()[i].get();
        if (!comp->isActiveAndEnabled() || comp->IsDestroyPending()) continue;
        auto* h = ComponentAs<ICollisionHandler>(comp);
        if (!h) continue;
        // Fetched anew for each component, as the previous handler may have destroyed the other
        // collider.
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

// Tells one side of the pair: first the collider's own object, then its body's object if that is a
// different one.
void PhysicsWorld::Impl::DeliverSide(const Event& e, bool sideA) {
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
            // Stored normals point toward side a, so side b needs them reversed to point toward
            // its own collider.
            if (!sideA) cp.normal = -cp.normal;
            cp.thisCollider = s;
            cp.otherCollider = o;
            sideContacts.push_back(cp);
        }
        collision.collider = o;
        collision.rigidbody = o->proxy->body ? o->proxy->body->rb : nullptr;
        // Other minus own: if a falls at (0,-5,0) onto a static b, a is told (0,5,0) and b is told
        // (0,-5,0).
        collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
        // Points into a buffer that the next collision delivery refills, so handlers must copy
        // contacts they want to keep.
        collision.contacts = sideContacts.data();
        collision.contactCount = static_cast<int>(sideContacts.size());
    }
    GameObject* own = s->gameObject();
    GameObject* bodyObject = s->proxy->body ? s->proxy->body->rb->gameObject() : nullptr;
    CallHandlers(own, e.kind, other, &collision);
    // Checked again because the handlers just called may have taken this collider out of the
    // world.
    if (bodyObject && bodyObject != own && Live(self, selfSerial))
        CallHandlers(bodyObject, e.kind, other, &collision);
}

void PhysicsWorld::Impl::Deliver() {
    // Handlers may switch colliders off or destroy objects: every event checks that both
    // colliders are still in the world before each side is told.
    for (std::size_t i = 0; i < events.size(); ++i) {
        DeliverSide(events[i], true);
        DeliverSide(events[i], false);
    }
}

// The object holding the other collider, which may differ from the one holding its rigid body;
// null when `collider` is unset.
GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace sg
