/*
 * Enters the physics component types in the component registry through one plain function, so its
 * callers need none of the collider headers.
 */
#include "engine/physics/register_components.h"

#include "engine/core/registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace sg {

void RegisterPhysicsComponents() {
    // Registration happens when this function is called, not at static initialisation, and covers
    // just the types listed by hand here.
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<MeshCollider>();
}

}  // namespace sg
