#include "game/sound/register_components.h"

#include "engine/core/registry.h"
#include "game/sound/click_sound.h"
#include "game/sound/game_sounds.h"
#include "game/sound/mute_button.h"

namespace silkgrove {

void RegisterGameSoundComponents() {
    sg::ComponentRegistry::Register<GameSounds>("GameSounds");
    sg::ComponentRegistry::Register<GameMusic>("GameMusic");
    sg::ComponentRegistry::Register<ClickSound>("ClickSound");
    sg::ComponentRegistry::Register<MuteButton>("MuteButton");
}

}  // namespace silkgrove
