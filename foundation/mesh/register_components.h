#pragma once

namespace Foundation {

// Registers the splitting and breaking components.
void RegisterFoundationMeshComponents();

}  // namespace Foundation
