#pragma once

namespace silkgrove {

// Registers the level flow's components (game manager, result screens, counters) with the
// content registry.
void RegisterGameFlowComponents();

}  // namespace silkgrove
