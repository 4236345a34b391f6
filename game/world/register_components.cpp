#include "game/world/register_components.h"

#include "engine/core/registry.h"

namespace silkgrove {

void RegisterGameWorldComponents() {}

}  // namespace silkgrove
