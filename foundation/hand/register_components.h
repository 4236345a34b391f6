#pragma once

namespace Foundation {

// Registers the tutorial hand's components with the content registry.
void RegisterFoundationHandComponents();

}  // namespace Foundation
