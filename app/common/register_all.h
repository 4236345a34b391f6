#pragma once
// Registers every component type of the runtime and the framework with the content registry,
// and lets the project settings reach the physics world. Call once before content is loaded.

namespace silkgrove {

void RegisterAllComponents();

}  // namespace silkgrove
