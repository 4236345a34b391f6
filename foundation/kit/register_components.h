#pragma once

namespace Foundation {

// Registers the kit's components (coin flight, vibration, the pooled spawnables, hint overlays)
// with the content registry.
void RegisterFoundationKitComponents();

}  // namespace Foundation
