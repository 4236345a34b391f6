/*
 * Keeps a position, rotation and scale relative to a parent and derives the world values from them
 * on demand. A setter that really changes a local value marks the transform and its subtree stale;
 * the next world read recomputes what is stale, ancestors first, and caches it in mutable fields,
 * so const reads write too. World setters convert into the parent's space and then go through the
 * local setters. For a child, hierarchy edits touch two lists that must agree: the parent's
 * transform pointers and its game object's owning pointers. A root is held by its scene instead.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace sg {

namespace {
// Bit for bit: a value set again to exactly what it is changes nothing.
bool Same(const Vector3& a, const Vector3& b) {
    // The comparison is ==, so 0 and -0 count as the same, while a NaN differs even from itself
    // and setting it again counts as a change.
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
bool Same(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
    if (Same(p, localPos)) return;
    localPos = p;
    Changed();
}

void Transform::SetLocalRotationExact(Quaternion q) {
    if (Same(q, localRot)) return;
    localRot = q;
    Changed();
}

void Transform::SetLocalScale(Vector3 s) {
    if (Same(s, localScl)) return;
    localScl = s;
    Changed();
}

void Transform::Changed() {
    // Ten moves without a world read in between walk the subtree once and raise the count by one.
    // Stopping here relies on no fresh transform sitting below a stale one: EnsureWorld refreshes
    // parents first, and SetParent marks a transform stale before attaching it.
    if (worldStale) return;
    worldStale = true;
    inverseStale = true;
    ++changes;
    for (Transform* c : children) c->Changed();
}

void Transform::EnsureWorld() const {
    if (!worldStale) return;
    // The same products, in the same order, as a walk up the chain on every call would make.
    const Matrix4x4 local = Matrix4x4::TRS(localPos, localRot, localScl);
    if (parentTransform) {
        parentTransform->EnsureWorld();
        world = parentTransform->world * local;
        // Normalizing at each level keeps rounding errors from building up down a deep chain.
        worldRot = (parentTransform->worldRot * localRot).normalized();
        worldScl = Vector3::Scale(parentTransform->worldScl, localScl);
    } else {
        world = local;
        worldRot = localRot;
        worldScl = localScl;
    }
    worldStale = false;
    // The inverse is only marked here and is computed when worldToLocalMatrix asks for it, so
    // transforms that never need one don't pay for it.
    inverseStale = true;
}

std::uint64_t Transform::worldChangeCount() const {
    // A stale transform is not counted again when an ancestor changes (its walk stops there):
    // computing the values first makes the next change count.
    EnsureWorld();
    return changes;
}

Vector3 Transform::position() const {
    // Only the parent's matrix is needed, so this transform's own stale values stay stale.
    if (!parentTransform) return localPos;
    parentTransform->EnsureWorld();
    return parentTransform->world.MultiplyPoint3x4(localPos);
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    EnsureWorld();
    return worldRot;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent * local, so the local one is inverse(parent) * q, in that order.
    SetLocalRotationExact(parentTransform ? (Quaternion::Inverse(parentTransform->rotation()) * q).normalized()
                                          : q.normalized());
}

Vector3 Transform::lossyScale() const {
    EnsureWorld();
    return worldScl;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    EnsureWorld();
    return world;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    EnsureWorld();
    if (inverseStale) {
        worldInverse = world.inverse();
        inverseStale = false;
    }
    return worldInverse;
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    EnsureWorld();
    return world.MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // Closer than about 1e-6 units there is no usable direction, and the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::Rotate(Vector3 eulers, bool relativeToWorld) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeToWorld) {
        // On the left, q turns about the world's axes; on the right, as below, about the object's
        // own.
        SetRotation(q * rotation());
    } else {
        SetLocalRotationExact((localRot * q).normalized());
    }
}

void Transform::Translate(Vector3 delta, bool relativeToWorld) {
    SetPosition(position() + (relativeToWorld ? delta : TransformDirection(delta)));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; SetParent relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    const auto& list = parentTransform ? parentTransform->children : std::vector<Transform*>();
    if (!parentTransform) {
        const auto& roots = gameObject()->scene()->Roots();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (roots[i].get() == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    GameObject* self = gameObject();
    auto move = [&](auto& vec, auto pred) {
        auto it = std::find_if(vec.begin(), vec.end(), pred);
        if (it == vec.end()) return;
        auto item = std::move(*it);
        vec.erase(it);
        // The index applies to the list without the item: moving A to 2 in A B C D leaves B C D,
        // then gives B C A D. Negative values go to the front, too large ones to the end.
        std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), vec.size());
        vec.insert(vec.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    };
    self->scene()->HierarchyChanged();
    if (parentTransform) {
        move(parentTransform->children, [&](Transform* t) { return t == this; });
        move(parentTransform->gameObject()->childObjects,
             [&](const std::unique_ptr<GameObject>& g) { return g.get() == self; });
    } else {
        move(self->scene()->roots, [&](const std::unique_ptr<GameObject>& g) { return g.get() == self; });
    }
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        std::size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name wins and is not revisited: for "a/b", a second "a" is not
        // tried when the first has no "b".
        for (Transform* c : cur->children)
            if (c->gameObject()->name == head) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and finds nothing.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    GameObject* self = gameObject();
    if (newParent && newParent->IsChildOf(this))
        throw EngineError("cannot make " + self->Path() + " a child of its own descendant " +
                          newParent->gameObject()->Path());
    const bool wasActive = self->activeInHierarchy();
    Vector3 wp = position();
    // Reading the rotation also brings this transform's world values up to date, so that Changed
    // below does not stop at once but counts the new parent and marks the subtree.
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    // Detach: take ownership from the old parent or the scene.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& vec) {
        for (auto it = vec.begin(); it != vec.end(); ++it)
            if (it->get() == self) {
                // Ownership moves out before the erase, which would otherwise destroy the object.
                owned = std::move(*it);
                vec.erase(it);
                return;
            }
    };
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        take(parentTransform->gameObject()->childObjects);
    } else {
        take(self->scene()->roots);
    }

    parentTransform = newParent;
    // This must come before joining the new parent's children: if that parent is stale, its later
    // changes would not reach a child that still looked fresh.
    Changed();
    self->scene()->HierarchyChanged();
    if (newParent) {
        newParent->children.push_back(this);
        newParent->gameObject()->childObjects.push_back(std::move(owned));
        Scene* target = newParent->gameObject()->scene();
        if (target != self->scene()) self->MoveToScene(*target);
    } else {
        self->scene()->roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 becomes local 3. A parent axis of scale 0 can't
        // be divided by, so the local scale there becomes 0.
        auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
        SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    // Compared only once the object is in its new place, since the new ancestors can switch it on
    // or off.
    const bool nowActive = self->activeInHierarchy();
    if (wasActive != nowActive) self->PropagateActive(nowActive);
}

void Transform::Fields(FieldVisitor& v) {
    const Vector3 p = localPos, s = localScl;
    const Quaternion q = localRot;
    v.Field("localPosition", localPos);
    v.Field("localRotation", localRot);
    v.Field("localScale", localScl);
    // A visitor that loads or copies writes the values in place.
    if (!Same(p, localPos) || !Same(q, localRot) || !Same(s, localScl)) Changed();
}

}  // namespace sg
