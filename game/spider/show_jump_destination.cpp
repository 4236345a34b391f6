/*
 * Creates a sphere once on start and copies the aiming component's JumpDestination into its
 * position on every update.
 */
#include "game/spider/show_jump_destination.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/graphics/mesh_filter.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/primitives.h"
#include "game/spider/pl_check_jump.h"

namespace silkgrove {

void ShowJumpDestination::Start() {
    checkJump.Reset(gameObject()->GetComponent<PL_CheckJump>());
    sg::GameObject* sphere = scene()->CreateGameObject("JumpDestination");
    sphere->AddComponent<sg::MeshFilter>()->SetSharedMesh(sg::Primitives::Sphere());
    sphere->AddComponent<sg::MeshRenderer>();
    sphere->transform()->SetLocalScale({kMarkerScale, kMarkerScale, kMarkerScale});
    marker.Reset(sphere);
}

void ShowJumpDestination::Update() {
    // Without a PL_CheckJump on the same object the sphere is still created, but it stays where it
    // was made.
    if (marker && checkJump) marker->transform()->SetPosition(checkJump->JumpDestination);
}

}  // namespace silkgrove
