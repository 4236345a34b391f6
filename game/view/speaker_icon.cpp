/*
 * Polls the mute state at every Update but touches the Image only when that state has changed.
 */
#include "game/view/speaker_icon.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void SpeakerIcon::Update() {
    const int muted = audio && audio->Muted() ? 1 : 0;
    // shown starts at -1, matching neither 0 nor 1, so the first Update gets past this check.
    if (muted == shown) return;
    shown = muted;
    if (auto* image = gameObject()->GetComponent<sg::Image>()) image->sprite = muted ? offSprite : onSprite;
}

}  // namespace silkgrove
