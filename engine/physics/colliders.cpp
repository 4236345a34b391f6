/*
 * Turns collider components into the plain ColliderShape values that shapes are built from, and
 * ties joining and leaving the physics world to enable, disable and destruction. Shape() copies
 * the current settings into a fresh description, and SameAs tells whether two descriptions differ
 * in geometry. Fields lists the values and their limits for a visitor. Mesh data needs more care:
 * MeshProblem vets the indices, and a version counter marks changes that comparing pointers would
 * miss.
 */
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace sg {

// Compares just the fields that the kind uses, so leftovers in the others cannot matter: two
// spheres of radius 0.5 match whatever their size or height holds.
bool ColliderShape::SameAs(const ColliderShape& o) const {
    // The centre only moves the shape, so it is not compared.
    if (kind != o.kind) return false;
    switch (kind) {
        case Kind::Box:
            return size.x == o.size.x && size.y == o.size.y && size.z == o.size.z;
        case Kind::Sphere:
            return radius == o.radius;
        case Kind::Capsule:
            return radius == o.radius && height == o.height && direction == o.direction;
        case Kind::Mesh:
            // The vertex lists are compared by address, not by content. SetMesh refills the same
            // vector, so the address stays equal and the version is what reveals new data, index
            // changes included.
            return convex == o.convex && vertices == o.vertices && meshVersion == o.meshVersion;
    }
    return false;
}

// --- Collider ---

Collider::Collider() : proxy(new ColliderProxy(*this)) {}

Collider::~Collider() {
    // The world holds pointers to proxies, so it has to let go of this one before it is deleted.
    if (world) world->ReleaseCollider(*this);
    delete proxy;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(engine()).AddCollider(*this);
}

void Collider::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return PhysicsWorld::FindBody(*this);
}

bool Collider::IsInWorld() const {
    return PhysicsWorld::ColliderInWorld(*this);
}

Bounds Collider::bounds() const {
    return world ? world->ColliderBounds(*this) : Bounds();
}

void Collider::CheckScale(FieldChecks& checks) {
    const Transform* t = checks.ObjectComponent<Transform>();
    if (!t) return;
    const Vector3 s = t->localScale();
    // One zero axis is enough to fail: (1, 0, 1) is rejected, while negative scales pass. The
    // object's own localScale is read, not its parents'.
    if (s.x == 0 || s.y == 0 || s.z == 0)
        checks.Fail("",
                    "expected an object scaled along every axis (its Transform's localScale has a 0), "
                    "since a collider cannot be built at scale 0");
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("isTrigger", isTrigger);
    material.Fields(v, "material");
}

// --- shapes ---

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    return s;
}

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("center", center);
    v.Field("size", size).Min(0);
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("center", center);
    v.Field("radius", radius).Min(0);
}

ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    return s;
}

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("center", center);
    v.Field("radius", radius).Min(0);
    v.Field("height", height).Min(0);
    v.Field("direction", direction).Range(0, 2);
}

// The count is tested first, then the first bad index ends the search. With 3 vertices, {0, 1, 3}
// gives "index 3 at 2 is outside the 3 vertices"; an empty list passes, since 0 is a multiple of
// 3.
std::string MeshCollider::MeshProblem(std::size_t vertexCount, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0) return std::to_string(indices.size()) + " indices are not whole triangles";
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<std::size_t>(indices[i]) >= vertexCount)
            return "index " + std::to_string(indices[i]) + " at " + std::to_string(i) + " is outside the " +
                   std::to_string(vertexCount) + " vertices";
    return {};
}

void MeshCollider::CheckFields(FieldChecks& checks) const {
    if (std::string problem = MeshProblem(meshVertices.size(), meshIndices); !problem.empty())
        checks.Fail("indices",
                    "expected three indices per triangle, each from 0 to the number of vertices "
                    "less one; " +
                        problem);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Checking before the moves means a throw leaves the old mesh and version as they were.
    if (std::string problem = MeshProblem(vertices.size(), indices); !problem.empty())
        throw EngineError("MeshCollider.SetMesh on '" + Path() + "': " + problem);
    meshVertices = std::move(vertices);
    meshIndices = std::move(indices);
    ++version;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.convex = convex;
    // These point at the members instead of copying them, so the description must not outlive this
    // collider and sees later mesh changes.
    s.vertices = &meshVertices;
    s.indices = &meshIndices;
    s.meshVersion = version;
    return s;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("convex", convex);
    v.Field("vertices", meshVertices);
    v.Field("indices", meshIndices);
    // A visitor may have written the data: the world builds the shape again.
    ++version;
}

}  // namespace sg
