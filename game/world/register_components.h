#pragma once

namespace silkgrove {

// Registers the tree, its parts and zones, the flying creatures and their spawner.
void RegisterGameWorldComponents();

}  // namespace silkgrove
