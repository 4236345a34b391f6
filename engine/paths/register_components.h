#pragma once

namespace sg {

// Registers the components of engine/paths with the content registry.
void RegisterPathComponents();

}  // namespace sg
