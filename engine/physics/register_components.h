#pragma once

namespace sg {

// Registers Rigidbody, BoxCollider, SphereCollider, CapsuleCollider and MeshCollider with the
// component registry.
void RegisterPhysicsComponents();

}  // namespace sg
