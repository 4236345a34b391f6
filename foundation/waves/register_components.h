#pragma once

namespace Foundation {

// Registers the sand and sea surfaces and their trackers.
void RegisterFoundationWavesComponents();

}  // namespace Foundation
