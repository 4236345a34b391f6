#pragma once
// SDL2's keys as the input model's keys (engine/ui/keys.h), by the key's place on the keyboard
// (its scancode), so that a key keeps its meaning under every keyboard layout.
#include "engine/ui/keys.h"

namespace sg {

// Key::None for a key the input model has no name for.
Key KeyFromSdlScancode(int scancode);

}  // namespace sg
