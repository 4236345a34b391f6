#pragma once

namespace sg {

// Registers the components of engine/graphics with the content registry.
void RegisterGraphicsComponents();

}  // namespace sg
