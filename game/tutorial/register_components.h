#pragma once

namespace silkgrove {

// Registers the level tutorials with the content registry.
void RegisterGameTutorialComponents();

}  // namespace silkgrove
