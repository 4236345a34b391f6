/*
 * Multiplies the source's alpha by one stored at Awake, so repeated updates do not compound the
 * fade.
 */
#include "game/flow/match_alpha.h"

#include "engine/core/game_object.h"

namespace silkgrove {

void MatchAlpha::Awake() {
    own = gameObject()->GetComponent<sg::Graphic>();
    if (own) ownAlpha = own->color.a;
    Update();
}

void MatchAlpha::Update() {
    if (own && source) own->color.a = ownAlpha * source->color.a;
}

}  // namespace silkgrove
