#pragma once

namespace silkgrove {

// Registers the sound components (GameSounds, GameMusic, ClickSound, MuteButton) with the content registry.
void RegisterGameSoundComponents();

}  // namespace silkgrove
