#pragma once

namespace silkgrove {

// Registers the tree, its parts and zones, the spider base, the flying creatures and their spawner.
void RegisterGameWorldComponents();

}  // namespace silkgrove
