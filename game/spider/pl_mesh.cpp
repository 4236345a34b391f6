/*
 * Looks up the rigid body once, for walking and jumping to use.
 */
#include "game/spider/pl_mesh.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace silkgrove {

void PL_Mesh::Awake() {
    rigidBody.Reset(gameObject()->GetComponent<sg::Rigidbody>());
}

}  // namespace silkgrove
