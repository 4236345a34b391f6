/*
 * Makes the four sound components known to the component registry, one call per type; a new sound
 * component needs its own line here.
 */
#include "game/sound/register_components.h"

#include "engine/core/registry.h"
#include "game/sound/click_sound.h"
#include "game/sound/game_sounds.h"
#include "game/sound/mute_button.h"

namespace silkgrove {

void RegisterGameSoundComponents() {
    sg::ComponentRegistry::Register<GameSounds>();
    sg::ComponentRegistry::Register<GameMusic>();
    sg::ComponentRegistry::Register<ClickSound>();
    sg::ComponentRegistry::Register<MuteButton>();
}

}  // namespace silkgrove
