#pragma once

namespace Foundation {

// Registers the components of foundation/data (the progress store's component, the failed-save
// notice) with the component registry.
void RegisterFoundationDataComponents();

}  // namespace Foundation
