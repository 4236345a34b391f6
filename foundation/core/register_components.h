#pragma once

namespace Foundation {

// Registers the scene states, the time scale and game state services, the canvas controller and
// the small components of foundation/core with the component registry.
void RegisterFoundationCoreComponents();

}  // namespace Foundation
