/*
 * Points the virtual camera's follow and look-at targets at the player's transform once, in Awake;
 * without a camera or an authored player it changes nothing.
 */
#include "game/spider/follow_player.h"

#include "engine/core/game_object.h"
#include "engine/graphics/virtual_camera.h"

namespace silkgrove {

void FollowPlayer::Fields(sg::FieldVisitor& v) {
    v.Field("_player", _player);
}

void FollowPlayer::Awake() {
    sg::VirtualCamera* camera = gameObject()->GetComponent<sg::VirtualCamera>();
    if (!camera || !_player) return;
    camera->Follow.Reset(_player->transform());
    camera->LookAt.Reset(_player->transform());
}

}  // namespace silkgrove
