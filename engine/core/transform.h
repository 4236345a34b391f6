#pragma once
// Position, rotation and scale of a game object relative to its parent. World values are derived
// through the parent chain and kept: a transform computes its world matrix, rotation and scale
// once after a change of its own local values or of an ancestor's, so reading them costs the
// same at any depth. Rotations are quaternions; Euler angles are degrees.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace sg {

class Transform : public Component {
public:
    static constexpr std::string_view kTypeName = "Transform";
    // Local values, relative to the parent (or the world for a root).
    Vector3 localPosition() const { return localPos; }
    void SetLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRot; }
    void SetLocalRotation(Quaternion q) { SetLocalRotationExact(q.normalized()); }
    Vector3 localScale() const { return localScl; }
    void SetLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRot.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotationExact(Quaternion::Euler(e)); }

    // Grows whenever this transform's world values may have changed (its local values, an
    // ancestor's, or its parent changed); setting a value to what it already is changes nothing.
    // A reader keeps the count it saw and compares: an equal count means the same world values.
    std::uint64_t worldChangeCount() const;

    // World values.
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    // World scale, assuming no skew (the product of the chain's local scales).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

    // Rotates so that forward points at `target` (world), with up as close to `worldUp` as it can be.
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    // Rotates by Euler angles in degrees, about the object's own axes (or the world's).
    void Rotate(Vector3 eulers, bool relativeToWorld = false);
    void Translate(Vector3 delta, bool relativeToWorld = false);

    // Hierarchy.
    Transform* parent() const { return parentTransform; }
    // Sets the parent; worldPositionStays keeps the world position, rotation and scale,
    // otherwise the local values are kept. nullptr makes the object a root of its scene.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int i) const { return children.at(static_cast<std::size_t>(i)); }
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Finds a descendant by a "a/b/c" path of names below this transform.
    Transform* Find(std::string_view path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* ancestor) const;

    void Fields(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void SetLocalRotationExact(Quaternion q);
    // Marks the world values of this transform and its subtree stale. A stale transform's
    // descendants are all stale too (a world value is computed from the parent's), so the walk
    // stops at one that already is.
    void Changed();
    // Computes the stale world values, the parent's first.
    void EnsureWorld() const;

    Vector3 localPos;
    Quaternion localRot;
    Vector3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;

    // Derived from the local values and the parent's world values.
    mutable Matrix4x4 world;
    mutable Matrix4x4 worldInverse;
    mutable Quaternion worldRot;
    mutable Vector3 worldScl{1, 1, 1};
    mutable bool worldStale = true;
    mutable bool inverseStale = true;
    std::uint64_t changes = 0;
};

}  // namespace sg
