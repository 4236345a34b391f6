#pragma once

namespace silkgrove {

// The level's view: its camera shots, the edge markers, the growth counter, the zones' pulse.
void RegisterGameViewComponents();

}  // namespace silkgrove
