#pragma once

namespace sg {

// Registers the components of engine/core and engine/di (Transform, ObjectContext).
void RegisterCoreComponents();

}  // namespace sg
