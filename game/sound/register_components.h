#pragma once

namespace silkgrove {

// Registers the sound components (GameSounds, ClickSound, MuteButton) with the content registry.
void RegisterGameSoundComponents();

}  // namespace silkgrove
